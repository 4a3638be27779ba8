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

// A list view whose rows assistive technologies can press and choose, once it has its press handler: its rows are
// those of card_access, their press action calling the handler with the row's index, as a click does, and "Toggle"
// making the row the current one, selected, without pressing it.
// A vertical scroll moves what is already painted and paints only what it uncovers, also while a widget floats
// over the list (a floating button): the toolkit would repaint the whole list at every step then.
class PressableListView final : public QListView
{
    Q_OBJECT
public:
    explicit PressableListView(QWidget *parent = nullptr) : QListView(parent) { }

    void setPressHandler(std::function<void(const QModelIndex &)> press);

protected:
    void scrollContentsBy(int dx, int dy) override;
};
