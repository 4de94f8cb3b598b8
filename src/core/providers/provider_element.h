#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

class QObject;

namespace orvane {

class ProviderContainer;
class Ref;

// Whether a provider (or each member of a family) goes away once nothing watches it.
enum class AutoDispose { No, Yes };

// A Ref, subscription or container was used after its build, member or container ended.
class ProviderDisposedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A provider's build needed its own value, directly or through others.
class CircularProviderError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

class Element;

// What one build of an element owns. It ends when the element is rebuilt or
// disposed: its onDispose callbacks run, its watches and listeners are removed,
// its keep-alive links stop counting and every Ref to it is dead.
struct BuildScope {
    Element *element = nullptr; // null once the build is over
    ProviderContainer *container = nullptr;
    std::vector<std::function<void()>> disposeCallbacks;
    std::vector<Element *> dependencies;
    std::vector<std::pair<Element *, quint64>> listenings;
    int keepAliveLinks = 0;
};

// The live state of one provider (or one family member) inside one container.
// Elements form the dependency graph; everything happens on the one event loop.
class Element : public std::enable_shared_from_this<Element> {
public:
    Element(ProviderContainer &container, QString name, AutoDispose autoDispose);
    virtual ~Element();
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    const QString &name() const { return m_name; }
    ProviderContainer &container() const { return m_container; }
    int depth() const { return m_depth; }
    bool isDirty() const { return m_dirty; }
    bool isDisposed() const { return m_disposed; }
    bool isAutoDispose() const { return m_autoDispose == AutoDispose::Yes; }
    // Something watches, listens to or keeps this element alive.
    bool isUsed() const;

    // Builds on first use and after an invalidation or a change of what it watches.
    void ensureBuilt();
    // Asks for a rebuild in the next flush. inputsChanged: a watched value changed
    // (the old state is about other inputs and is dropped) rather than a refresh.
    void markDirty(bool inputsChanged);
    void rebuild();
    // Auto-disposal: ends the build, releases the value and forgets the element.
    void dispose();
    // Container teardown, in two passes over every element.
    void endBuildForTeardown();
    void releaseForTeardown();

    // Graph edges.
    void dependOn(Element &dependency);
    enum ListenMode { OnValueChange = 1, OnInstanceChange = 2 };
    quint64 addListener(std::function<void()> fn, int mode = OnValueChange);
    void removeListener(quint64 id);
    // Registers a listener on `dependency` that this element's current build owns.
    void listenTo(Element &dependency, std::function<void()> fn);
    void maybeScheduleDispose();

    // The build that is current, for Refs and keep-alive links.
    const std::shared_ptr<BuildScope> &scope() const { return m_scope; }
    // Called by a notifier of this element when it publishes a new state.
    void publishChange();
    // The controller object of notifier elements, else null. Never builds.
    virtual QObject *notifierObject() const { return nullptr; }

    // Run once when the element is forgotten (removes it from its container's tables).
    void setForget(std::function<void()> fn) { m_forget = std::move(fn); }

protected:
    // Builds a new value. keepPrevious: a reloading asynchronous value keeps its
    // data. Returns whether the value differs from the one before. Failures of
    // the provider's own build are kept as the value's error, never thrown.
    virtual bool performBuild(const Ref &ref, bool keepPrevious) = 0;
    virtual void releaseValue() = 0;
    // A build that kept its controller instance (a reload in place) says so,
    // so that handles are not told of a new instance.
    void setInstanceKept(bool kept) { m_instanceKept = kept; }
    // Runs after a rebuild has finished, before dependents and listeners hear of it.
    virtual void afterRebuild(bool /*valueChanged*/) {}

private:
    struct Listener {
        std::function<void()> fn;
        int mode = OnValueChange;
        bool active = true;
    };

    void endScope();
    void notifyChanged(bool valueChanged, bool instanceChanged);

    ProviderContainer &m_container;
    QString m_name;
    AutoDispose m_autoDispose;
    std::shared_ptr<BuildScope> m_scope;
    std::unordered_set<Element *> m_dependents;
    std::map<quint64, std::shared_ptr<Listener>> m_listeners;
    quint64 m_nextListenerId = 0;
    std::function<void()> m_forget;
    int m_depth = 0;
    bool m_built = false;
    bool m_building = false;
    bool m_dirty = false;
    bool m_dropState = false;
    bool m_disposed = false;
    bool m_instanceKept = false;
};

// An element whose value has type V.
template <typename V> class TypedElement : public Element {
public:
    using Element::Element;
    // The value as it stands, without building; rethrows a failed synchronous build.
    virtual V current() const = 0;
    // The value, built first when needed.
    V value()
    {
        ensureBuilt();
        return current();
    }
};

} // namespace detail
} // namespace orvane
