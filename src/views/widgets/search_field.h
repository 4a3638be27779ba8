#pragma once

#include <QLineEdit>
#include <QString>

class QAction;
class QToolButton;

// A search field: a search icon in front of the text, filled light grey, rounded, without a border line, and a
// clear button at the end while the text is not empty. The hint is also its accessible name. The field paints the
// hint itself, as the toolkit's line edit paints its placeholder text, from its glyphs laid out once: the toolkit's
// line edit lays the placeholder out again at each paint (each key that empties the field).
class SearchField final : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchField(const QString &hint, QWidget *parent = nullptr);

    // What the button at the end of the field does ("Effacer"): it empties the field. Hidden, with its button,
    // while the field is empty.
    QAction *clearAction() const { return m_clear; }
    QToolButton *clearButton() const { return m_clearButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void placeClearButton();
    void paintHint();

    QString m_hint;
    bool m_composing = false; // an input method's text is being composed in the field
    QAction *m_clear;
    // The button's room is kept at the end of the field whether it shows or not: showing it on the first letter
    // and hiding it on the last deletion then lays nothing out again, which a line edit's own action buttons do.
    QToolButton *m_clearButton;
};
