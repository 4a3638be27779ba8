#pragma once

#include <QMainWindow>

class Navigator;

// The application's root window: titled "Ourlette", themed, holding the page stack (the splash screen first) and
// the message area.
class MyApp final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    Navigator *navigator() const { return m_navigator; }

private:
    Navigator *m_navigator;
};
