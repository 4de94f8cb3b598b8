/*
 * Holds provider elements by identity, creates them on demand through the caller's factory, and
 * batches their rebuilds and disposals. Elements pass requests to scheduleRebuild and
 * scheduleDisposeCheck, which store weak references and queue one flush on the event loop; flush
 * then calls back into the elements. A process-wide map links QML engines to containers. Once the
 * destructor sets the tearing-down flag, nothing more is queued or created, while lookups of
 * existing elements still work.
 */
#include "core/providers/provider_container.h"

#include <QDebug>
#include <QHash>
#include <QMetaObject>
#include <QQmlEngine>
#include <algorithm>
#include <exception>

namespace orvane {
namespace {

// Which container the ProviderHandle items of an engine use.
QHash<const QQmlEngine *, ProviderContainer *> &engineContainers()
{
    static QHash<const QQmlEngine *, ProviderContainer *> map;
    return map;
}

int depthOf(const std::weak_ptr<detail::Element> &weak)
{
    auto element = weak.lock();
    // An expired element sorts below the real depths, so flush picks it first and drops it.
    return element ? element->depth() : -1;
}

} // namespace

void Subscription::close()
{
    // Emptying the reference first makes a second close, or the destructor after a close, do
    // nothing.
    auto element = std::exchange(m_element, {}).lock();
    if (element && !element->isDisposed())
        element->removeListener(m_id);
}

std::shared_ptr<detail::Element> Subscription::lockedElement() const
{
    auto element = m_element.lock();
    if (!element || element->isDisposed())
        throw ProviderDisposedError("the subscribed provider is gone");
    return element;
}

ProviderContainer::ProviderContainer() = default;

ProviderContainer::~ProviderContainer()
{
    m_tearingDown = true;
    auto &engines = engineContainers();
    for (auto it = engines.begin(); it != engines.end();) {
        if (it.value() == this)
            it = engines.erase(it);
        else
            ++it;
    }

    // Dependents go before what they depend on. Every build ends first (its
    // onDispose callbacks see the others still in place), then values go.
    std::vector<std::shared_ptr<detail::Element>> all;
    // The copied strong references keep the elements alive through both passes, because endScope
    // reaches dependencies through raw pointers.
    for (const auto &[identity, element] : m_elements)
        all.push_back(element);
    for (const auto &[family, table] : m_families) {
        for (auto &element : table->elements())
            all.push_back(std::move(element));
    }
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a->depth() > b->depth(); });
    for (const auto &element : all)
        element->endBuildForTeardown();
    for (const auto &element : all)
        element->releaseForTeardown();
    m_elements.clear();
    m_families.clear();
    m_dirty.clear();
    m_disposeCandidates.clear();
}

void ProviderContainer::exposeTo(QQmlEngine &engine)
{
    engineContainers().insert(&engine, this);
    const QQmlEngine *key = &engine;
    // The captured address serves as a key and is not dereferenced. With m_context as the context
    // object, the connection ends if the container dies first.
    QObject::connect(&engine, &QObject::destroyed, &m_context, [key] { engineContainers().remove(key); });
}

ProviderContainer *ProviderContainer::of(const QQmlEngine *engine)
{
    return engine ? engineContainers().value(engine, nullptr) : nullptr;
}

detail::Element &ProviderContainer::obtain(const void *identity,
                                           const std::function<std::shared_ptr<detail::Element>()> &make)
{
    auto it = m_elements.find(identity);
    // Existing elements are returned before the open check, so callbacks that run during teardown
    // can still reach them.
    if (it != m_elements.end())
        return *it->second;
    checkOpen();
    auto element = make();
    element->setForget([this, identity] { m_elements.erase(identity); });
    m_elements.emplace(identity, element);
    return *element;
}

detail::Element *ProviderContainer::find(const void *identity) const
{
    auto it = m_elements.find(identity);
    return it == m_elements.end() ? nullptr : it->second.get();
}

void ProviderContainer::setOverride(const void *identity, std::shared_ptr<const void> recipe)
{
    m_overrides[identity] = std::move(recipe);
}

const void *ProviderContainer::overrideFor(const void *identity) const
{
    auto it = m_overrides.find(identity);
    return it == m_overrides.end() ? nullptr : it->second.get();
}

void ProviderContainer::checkOpen() const
{
    if (m_tearingDown)
        throw ProviderDisposedError("the provider container is being destroyed");
}

void ProviderContainer::scheduleRebuild(const std::shared_ptr<detail::Element> &element)
{
    if (m_tearingDown)
        return;
    m_dirty.push_back(element);
    scheduleFlush();
}

void ProviderContainer::scheduleDisposeCheck(const std::shared_ptr<detail::Element> &element)
{
    if (m_tearingDown)
        return;
    m_disposeCandidates.push_back(element);
    scheduleFlush();
}

void ProviderContainer::scheduleFlush()
{
    if (m_flushScheduled || m_tearingDown)
        return;
    // Stays set until flush ends, so work queued while it runs is taken by its loops and not by a
    // second call.
    m_flushScheduled = true;
    QMetaObject::invokeMethod(
        &m_context, [this] { flush(); }, Qt::QueuedConnection);
}

// One turn's worth of pending work: rebuilds first, shallowest first, so a
// value is rebuilt after the values it watches and once however many of them
// changed; then the auto-dispose members that nothing uses any more.
void ProviderContainer::flush()
{
    while (!m_dirty.empty() || !m_disposeCandidates.empty()) {
        while (!m_dirty.empty()) {
            // Searched anew each round, since a rebuild can add entries and change depths. If B
            // watches A, and C watches both, the depths are 0, 1 and 2: a change of A marks B and
            // C, a change of B finds C already dirty, and C builds once.
            auto next = std::min_element(m_dirty.begin(), m_dirty.end(),
                                         [](const auto &a, const auto &b) { return depthOf(a) < depthOf(b); });
            auto element = next->lock();
            m_dirty.erase(next);
            // A read before the flush may already have rebuilt the element through ensureBuilt,
            // leaving a stale entry here.
            if (!element || element->isDisposed() || !element->isDirty())
                continue;
            if (element->isUsed()) {
                // An exception escaping here would leave m_flushScheduled set, and no later flush
                // would be queued.
                try {
                    element->rebuild();
                } catch (const std::exception &e) {
                    qWarning().noquote() << "provider" << element->name() << "rebuild failed:" << e.what();
                } catch (...) {
                    qWarning().noquote() << "provider" << element->name() << "rebuild failed";
                }
            } else if (element->isAutoDispose()) {
                m_disposeCandidates.push_back(element);
            }
            // An unused kept-alive value stays dirty and builds again when next read.
        }
        // Disposing an element releases its dependencies, which can append new candidates, so the
        // loop runs over a detached list. The outer loop takes the new ones, and a chain of unused
        // members goes in one flush.
        const auto candidates = std::exchange(m_disposeCandidates, {});
        for (const auto &weak : candidates) {
            auto element = weak.lock();
            // Use may have begun since the request was queued, and an element can be listed twice,
            // so its state is checked again.
            if (element && !element->isDisposed() && element->isAutoDispose() && !element->isUsed())
                element->dispose();
        }
    }
    m_flushScheduled = false;
}

} // namespace orvane
