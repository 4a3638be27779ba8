#pragma once

#include <QString>
#include <QWidget>

class AppBar;

// The page of a screen that the application does not have yet: an app bar with the back arrow and the screen's
// title, over the grey line "Cet écran arrive bientôt.".
class PlaceholderScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString &title, QWidget *parent = nullptr);
    // The same without the back arrow, for a page that is a tab of the frame (nothing to go back to).
    static PlaceholderScreen *forTab(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }

private:
    PlaceholderScreen(const QString &title, bool backButton, QWidget *parent);

    QString m_title;
};
