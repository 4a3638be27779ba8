#pragma once

#include "support/optional_text.h"
#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

// A circle holding a letter: the first character of a name.
struct AvatarStyle
{
    int radius = 19;
    QColor fill; // e.g. shades::withOpacity(colours::indigo, 0.10)
    QColor letter; // e.g. colours::indigo
    int pixelSize = 13;
    int weight = 700; // bold
};

namespace avatar {

// The first character of `text` in upper case (a whole character, even outside the basic plane), "?" when `text`
// is empty. Screens choose the text: the name, or their own fallback ("Client inconnu" gives "C").
QString letterOf(const QString &text);
// The same for an optional name: "?" when it is absent or empty.
QString letterOf(const OptionalText &name);

// Paints the circle centred in `rect` with the letter in it. For delegates and widgets alike.
void paint(QPainter &painter, const QRect &rect, const QString &letter, const AvatarStyle &style);

} // namespace avatar

// What the avatar widgets share: the style, the letter shown ("?" at first), the size of the circle.
class AvatarFace
{
public:
    QString letter() const { return m_letter; }
    const AvatarStyle &avatarStyle() const { return m_style; }

protected:
    AvatarFace(QWidget *avatar, const AvatarStyle &style);
    ~AvatarFace() = default;
    AvatarFace(const AvatarFace &) = delete;
    AvatarFace &operator=(const AvatarFace &) = delete;

    // Shows `letter`; false when it was shown already.
    bool showLetter(const QString &letter);
    QSize circleSize() const { return QSize(2 * m_style.radius, 2 * m_style.radius); }
    // Paints the circle and its letter over the whole widget.
    void paintFace(QPainter &painter) const;

private:
    QWidget *m_avatar;
    AvatarStyle m_style;
    QString m_letter = QStringLiteral("?");
};

// An avatar that only shows. Its accessible name is the letter unless the screen gives another.
class Avatar : public QWidget, public AvatarFace
{
    Q_OBJECT
public:
    explicit Avatar(const AvatarStyle &style, QWidget *parent = nullptr);

    void setLetter(const QString &letter);

    QSize sizeHint() const override { return circleSize(); }
    QSize minimumSizeHint() const override { return circleSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An avatar that is a button (the account's avatar in the home screen's app bar). Give it a tooltip and an
// accessible name: the letter alone says nothing.
class AvatarButton : public QAbstractButton, public AvatarFace
{
    Q_OBJECT
public:
    explicit AvatarButton(const AvatarStyle &style, QWidget *parent = nullptr);

    void setLetter(const QString &letter) { showLetter(letter); }

    QSize sizeHint() const override { return circleSize(); }
    QSize minimumSizeHint() const override { return circleSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
