/*
 * Runs the life of one provider value: building it, recording what the build depends on, reporting
 * changes and disposing of it. Each rebuild ends the previous scope and opens a new one; dependOn
 * and listenTo record their links in it, and endScope undoes them. A change marks dependents
 * dirty, which queues their rebuild in the container, while listeners are called at once.
 */
#include "core/providers/provider_element.h"

#include "core/providers/provider_container.h"
#include "core/providers/ref.h"

#include <QDebug>
#include <algorithm>
#include <exception>

namespace orvane::detail {
namespace {

// Callbacks and listeners belong to features; their failures are logged and
// never reach the event loop or stop the others.
template <typename F> void runGuarded(const QString &provider, const char *what, F &&fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        qWarning().noquote() << "provider" << provider << what << "failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << "provider" << provider << what << "failed";
    }
}

} // namespace

Element::Element(ProviderContainer &container, QString name, AutoDispose autoDispose)
    : m_container(container), m_name(std::move(name)), m_autoDispose(autoDispose)
{}

Element::~Element() = default;

bool Element::isUsed() const
{
    // Keep-alive links are counted through the current scope, so those of an ended build no longer
    // hold the element.
    return !m_dependents.empty() || !m_listeners.empty() || (m_scope && m_scope->keepAliveLinks > 0);
}

void Element::ensureBuilt()
{
    if (m_disposed)
        throw ProviderDisposedError("provider '" + m_name.toStdString() + "' is disposed");
    if (m_building)
        throw CircularProviderError("provider '" + m_name.toStdString() + "' depends on itself");
    // A failed build also counts as built, so it is not tried again until the element is marked
    // dirty.
    if (!m_built || m_dirty)
        rebuild();
}

void Element::markDirty(bool inputsChanged)
{
    if (m_disposed || (!m_built && !m_building))
        return;
    // Recorded before the dirty check, so an input change still counts when a plain rebuild
    // request came first.
    if (inputsChanged)
        m_dropState = true;
    if (m_dirty)
        return;
    m_dirty = true;
    m_container.scheduleRebuild(shared_from_this());
}

void Element::rebuild()
{
    const bool keepPrevious = m_built && !m_dropState;
    const bool first = !m_built;
    m_dropState = false;
    // Cleared before the build, so a mark made while it runs survives and is queued.
    m_dirty = false;
    // Old links are dropped here and collected afresh by the new build. A dependency released now
    // may get a dispose check queued, but flush keeps it if it is in use again by then.
    endScope();
    m_scope = std::make_shared<BuildScope>();
    m_scope->element = this;
    m_scope->container = &m_container;
    m_depth = 0;
    m_building = true;
    m_instanceKept = false;
    bool changed = true;
    try {
        changed = performBuild(Ref(m_scope), keepPrevious);
    } catch (...) {
        m_building = false;
        m_built = true;
        throw;
    }
    m_building = false;
    m_built = true;
    if (first)
        return;
    // A listener may dispose this element, which drops the container's reference while this method
    // is still running.
    auto keep = shared_from_this();
    afterRebuild(changed);
    if (!m_disposed)
        notifyChanged(changed, !m_instanceKept);
}

void Element::dispose()
{
    if (m_disposed)
        return;
    // The forget function drops the container's reference, perhaps the last one, before this
    // method has returned.
    auto keep = shared_from_this();
    m_disposed = true;
    m_dirty = false;
    endScope();
    releaseValue();
    if (auto forget = std::exchange(m_forget, {}))
        forget();
}

// Unlike dispose, this leaves the value and the container's entry in place: the container's
// destructor releases values in a second pass and clears its tables itself.
void Element::endBuildForTeardown()
{
    m_disposed = true;
    m_dirty = false;
    endScope();
}

void Element::releaseForTeardown()
{
    m_listeners.clear();
    m_dependents.clear();
    releaseValue();
}

void Element::endScope()
{
    if (!m_scope)
        return;
    std::shared_ptr<BuildScope> scope = std::move(m_scope);
    scope->element = nullptr;
    auto callbacks = std::move(scope->disposeCallbacks);
    // Callbacks run from last to first, and before the dependencies are released, so those still
    // count as used meanwhile.
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it)
        runGuarded(m_name, "onDispose callback", *it);
    for (Element *dependency : scope->dependencies) {
        dependency->m_dependents.erase(this);
        dependency->maybeScheduleDispose();
    }
    for (const auto &[dependency, id] : scope->listenings)
        dependency->removeListener(id);
}

void Element::dependOn(Element &dependency)
{
    if (!m_scope || !m_scope->element)
        throw ProviderDisposedError("provider '" + m_name.toStdString() + "' build is over");
    if (&dependency == this)
        throw CircularProviderError("provider '" + m_name.toStdString() + "' watches itself");
    // Watching the same dependency twice stores one link, so endScope has one to undo.
    if (dependency.m_dependents.insert(this).second)
        m_scope->dependencies.push_back(&dependency);
    // Watching providers of depths 0 and 3 gives depth 4, which places this element after both in
    // a flush and before both in teardown.
    m_depth = std::max(m_depth, dependency.m_depth + 1);
}

quint64 Element::addListener(std::function<void()> fn, int mode)
{
    const quint64 id = ++m_nextListenerId;
    auto listener = std::make_shared<Listener>();
    listener->fn = std::move(fn);
    listener->mode = mode;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void Element::removeListener(quint64 id)
{
    auto it = m_listeners.find(id);
    if (it == m_listeners.end())
        return;
    // notifyChanged may already have collected this listener; the flag stops it from being called
    // after removal.
    it->second->active = false;
    m_listeners.erase(it);
    maybeScheduleDispose();
}

// Unlike with dependOn, a change of the dependency runs fn and does not mark this element dirty.
void Element::listenTo(Element &dependency, std::function<void()> fn)
{
    if (!m_scope || !m_scope->element)
        throw ProviderDisposedError("provider '" + m_name.toStdString() + "' build is over");
    if (&dependency == this)
        throw CircularProviderError("provider '" + m_name.toStdString() + "' listens to itself");
    const quint64 id = dependency.addListener(std::move(fn));
    m_scope->listenings.emplace_back(&dependency, id);
    m_depth = std::max(m_depth, dependency.m_depth + 1);
}

void Element::maybeScheduleDispose()
{
    if (m_autoDispose == AutoDispose::Yes && !m_disposed && !isUsed() && !m_container.tearingDown())
        m_container.scheduleDisposeCheck(shared_from_this());
}

void Element::publishChange()
{
    // Inside a build the element reports the outcome itself when the build returns.
    if (m_building || m_disposed)
        return;
    notifyChanged(true, false);
}

void Element::notifyChanged(bool valueChanged, bool instanceChanged)
{
    if (valueChanged) {
        // Dependents are marked before listeners run, so a listener that reads one through
        // ensureBuilt gets a rebuilt value, not the old one.
        const std::vector<Element *> dependents(m_dependents.begin(), m_dependents.end());
        for (Element *dependent : dependents)
            dependent->markDirty(true);
    }
    // Collected first because a listener may add or remove listeners, which would disturb a loop
    // over the map. One added meanwhile is not called for this change.
    std::vector<std::shared_ptr<Listener>> due;
    for (const auto &[id, listener] : m_listeners) {
        if ((valueChanged && (listener->mode & OnValueChange)) ||
            (instanceChanged && (listener->mode & OnInstanceChange)))
            due.push_back(listener);
    }
    auto keep = shared_from_this();
    for (const auto &listener : due) {
        if (listener->active)
            runGuarded(m_name, "listener", listener->fn);
    }
}

} // namespace orvane::detail
