/*
 * Maps names to resolvers in one table shared by all containers, with the owner's address beside
 * each so that an owner can withdraw its entries without naming them. Resolving finds the name,
 * runs the resolver on the caller's container and builds the element it returns.
 */
#include "core/providers/qml_provider_registry.h"

#include "core/providers/provider_element.h"

#include <QHash>
#include <stdexcept>

namespace orvane::detail {
namespace {

struct Entry {
    const void *owner = nullptr;
    QmlProviderRegistry::Resolver resolver;
};

QHash<QString, Entry> &entries()
{
    // Created on the first call, so objects constructed during static initialisation elsewhere can
    // already add themselves.
    static QHash<QString, Entry> map;
    return map;
}

} // namespace

void QmlProviderRegistry::add(const QString &name, const void *owner, Resolver resolver)
{
    entries().insert(name, Entry{owner, std::move(resolver)});
}

void QmlProviderRegistry::remove(const void *owner)
{
    auto &map = entries();
    for (auto it = map.begin(); it != map.end();) {
        // erase() returns the following entry, so the iterator is advanced by hand only in the
        // other branch.
        if (it->owner == owner)
            it = map.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<Element> QmlProviderRegistry::resolve(const QString &name, ProviderContainer &container,
                                                      const QVariant &key)
{
    const auto it = entries().constFind(name);
    if (it == entries().constEnd())
        throw std::invalid_argument("no provider named '" + name.toStdString() + "'");
    const Resolver resolver = it->resolver;
    auto element = resolver(container, key);
    if (element)
        element->ensureBuilt();
    return element;
}

} // namespace orvane::detail
