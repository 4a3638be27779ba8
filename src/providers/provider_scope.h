#pragma once

#include <QObject>

#include <memory>
#include <typeindex>
#include <unordered_map>

// The one application-wide home of the shared holders: each is created on first use and lives as long as the
// scope.
class ProviderScope
{
public:
    static ProviderScope &root();
    // Drops every holder; the next use creates them afresh. For tests, which need a clean application each time.
    static void resetRoot();

    template<typename Holder>
    Holder &get()
    {
        auto &slot = m_holders[std::type_index(typeid(Holder))];
        if (!slot)
            slot.reset(new Holder());
        return static_cast<Holder &>(*slot);
    }

    // The holder if it was created already, nullptr otherwise.
    template<typename Holder>
    Holder *existing() const
    {
        auto it = m_holders.find(std::type_index(typeid(Holder)));
        return it == m_holders.end() ? nullptr : static_cast<Holder *>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<QObject>> m_holders;
};
