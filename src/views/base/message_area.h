#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QLabel;
class QTimer;
class QToolButton;

// A transient message: it floats above the page at the given margins from the window's edges and leaves by
// itself after the display time.
struct SnackBarMessage
{
    QString title; // empty: a single line of text
    QString text;
    QColor textColour;
    QColor backgroundColour;
    int titlePixelSize = 16;
    QFont::Weight textWeight = QFont::Normal;
    int cornerRadius = 10;
    QMargins margins{20, 5, 20, 10};
    bool closeButton = false;
    QColor closeButtonColour;
    bool dismissUpwards = false; // swiping it upwards dismisses it
};

// The widget that shows one message.
class SnackBar final : public QFrame
{
    Q_OBJECT
public:
    explicit SnackBar(const SnackBarMessage &message, QWidget *parent = nullptr);
    const SnackBarMessage &message() const { return m_message; }

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    SnackBarMessage m_message;
    std::optional<QPointF> m_pressedAt;
};

// The message area of a window: messages asked for while one is shown wait their turn, one at a time, in the
// order asked. It belongs to the window, not to a page, so messages outlive the page that asked for them.
class MessageArea final : public QObject
{
    Q_OBJECT
public:
    // The area of the window that holds `widget`, created on first use.
    static MessageArea *of(QWidget *widget);
    // The area of the application's root window: the one set with setRootWindow while it lives, else the first
    // main window of the application. nullptr when there is no window at all.
    static MessageArea *root();
    static void setRootWindow(QWidget *window);

    // Messages of `widget`'s window stay above it while it is shown (a bottom tab bar, a page's bottom buttons), so
    // that they never swallow its clicks.
    static void keepClear(QWidget *widget);

    // How long each message stays (the standard 4 seconds unless a test shortens it).
    static void setDisplayTime(std::chrono::milliseconds time);
    static std::chrono::milliseconds displayTime();

    void show(const SnackBarMessage &message);
    // Removes the message shown now; the next one follows.
    void dismissCurrent();
    // Removes the message shown now and every waiting one.
    void clear();

    const SnackBarMessage *current() const;
    SnackBar *currentWidget() const { return m_current; }
    QList<SnackBarMessage> pending() const { return m_queue; }

    // Puts the message shown now in its place again (the window or a widget it keeps clear of moved).
    void place();

Q_SIGNALS:
    void messageShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MessageArea(QWidget *window);
    void showNext();

    QWidget *m_window;
    QList<SnackBarMessage> m_queue;
    QPointer<SnackBar> m_current;
    QTimer *m_timer;
};
