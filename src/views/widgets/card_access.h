#pragma once

#include <functional>

class QListView;
class QModelIndex;

// Card lists as assistive technologies meet them. The toolkit exposes a list's rows as cells whose only action,
// "Toggle", selects them: a card list, which selects nothing and opens a card on a click, could not be worked with
// a screen reader. A list given here is exposed as a list of items named by their Qt::AccessibleTextRole (else
// their Qt::DisplayRole), each with a press action that runs `press` on its row, as a click does.
namespace card_access {

void install(QListView *list, std::function<void(const QModelIndex &)> press);

} // namespace card_access
