#pragma once

#include <functional>

class QListView;
class QModelIndex;

// Card lists as assistive technologies meet them. The toolkit exposes a list's rows as cells whose only action,
// "Toggle", selects them: a card list, which selects nothing and opens a card on a click, could not be worked with
// a screen reader. A list given here is exposed as a list of items named by their Qt::AccessibleTextRole (else
// their Qt::DisplayRole), each with a press action that runs `press` on its row, as a click does, and a second
// action that moves to the row without pressing it; while the list is disabled its rows offer nothing.
namespace card_access {

// The second action of the rows.
enum class Move {
    Focus, // "SetFocus": the list takes the focus and the row becomes the current one (a card list)
    Choose, // "Toggle": the row becomes the current one, scrolled to, selected where the list selects (a chip row)
};

void install(QListView *list, std::function<void(const QModelIndex &)> press, Move move = Move::Focus);

} // namespace card_access
