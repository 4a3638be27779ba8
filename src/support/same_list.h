#pragma once

#include <QList>

// True when both lists hold the very same records: one shared copy of them, not two equal ones. What was worked out
// from a list that is kept with it serves again for as long as this holds, and the list it keeps alive can never
// be found again at its address by another.
template<typename Record>
bool sameList(const QList<Record> &a, const QList<Record> &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}
