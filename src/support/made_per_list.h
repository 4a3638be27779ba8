#pragma once

#include "support/same_list.h"

#include <QFuture>
#include <QFutureInterface>
#include <QList>
#include <QRunnable>
#include <QThreadPool>

#include <memory>
#include <utility>

// What is made once from a list that a holder keeps (the finances ledger, the folded search keys), for every screen
// of that very list to share: made on a worker thread as the list arrives, or by the first screen that asks for it.
// `Made` keeps the list it was made from (its `list()`), so that another list is never found at its address, and is
// let go with it, so that a reload does not hold two lists at once.
template<typename Record, typename Made>
class MadePerList
{
public:
    // What was made for `list`: the last made, the worker's (waited for when it is not done yet), or `make(list)`
    // now.
    template<typename Make>
    std::shared_ptr<const Made> of(const QList<Record> &list, Make make)
    {
        if (m_made && sameList(m_made->list(), list))
            return m_made;
        if (m_making.isValid() && sameList(m_reading, list)) {
            m_made = m_making.result();
        } else {
            m_made.reset(); // what was made of another list goes before this is made
            m_made = make(list);
        }
        m_making = {};
        m_reading = {};
        return m_made;
    }

    // Has `make(*list)` made on a worker thread, unless it is made or being made for that very list already; the
    // records are never changed once read, so the worker reads them beside the screens. Null lets the last made go.
    template<typename Make>
    void prepare(const QList<Record> *list, Make make)
    {
        if (list && ((m_made && sameList(m_made->list(), *list)) || (m_making.isValid() && sameList(m_reading, *list))))
            return;
        m_made.reset();
        // What a worker makes of another list is not waited for: it goes when the worker is done with it.
        m_making = {};
        m_reading = {};
        if (!list)
            return;
        m_reading = *list;
        m_making = (new Making<Make>(*list, make))->start();
    }

    // Lets the last made go once nothing but it holds its list: the holder has another.
    void releaseUnheld()
    {
        if (m_made && m_made.use_count() == 1 && m_made->list().isDetached())
            m_made.reset();
    }

private:
    // The making on the application's thread pool. A screen that waits for it before a worker has taken it up
    // makes it itself, on its own thread, instead of waiting for a worker.
    template<typename Make>
    class Making final : public QRunnable
    {
    public:
        Making(QList<Record> records, Make make) : m_records(std::move(records)), m_make(std::move(make)) { }

        QFuture<std::shared_ptr<const Made>> start()
        {
            QThreadPool *pool = QThreadPool::globalInstance();
            m_promise.setThreadPool(pool);
            m_promise.setRunnable(this);
            m_promise.reportStarted();
            QFuture<std::shared_ptr<const Made>> made = m_promise.future();
            pool->start(this);
            return made;
        }

        void run() override
        {
            m_promise.reportResult(m_make(std::as_const(m_records)));
            m_promise.reportFinished();
        }

    private:
        QList<Record> m_records;
        Make m_make;
        QFutureInterface<std::shared_ptr<const Made>> m_promise;
    };

    std::shared_ptr<const Made> m_made;
    QList<Record> m_reading; // the list the worker is reading, while it is
    QFuture<std::shared_ptr<const Made>> m_making;
};
