#pragma once

#include <QColor>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class QLabel;

// The back arrow of a pushed page: closes the current page and hands nothing back.
class BackButton final : public QToolButton
{
    Q_OBJECT
public:
    explicit BackButton(const QColor &colour, QWidget *parent = nullptr);
};

// The bar at the top of a page: an optional back arrow, a title and actions at the right, on a flat colour.
class AppBar final : public QWidget
{
    Q_OBJECT
public:
    explicit AppBar(const QString &title = QString(), QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QLabel *titleLabel() const { return m_title; }
    // A second line under the title, in small grey text; made on first use.
    QLabel *setSubtitle(const QString &subtitle);

    // Background of the bar; foreground of its title, arrow and icons.
    void setColours(const QColor &background, const QColor &foreground);
    QColor backgroundColour() const { return m_background; }

    // Puts the back arrow at the left end.
    BackButton *addBackButton();
    // Appends a widget at the right end.
    void addActionWidget(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_layout;
    QVBoxLayout *m_titles;
    QLabel *m_title;
    QLabel *m_subtitle = nullptr;
    BackButton *m_back = nullptr;
    QColor m_background;
    QColor m_foreground;
};
