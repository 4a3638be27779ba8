#pragma once

#include <QLineEdit>
#include <QString>

class QAction;
class QToolButton;

// A search field: a search icon in front of the text, filled light grey, rounded, without a border line, and a
// clear button at the end while the text is not empty. The hint is its placeholder text and its accessible name.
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

private:
    void placeClearButton();

    QAction *m_clear;
    // The button's room is kept at the end of the field whether it shows or not: showing it on the first letter
    // and hiding it on the last deletion then lays nothing out again, which a line edit's own action buttons do.
    QToolButton *m_clearButton;
};
