#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Marks a control of a row (the frame's tabs, a row of filter chips) with the focus look only while it holds the
// keyboard's focus: the property "keyboardFocus" is true then, for its style sheet or its painting. A click takes
// the mark off every control of the row, wherever the focus is (a tab keeps the focus when another is clicked, and
// two tabs would look chosen; a chip clicked takes the focus, which no key gave it); a key brings it back on the
// focused one.
class KeyboardFocusMark final : public QObject
{
public:
    explicit KeyboardFocusMark(QObject *parent) : QObject(parent) { }

    void watch(QWidget *control);
    static bool isMarked(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void mark(QWidget *control, bool shown);

    QList<QPointer<QWidget>> m_controls;
};
