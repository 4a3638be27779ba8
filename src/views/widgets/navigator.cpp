/*
 * Keeps a stack of entries, each a page held by a QPointer together with the pending result for
 * whoever awaits it, and mirrors that stack in a stacked layout whose current widget follows the
 * last entry. pushPage connects each page's destroyed signal to forget, so a page deleted
 * elsewhere drops out of the list. popPage, replaceStack and the destructor take entries off the
 * list themselves and complete their outcomes. Each change to the list is followed by showCurrent,
 * so the layout and currentPageChanged follow the new top.
 */
#include "views/widgets/navigator.h"

#include <QStackedLayout>

Navigator::Navigator(QWidget *parent) : QWidget(parent), m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("navigator"));
    m_layout->setContentsMargins(0, 0, 0, 0);
}

Navigator::~Navigator()
{
    // Pages go first, then whoever awaits them learns that they left without a result.
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry &entry : entries) {
        if (entry.page) {
            // Disconnecting before the delete keeps forget from running for a page that has
            // already left the list.
            disconnect(entry.page, nullptr, this, nullptr);
            delete entry.page.data();
        }
    }
    for (const Entry &entry : entries)
        entry.outcome.complete(std::nullopt);
}

// Walks up the parent chain first; only when no ancestor is a Navigator does it search the
// descendants of the topmost widget reached.
Navigator *Navigator::of(const QWidget *widget)
{
    const QWidget *outermost = nullptr;
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(current)))
            return navigator;
        outermost = current;
    }
    // A dialog belongs to the window it was opened over, beside the window's page stack rather than inside it.
    return outermost ? outermost->findChild<Navigator *>() : nullptr;
}

void Navigator::push(QWidget *page)
{
    pushPage(page);
}

PendingResult<std::any> Navigator::pushPage(QWidget *page)
{
    Q_ASSERT(page);
    Entry entry{page, {}};
    m_entries.append(entry);
    // A page deleted by someone else simply leaves the stack.
    connect(page, &QObject::destroyed, this, &Navigator::forget);
    m_layout->addWidget(page);
    showCurrent();
    return entry.outcome;
}

void Navigator::pop()
{
    popPage(std::nullopt);
}

void Navigator::popPage(std::optional<std::any> result)
{
    // With one entry or none the call does nothing, and `result` is dropped without reaching
    // anyone.
    if (m_entries.size() <= 1)
        return;
    // The entry leaves the list before showCurrent, so the page below is made current before the
    // popped page is hidden and removed.
    Entry top = m_entries.takeLast();
    showCurrent();
    removeEntry(top, std::move(result));
}

void Navigator::replaceStack(QWidget *page)
{
    // The old entries leave the list before the push, so the new page is the only entry and
    // becomes current; the old pages are torn down only afterwards.
    const QList<Entry> previous = std::exchange(m_entries, {});
    pushPage(page);
    for (const Entry &entry : previous)
        removeEntry(entry, std::nullopt);
}

void Navigator::removeEntry(Entry entry, std::optional<std::any> result)
{
    if (entry.page) {
        disconnect(entry.page, nullptr, this, nullptr);
        m_layout->removeWidget(entry.page);
        entry.page->hide();
        // Later: the page may be the one running the code that popped it.
        entry.page->deleteLater();
    }
    entry.outcome.complete(std::move(result));
}

void Navigator::forget(QObject *page)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // An entry whose QPointer is already null also matches, so a page being destroyed is found
        // even if its pointer has been cleared.
        if (m_entries.at(i).page.isNull() || m_entries.at(i).page.data() == page) {
            const bool wasCurrent = i == m_entries.size() - 1;
            Entry entry = m_entries.takeAt(i);
            entry.outcome.complete(std::nullopt);
            // Only losing the top entry changes which page should be current.
            if (wasCurrent)
                showCurrent();
            return;
        }
    }
}

void Navigator::showCurrent()
{
    QWidget *page = currentPage();
    // With an empty stack nothing is shown and no signal is emitted.
    if (!page)
        return;
    m_layout->setCurrentWidget(page);
    Q_EMIT currentPageChanged(page);
}

QWidget *Navigator::currentPage() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.constLast().page.data();
}

QList<QWidget *> Navigator::pages() const
{
    QList<QWidget *> result;
    // A page that is already gone appears as nullptr in the list.
    for (const Entry &entry : m_entries)
        result.append(entry.page.data());
    return result;
}
