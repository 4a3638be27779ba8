#pragma once

#include <QLineEdit>
#include <QString>

class QAction;

// A search field: a search icon in front of the text, filled light grey, rounded, without a border line, and a
// clear button at the end while the text is not empty. The hint is also its accessible name.
class SearchField final : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchField(const QString &hint, QWidget *parent = nullptr);

    // The button at the end of the field that empties it ("Effacer"); hidden while the field is empty.
    QAction *clearAction() const { return m_clear; }

private:
    QAction *m_clear;
};
