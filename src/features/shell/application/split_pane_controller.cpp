/*
 * Turns the depth of a pane's navigator into a route count, and derives from it whether a detail
 * is open and when the selection clears. Depth changes are replayed as single pushes and pops that
 * end in synchronise(), which applies the result at once, or after the frame while one is in
 * progress. openRoot() and closeDetail() hold that step back while they empty the pane. The scope
 * functions find a pane's controller by walking up the item tree.
 */
#include "features/shell/application/split_pane_controller.h"

#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <algorithm>

namespace orvane::shell {

SplitPaneController::SplitPaneController(const QString &tabId, QObject *parent) : QObject(parent), m_tabId(tabId) {}

SplitPaneController::~SplitPaneController()
{
    QObject::disconnect(m_depthConnection);
}

void SplitPaneController::setNavigator(OrvaneNavigator *navigator)
{
    if (m_navigator == navigator)
        return;
    QObject::disconnect(m_depthConnection);
    m_navigator = navigator;
    m_seenDepth = 0;
    if (navigator) {
        m_depthConnection =
            connect(navigator, &OrvaneNavigator::depthChanged, this, &SplitPaneController::depthChanged);
        depthChanged(); // routes it already holds count as pushed
    } else {
        synchronise(0);
    }
    emit navigatorChanged();
}

void SplitPaneController::depthChanged()
{
    if (!m_navigator)
        return;
    // The signal carries no direction, so the last depth seen is compared with the new one: going
    // from 1 to 3 makes two pushes.
    const int depth = m_navigator->depth();
    while (m_seenDepth < depth) {
        ++m_seenDepth;
        routePushed();
    }
    while (m_seenDepth > depth) {
        --m_seenDepth;
        routePopped();
    }
}

void SplitPaneController::synchronise(int count)
{
    const int stored = std::max(count, 0);
    // The count is kept up to date even while suppressed, because the caller that lifts the
    // suppression synchronises from it.
    if (stored != m_routeCount) {
        m_routeCount = stored;
        emit routeCountChanged();
    }
    if (m_suppressed)
        return;
    // A phase given through setFramePhase() wins. Otherwise one is made for the navigator's window
    // once it has one, and made again when that window changes.
    if (!m_phase && m_navigator && m_navigator->window() && m_phaseWindow != m_navigator->window()) {
        m_phaseWindow = m_navigator->window();
        m_windowPhase = std::make_shared<WindowFramePhase>(m_navigator->window());
    }
    FramePhase *phase = m_phase ? m_phase.get() : m_windowPhase.get();
    if (phase && phase->inFrame()) {
        // One callback per frame is enough: it reads the count when it runs, so a pop and a push
        // in the same frame (2, 1, 2) leave hasDetail untouched.
        if (m_applyPending)
            return;
        m_applyPending = true;
        // The callback may outlive the controller, hence the guarded pointer.
        QPointer<SplitPaneController> self(this);
        phase->afterFrame([self] {
            if (!self)
                return;
            self->m_applyPending = false;
            if (!self->m_suppressed)
                self->apply(self->m_routeCount >= 2);
        });
        return;
    }
    // The first route is permanent, so a count of 1 means an empty pane and 2 means one detail.
    apply(stored >= 2);
}

void SplitPaneController::apply(bool hasDetail)
{
    if (hasDetail != m_hasDetail) {
        m_hasDetail = hasDetail;
        emit hasDetailChanged();
    }
    // Checked even when hasDetail stays false: a key set by openRoot() is dropped again if its
    // page never arrived.
    if (!hasDetail && !m_selectedKey.isEmpty())
        setSelectedKey({});
}

void SplitPaneController::setSelectedKey(const QString &key)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    emit selectedKeyChanged();
}

OrvanePromise *SplitPaneController::openRoot(QQmlComponent *page, const QString &name, const QString &key,
                                             const QVariantMap &properties)
{
    OrvaneNavigator *navigator = m_navigator;
    if (!navigator || !page)
        return OrvanePromise::dismissed(this);
    // Replacing the stack would drop unsaved input: the page that refuses to
    // leave asks its question, and nothing opens.
    for (int i = navigator->depth() - 1; i >= 1; --i) {
        OrvaneRoute *route = navigator->routeAt(i);
        if (route && route->popRefused()) {
            route->reportRefusal(QVariant());
            return OrvanePromise::dismissed(this);
        }
    }
    // With a detail open the count runs 2, 1, 2 here. Unsuppressed, the 1 would be applied and
    // hasDetail would drop and rise again.
    m_suppressed = true;
    struct Release {
        SplitPaneController *self;
        ~Release()
        {
            // The flag must fall first, or synchronise() would return before applying anything.
            self->m_suppressed = false;
            self->synchronise(self->m_routeCount);
        }
    };
    OrvanePromise *promise = nullptr;
    {
        Release release{this};
        while (navigator->depth() > 1)
            if (!navigator->pop())
                break;
        setSelectedKey(key);
        promise = navigator->orvaneRoute(page, name, properties);
    }
    return promise;
}

bool SplitPaneController::closeDetail()
{
    OrvaneNavigator *navigator = m_navigator;
    if (!navigator)
        return false;
    // Every page is asked before the first pop, so a refusal deep in the stack leaves the pages
    // above it in place. A pane with nothing to close returns true.
    for (int i = navigator->depth() - 1; i >= 1; --i) {
        OrvaneRoute *route = navigator->routeAt(i);
        if (route && route->popRefused()) {
            route->reportRefusal(QVariant());
            return false;
        }
    }
    m_suppressed = true;
    while (navigator->depth() > 1)
        if (!navigator->pop())
            break;
    m_suppressed = false;
    synchronise(m_routeCount);
    return true;
}

bool SplitPaneController::maybePop()
{
    if (!m_hasDetail || !m_navigator)
        return false;
    OrvaneRoute *top = m_navigator->currentRoute();
    if (!top)
        return false;
    // Read before the pop, since `top` may be gone afterwards.
    const bool allowed = !top->popRefused();
    top->maybePop();
    return allowed;
}

void SplitPaneScope::setController(SplitPaneController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit controllerChanged();
}

void SplitPaneScope::setWide(bool wide)
{
    if (m_wide == wide)
        return;
    m_wide = wide;
    emit wideChanged();
}

SplitPaneScope *SplitPaneScope::readOf(const QQuickItem *item)
{
    // The walk starts at the parent, so a scope passed in finds the one around it, not itself.
    for (const QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (auto *scope = qobject_cast<SplitPaneScope *>(const_cast<QQuickItem *>(p)))
            return scope;
    return nullptr;
}

bool SplitPaneScope::isWideOf(const QQuickItem *item)
{
    const SplitPaneScope *scope = readOf(item);
    return scope && scope->wide();
}

OrvanePromise *SplitPaneScope::openDetail(QQuickItem *context, QQmlComponent *page, const QString &name,
                                          const QString &key, const QVariantMap &properties)
{
    // A scope whose controller or navigator isn't set yet falls through to the item's own
    // navigator, where the key is unused.
    if (SplitPaneScope *scope = readOf(context))
        if (SplitPaneController *controller = scope->controller(); controller && controller->navigator())
            return controller->openRoot(page, name, key, properties);
    if (OrvaneNavigator *navigator = OrvaneNavigator::of(context))
        return navigator->orvaneRoute(page, name, properties);
    return OrvanePromise::dismissed(context);
}

bool SplitPanes::isSelected(QQuickItem *item, const QString &key) const
{
    const SplitPaneScope *scope = SplitPaneScope::readOf(item);
    // An empty selectedKey means no selection, so an empty key must not match it. Narrow layouts
    // mark no row.
    return scope && scope->wide() && scope->controller() && !key.isEmpty() && scope->controller()->selectedKey() == key;
}

} // namespace orvane::shell
