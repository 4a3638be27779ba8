#pragma once

// The one list holder of the application, and the single-record family that picks one record of a list by id.
// Each resource names its own instances (customer_provider.h, order_provider.h, ...).

#include "models/api_response.h"
#include "providers/async_value.h"
#include "providers/provider_scope.h"
#include "services/api_core.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <map>
#include <vector>

template<typename Record>
using ListState = AsyncValue<QList<Record>>;

// Drops a list that nothing else holds a slice at a time, with a turn of the event loop between slices, so that
// freeing a long list never keeps the window waiting. A list still held elsewhere is only let go.
template<typename Record>
QCoro::Task<void> freeInSlices(QList<Record> list)
{
    while (!list.isEmpty() && list.isDetached()) {
        const QDeadlineTimer slice(api::sliceTime, Qt::PreciseTimer);
        do {
            for (int i = 0; i < 64 && !list.isEmpty(); ++i)
                list.removeLast();
        } while (!list.isEmpty() && !slice.hasExpired());
        if (!list.isEmpty())
            co_await api::EventLoopTurn{};
    }
}

// What every list holder offers to sign-out, whatever its record.
class ListHolder
{
public:
    // Every list holder that exists drops what it holds: loads still running are ignored when they end, and the
    // next screen that watches the list loads it afresh. Signing out does this, so that the next account never
    // sees the previous workshop's data.
    static void resetAll();

    // True while resetAll() notifies the watchers: a watcher that reads a list again from its notification does
    // not start a load then (the sign-in being ended, it would be sent with the old or no token).
    static bool resetting();

    virtual ~ListHolder();
    virtual void reset() = 0;
    // Starts a load when the holder was reset and nothing has loaded it since.
    virtual void ensureLoaded() = 0;

protected:
    ListHolder();
    ListHolder(const ListHolder &) = delete;
    ListHolder &operator=(const ListHolder &) = delete;
};

// A list loaded from the back-end: loading at creation and at the start of every load, then the list or the
// error text. Loads are neither merged nor cancelled: when they overlap, the one that finishes last decides.
template<typename Record>
class ListNotifier : public StateNotifier<ListState<Record>>, public ListHolder
{
public:
    using State = ListState<Record>;
    using Operation = QCoro::Task<ApiResponse<QList<Record>>> (*)();
    // What a screen makes ahead from the list its holder keeps (a ledger, lowered keys), given the list held or
    // null.
    using Preparer = void (*)(const QList<Record> *);

    // Starts the first load at once, without waiting for it.
    explicit ListNotifier(Operation operation, QObject *parent = nullptr)
        : StateNotifier<State>(State::loading(), parent), m_operation(operation)
    {
        // Connected first, so that the screens told of a new list find what is made of it under way.
        QObject::connect(this, &Notifier::changed, this, [this] {
            for (Preparer prepare : preparers())
                prepare(this->state().value());
        });
        load();
    }

    // Has `prepare` given every new state of the list: the list as it arrives, null while it loads, when it failed
    // and once reset at sign-out, so that what is made of a list goes with it. Registered once, by the file that
    // owns what is made.
    static bool prepareEach(Preparer prepare)
    {
        preparers().push_back(prepare);
        return true;
    }

    // Loads the list again (screens call it through the resource's own name, e.g. getAllCustomers()).
    QCoro::Task<void> load()
    {
        QPointer<ListNotifier> self(this);
        const quint64 generation = m_generation;
        m_needsLoad = false;
        replaceState(State::loading());
        State result = State::loading();
        try {
            ApiResponse<QList<Record>> response = co_await m_operation();
            result
                = response.error ? State::error(*response.error) : State::data(response.data.value_or(QList<Record>()));
        } catch (...) {
            result = State::error(failure::connection);
        }
        if (!self || generation != m_generation)
            co_return;
        replaceState(std::move(result));
    }

    void reset() override
    {
        ++m_generation;
        m_needsLoad = true;
        replaceState(State::loading());
    }

    void ensureLoaded() override
    {
        if (m_needsLoad && !resetting())
            load();
    }

private:
    static std::vector<Preparer> &preparers()
    {
        static std::vector<Preparer> all;
        return all;
    }

    // The held list is freed in slices once the new state is in place.
    void replaceState(State next)
    {
        QList<Record> previous;
        if (const QList<Record> *held = this->state().value())
            previous = *held;
        this->setState(std::move(next));
        freeInSlices(std::move(previous));
    }

    Operation m_operation;
    quint64 m_generation = 0;
    bool m_needsLoad = false;
};

// The application-wide holder of a list, created (and loading) on first use; after a sign-out, the first use
// loads it again.
template<typename Holder>
Holder &watchList()
{
    Holder &holder = ProviderScope::root().get<Holder>();
    holder.ensureLoaded();
    return holder;
}

// One record of a list, picked by id: the first record of the list with that id, or the empty record while the
// list loads, when it failed, or when it holds no such record. Its state is always data.
template<typename Record>
class SingleRecordNotifier : public StateNotifier<AsyncValue<Record>>
{
public:
    explicit SingleRecordNotifier(int id, QObject *parent = nullptr)
        : StateNotifier<AsyncValue<Record>>(AsyncValue<Record>::data(Record()), parent), m_id(id)
    {
    }

    int id() const { return m_id; }

    // Picks the record afresh from every state the list goes through.
    template<typename List>
    void follow(List &list)
    {
        pick(list.state());
        QObject::connect(&list, &Notifier::changed, this, [this, &list] { pick(list.state()); });
    }

private:
    void pick(const ListState<Record> &listState)
    {
        Record record;
        if (const QList<Record> *records = listState.value()) {
            for (const Record &candidate : *records) {
                if (candidate.id == m_id) {
                    record = candidate;
                    break;
                }
            }
        }
        this->setState(AsyncValue<Record>::data(std::move(record)));
    }

    int m_id;
};

// The members of a single-record family, one per id, each kept for the life of the scope.
template<typename Member, typename List>
class RecordFamily : public QObject
{
public:
    Member &member(int id)
    {
        List &list = watchList<List>();
        auto found = m_members.find(id);
        if (found != m_members.end())
            return *found->second;
        auto *created = new Member(id, this);
        created->follow(list);
        m_members.emplace(id, created);
        return *created;
    }

private:
    std::map<int, Member *> m_members; // owned as children
};

// The application-wide family's member for `id`.
template<typename Member, typename List>
Member &watchRecord(int id)
{
    return ProviderScope::root().get<RecordFamily<Member, List>>().member(id);
}
