#pragma once

#include <QColor>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QTimer;
class ProgressSpinner;

// Pull-to-refresh around one scrolling view. Pulling the content down past its top (the mouse wheel turned
// towards the top, or a drag downwards, while the view is at its top) brings an indicator down from the top edge;
// pulled far enough, it starts the refresh, and the indicator turns until the refresh has finished. A drag that
// becomes a pull is not a tap on the row under it. refresh() starts the same refresh without a gesture.
class RefreshArea final : public QWidget
{
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<void>()>;

    // The area takes `content` and lets it fill the area; the indicator turns in `colour`.
    RefreshArea(QAbstractScrollArea *content, const QColor &colour, QWidget *parent = nullptr);
    ~RefreshArea() override;

    // What a refresh runs; the indicator stays until the task it returns has finished.
    void setHandler(Handler handler);

    // Starts a refresh as a completed pull does; nothing while one runs.
    void refresh();
    bool isRefreshing() const { return m_refreshing; }
    // How far the content is pulled now, in pixels (0 when it is not).
    int pullDistance() const { return int(m_pull); }

    QAbstractScrollArea *content() const { return m_content; }
    QWidget *indicator() const { return m_puck; }

    // How far a pull must go to start a refresh.
    static constexpr int threshold = 80;

Q_SIGNALS:
    void refreshStarted();
    void refreshFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> runRefresh();
    bool atTop() const;
    bool handleWheel(QEvent *event);
    bool handleMouse(QEvent *event);
    void setPull(qreal distance);
    void placeIndicator();

    QAbstractScrollArea *m_content;
    QWidget *m_puck;
    ProgressSpinner *m_spinner;
    QTimer *m_settle; // a wheel pull that stops short springs back
    QElapsedTimer m_sinceScroll; // a wheel that has just scrolled the content to its top does not pull at once
    Handler m_handler;
    qreal m_pull = 0;
    bool m_refreshing = false;
    bool m_pressed = false;
    bool m_dragPulling = false;
    int m_pressY = 0;
};
