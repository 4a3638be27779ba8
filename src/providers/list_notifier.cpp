#include "providers/list_notifier.h"

#include <QList>

namespace {
// Never destroyed: the holders live in the application-wide scope, which is torn down at exit after any list made
// on first use would be, and each holder leaves this list as it goes.
QList<ListHolder *> &liveHolders()
{
    static auto *holders = new QList<ListHolder *>;
    return *holders;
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
