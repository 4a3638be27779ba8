#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// A modal panel at the bottom of the window: it covers the whole window with a dim veil that takes every click,
// and shows a white panel with rounded top corners along the bottom edge. A click on the veil or Escape closes
// it; the keyboard focus stays inside the panel while it is open. It belongs to the window, and closes when the
// page that opened it goes away. A closed sheet deletes itself later, from the event loop.
class BottomSheet final : public QWidget
{
    Q_OBJECT
public:
    enum class Handle {
        Grey, // a short grey drag handle at the top of the panel
        Blank, // the same room, empty
    };

    // Over the window that holds `context`; the sheet closes when `context` is destroyed.
    explicit BottomSheet(QWidget *context, Handle handle = Handle::Grey);
    ~BottomSheet() override;

    // The panel's content box, under the handle.
    QVBoxLayout *body() const { return m_body; }
    QWidget *panel() const { return m_panel; }

    // Shows the sheet over its window and moves the focus into it.
    void open();
    // Hides the sheet and deletes it later; emits closed() once.
    void dismiss();
    bool isOpen() const { return m_open; }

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
    void fitWindow();

    QPointer<QWidget> m_window;
    QWidget *m_panel;
    QVBoxLayout *m_body;
    bool m_open = false;
    bool m_closing = false;
};
