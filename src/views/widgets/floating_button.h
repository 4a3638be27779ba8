#pragma once

#include <QHash>
#include <QPixmap>
#include <QPushButton>

// The indigo button that floats at the bottom right corner of a list page ("Nouveau client", "Ajouter un modèle"),
// over the list. The list repaints what lies over it at every key typed in its search and every step it scrolls,
// so the button's look is drawn once per state (pressed, under the mouse, focused) into a picture and copied at
// the next paints; a change of size, scale, text or style draws it again.
class FloatingButton final : public QPushButton
{
public:
    // `icon` (a glyph of views/icons) in white before `text`, named `objectName`; a child of `page`, placed by
    // place().
    FloatingButton(char16_t icon, const QString &text, const QString &objectName, QWidget *page);

    // At the page's bottom right corner, 16 px from its edges, over the page's other children. The page calls it
    // whenever it is resized.
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // By the style's state bits that change the look.
    QHash<int, QPixmap> m_looks;
    // What the kept looks were drawn at.
    qreal m_ratio = 0;
    QString m_text;
};
