#pragma once

#include <QMainWindow>

class Navigator;
class QApplication;

// The application's root window: titled "Ourlette", themed, holding the page stack (the splash screen first) and
// the message area.
class MyApp final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    // What every program showing this window does first: its names (they place the preferences), the toolkit's
    // French texts, the system's secret store and the holders' scope.
    static void prepareApplication(QApplication &application);
    // Shows the frame at every announced sign-in and the sign-in screen at every sign-out, each in the navigator of the
    // screen that announced it. Once for the run: the root window does it, as does whatever stands in for it.
    static void followSessions();
    Navigator *navigator() const { return m_navigator; }

protected:
    bool event(QEvent *event) override;

private:
    Navigator *m_navigator;
    bool m_iconQueued = false;
};
