#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;
class WindowHold;

// A modal panel at the bottom of the window: it covers the whole window with a dim veil that takes every click,
// and shows a white panel with rounded top corners along the bottom edge. A click on the veil, Escape, or its handle
// dragged down closes it; the keyboard focus stays inside the panel while it is open, and what it covers is out of
// reach (for assistive technologies too) until it closes. It belongs to the window, and closes when the
// page that opened it goes away. A closed sheet deletes itself later, from the event loop.
//
// The user closes a sheet whose request is on its way as any other, but the sheet is only set aside, as it is: its
// screen opens it again through openAgain(), still busy, so that the same values are not sent twice, and the answer
// lands on it as if it had stayed open (a success closes it, a failure leaves it with what was typed).
//
// A sheet can also lie over one page only (it is then covered by the pages pushed above that page, and shows again
// when they close), with a panel whose height is a share of the page's that its handle drags between two limits.
class BottomSheet final : public QWidget
{
    Q_OBJECT
public:
    enum class Handle {
        Grey, // a short grey drag handle at the top of the panel
        Blank, // the same room, empty
    };

    // The panel's height as a share of the height covered, dragged by the handle between `minShare` and `maxShare`;
    // with `initialShare` 0, the height the content asks for.
    struct Sizing
    {
        double initialShare = 0;
        double minShare = 0;
        double maxShare = 1;
    };

    // Over the window that holds `context`; the sheet closes when `context` is destroyed.
    explicit BottomSheet(QWidget *context, Handle handle = Handle::Grey);
    // Over `page` only, sized by `sizing`.
    BottomSheet(QWidget *page, Sizing sizing, Handle handle = Handle::Grey);
    ~BottomSheet() override;

    // The panel's content box, under the handle.
    QVBoxLayout *body() const { return m_body; }
    QWidget *panel() const { return m_panel; }

    // Shows the sheet over its window and moves the focus into it.
    void open();
    // Hides the sheet and deletes it later; emits closed() once.
    void dismiss();
    // Opens `sheet` again when the user closed it while its request runs. True when `sheet` is open now (it was
    // already, or was set aside): the screen then builds no second sheet.
    static bool openAgain(BottomSheet *sheet);
    bool isOpen() const { return m_open; }
    double share() const { return m_share; }
    void setShare(double share);
    // The veil's colour (black at 32 % unless told otherwise).
    void setVeil(const QColor &colour);
    // While a request sent from the sheet is on its way, closing it by the user sets it aside.
    void setSending(bool sending) { m_sending = sending; }
    bool isSending() const { return m_sending; }

    // The sheet that is open now, if any.
    static BottomSheet *current();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    BottomSheet(QWidget *host, QWidget *context, Sizing sizing, Handle handle);
    void fitWindow();
    // Escape, the veil, the handle: closes the sheet, or sets it aside while its request runs.
    void closeByUser();

    QPointer<QWidget> m_window; // what the sheet covers: the window, or one page
    Sizing m_sizing;
    double m_share;
    QColor m_veil;
    QWidget *m_panel;
    QWidget *m_handle;
    QVBoxLayout *m_body;
    int m_dragStartY = -1;
    double m_dragStartShare = 0;
    int m_pulled = 0; // how far the handle pulls the panel down below its lowest height
    bool m_open = false;
    bool m_closing = false;
    bool m_sending = false;
    std::unique_ptr<WindowHold> m_hold;
};
