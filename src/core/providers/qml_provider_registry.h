#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace orvane {

class ProviderContainer;

namespace detail {

class Element;

// The providers and families whose controllers QML may obtain by name. Every
// notifier provider and notifier family enters itself on construction and
// leaves on destruction; names are unique.
class QmlProviderRegistry {
public:
    using Resolver = std::function<std::shared_ptr<Element>(ProviderContainer &, const QVariant &key)>;

    static void add(const QString &name, const void *owner, Resolver resolver);
    static void remove(const void *owner);

    // The (built) element for a name and key: null for a family whose key is
    // not set yet. Throws std::invalid_argument for an unknown name or a key of
    // the wrong type; rethrows nothing of the build itself.
    static std::shared_ptr<Element> resolve(const QString &name, ProviderContainer &container, const QVariant &key);
};

} // namespace detail
} // namespace orvane
