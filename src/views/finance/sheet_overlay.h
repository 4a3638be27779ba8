#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// A modal sheet risen from the bottom of `host`: a dimmed veil over the whole host and a white panel with a grab
// bar at the bottom. A click on the veil or Escape closes it. It lives on the host's page, so a page pushed above
// covers it and it shows again when that page is closed.
class SheetOverlay final : public QWidget
{
    Q_OBJECT
public:
    // The panel's height: a share of the host's height that the grab bar drags between `minShare` and `maxShare`,
    // or (`initialShare` 0) the height its content asks for.
    struct Sizing
    {
        double initialShare = 0;
        double minShare = 0;
        double maxShare = 1;
    };

    SheetOverlay(QWidget *host, Sizing sizing);

    QWidget *panel() const { return m_panel; }
    QVBoxLayout *body() const { return m_body; }
    // The panel's height as a share of the host's, while it is dragged.
    double share() const { return m_share; }
    void setShare(double share);

    // Shows it over the host and gives the panel the focus.
    void open();
    // Hides it and deletes it later.
    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_host;
    Sizing m_sizing;
    double m_share;
    QWidget *m_panel;
    QWidget *m_grab;
    QVBoxLayout *m_body;
    int m_dragStartY = -1;
    double m_dragStartShare = 0;
    bool m_dismissed = false;
};
