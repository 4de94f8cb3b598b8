/*
 * Keeps two tables in step: a hash from name to resolver, and a set of definition addresses that
 * tells whether a provider was entered without needing its name. Registration fills both, and a
 * lookup by name runs the stored resolver on the registry's own container.
 */
#include "core/providers/provider_registry.h"

#include "core/providers/provider_element.h"

namespace orvane {

void ProviderRegistry::addEntry(const QString &name, const void *definition, Resolver resolver)
{
    // Both checks come before either insert, so a throw leaves the two tables as they were.
    if (name.isEmpty())
        throw std::invalid_argument("a registered provider needs a name");
    if (m_entries.contains(name))
        throw DuplicateProviderError("provider '" + name.toStdString() + "' is registered twice");
    m_entries.insert(name, Entry{definition, std::move(resolver)});
    m_definitions.insert(definition);
}

bool ProviderRegistry::contains(const void *definition) const
{
    return m_definitions.contains(definition);
}

QStringList ProviderRegistry::names() const
{
    QStringList out = m_entries.keys();
    out.sort();
    return out;
}

std::shared_ptr<detail::Element> ProviderRegistry::resolve(const QString &name, const QVariant &key) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        throw std::invalid_argument("no provider named '" + name.toStdString() + "'");
    // A copy, so the running resolver does not depend on its hash entry staying in place.
    const Resolver resolver = it->resolver;
    return resolver(m_container, key);
}

} // namespace orvane
