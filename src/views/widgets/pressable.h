#pragma once

#include <QAccessible>
#include <QListView>

#include <functional>

class QAbstractButton;

// Checkable buttons that assistive technologies can press. The toolkit exposes a checkable button as a check box
// whose only action, "Toggle", flips its state without a click, so that a tab bar or a menu wired to clicks cannot
// be worked by a screen reader. A button made pressable is exposed with `role`, checked and selected while it is
// checked, and its press action clicks it.
namespace pressable {

void install(QAbstractButton *button, QAccessible::Role role);

} // namespace pressable

// A list view whose rows assistive technologies can press. The toolkit exposes each row of a list as a cell whose
// only action, "Toggle", selects it, so that a row that opens something on a click cannot be opened by a screen
// reader. Here each row is a list item named by its Qt::AccessibleTextRole text (else its Qt::DisplayRole text);
// its press action calls the press handler with its index, as a click does, and "Toggle" makes it the current row,
// selected, without pressing it.
// A vertical scroll moves what is already painted and paints only what it uncovers, also while a widget floats
// over the list (a floating button): the toolkit would repaint the whole list at every step then.
class PressableListView final : public QListView
{
    Q_OBJECT
public:
    explicit PressableListView(QWidget *parent = nullptr);

    void setPressHandler(std::function<void(const QModelIndex &)> press) { m_press = std::move(press); }
    void press(const QModelIndex &index) const;

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    std::function<void(const QModelIndex &)> m_press;
};
