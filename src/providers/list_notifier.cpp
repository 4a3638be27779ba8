#include "providers/list_notifier.h"

#include <QList>

namespace {
QList<ListHolder *> &liveHolders()
{
    static QList<ListHolder *> holders;
    return holders;
}
bool &resettingFlag()
{
    static bool flag = false;
    return flag;
}
} // namespace

ListHolder::ListHolder()
{
    liveHolders().append(this);
}

ListHolder::~ListHolder()
{
    liveHolders().removeOne(this);
}

bool ListHolder::resetting()
{
    return resettingFlag();
}

void ListHolder::resetAll()
{
    const bool outer = !resettingFlag();
    resettingFlag() = true;
    // A watcher may destroy a holder from its notification: only holders still alive are reset.
    const QList<ListHolder *> holders = liveHolders();
    for (ListHolder *holder : holders) {
        if (liveHolders().contains(holder))
            holder->reset();
    }
    if (outer)
        resettingFlag() = false;
}
