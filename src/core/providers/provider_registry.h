#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace orvane {

class ProviderContainer;
namespace detail {
class Element;
}

// A provider name was registered twice in one container.
class DuplicateProviderError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The providers a container knows by name. Each feature module enters its
// providers in one function that start-up (and a test) calls with the
// container's registry:
//
//   void registerTaskProviders(ProviderRegistry &registry)
//   {
//       registry.add(taskDetailProvider);
//       registry.add(taskListProvider);
//   }
//
// Nothing enters itself: a provider that no registration function names is
// unknown to handles and to name lookups, whatever the linker kept. A name
// registered twice is an error, even for the same provider.
class ProviderRegistry {
public:
    using Resolver = std::function<std::shared_ptr<detail::Element>(ProviderContainer &, const QVariant &key)>;

    explicit ProviderRegistry(ProviderContainer &container) : m_container(container) {}
    ProviderRegistry(const ProviderRegistry &) = delete;
    ProviderRegistry &operator=(const ProviderRegistry &) = delete;

    // Any provider or family definition; throws DuplicateProviderError.
    template <typename P> void add(const P &provider)
    {
        addEntry(provider.name(), &provider, [&provider](ProviderContainer &container, const QVariant &key) {
            return provider.resolveIn(container, key);
        });
    }

    bool contains(const void *definition) const;
    bool contains(const QString &name) const { return m_entries.contains(name); }
    QStringList names() const;

    // The built element for a name and key: null for a family whose key is not
    // set yet. Throws std::invalid_argument for an unknown name or a key of
    // the wrong type; a failure of the build itself is the element's state.
    std::shared_ptr<detail::Element> resolve(const QString &name, const QVariant &key) const;

private:
    struct Entry {
        const void *definition = nullptr;
        Resolver resolver;
    };
    void addEntry(const QString &name, const void *definition, Resolver resolver);

    ProviderContainer &m_container;
    QHash<QString, Entry> m_entries;
    QSet<const void *> m_definitions;
};

} // namespace orvane
