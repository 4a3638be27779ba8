#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVariantAnimation;

// Pages side by side, one shown at a time: turned by a horizontal drag, by the two arrow buttons or by the Left and
// Right keys. Each page is built the first time it comes into view. Over the pages: the "i / n" counter at the top
// left, and with two pages or more one dot per page at the bottom, the current one wide.
class PageCarousel final : public QWidget
{
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(int index, QWidget *parent)>;

    PageCarousel(int count, PageFactory factory, QWidget *parent = nullptr);

    int count() const { return int(m_pages.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    void next() { setCurrentIndex(m_current + 1); }
    void previous() { setCurrentIndex(m_current - 1); }
    // The page when it was built, nullptr before it came into view.
    QWidget *pageAt(int index) const;

    QLabel *counterLabel() const { return m_counter; }
    // The dots' widths now, in page order (the current one 20, the others 6, animated between the two).
    QList<qreal> dotWidths() const;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Dots;

    void ensurePage(int index);
    void layoutOverlays();
    bool handleDrag(QEvent *event);

    PageFactory m_factory;
    QList<QPointer<QWidget>> m_pages;
    int m_current = 0;
    QWidget *m_counterPill;
    QLabel *m_counter;
    Dots *m_dots;
    QToolButton *m_previous;
    QToolButton *m_next;
    int m_pressX = -1;
};
