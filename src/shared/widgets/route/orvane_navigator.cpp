/*
 * Keeps a stack of routes inside one pane and moves them in and out. A push builds the route from
 * a QML component, gives it a promise, puts it on the stack and animates its position towards 1. A
 * pop takes the route off the stack at once, settles the promise, and lets the item live on until
 * its position reaches 0. Each change of the stack runs through stackChanged, which relinks every
 * page to the route directly above it, notifies the routes, moves the keyboard focus and announces
 * the new depth.
 */
#include "shared/widgets/route/orvane_navigator.h"

#include "shared/design/motion/curves.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <algorithm>

namespace orvane {
namespace {
const QUrl kPageFrame(QStringLiteral("qrc:/Orvane/Widgets/OrvanePageFrame.qml"));

double easeOutCubic(double t)
{
    return curves::easeOutCubic.transform(t);
}

// The standard curve of a page's own entrance and exit.
double pageCurve(double t)
{
    return curves::easeOut.transform(t);
}

// Only the properties the object declares: a page need not take every one.
QVariantMap declaredOnly(QObject *object, const QVariantMap &properties)
{
    // For example, a caller's "title" is dropped for a page that declares no such property;
    // setInitialProperties would report an error for it.
    QVariantMap out;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        if (object->metaObject()->indexOfProperty(it.key().toUtf8().constData()) >= 0)
            out.insert(it.key(), it.value());
    return out;
}
} // namespace

OrvaneNavigator::OrvaneNavigator(QQuickItem *parent) : QQuickItem(parent)
{
    // Pages slide sideways during transitions; clipping keeps them from painting outside the pane.
    setClip(true);
}

// Promises of routes still open stay unsettled: their callers go away with
// the window.
OrvaneNavigator::~OrvaneNavigator() = default;

void OrvaneNavigator::setInitialPage(QQmlComponent *page)
{
    // Only componentComplete pushes the initial page, so a change after that sends the signal and
    // leaves the stack as it is.
    if (m_initialPage == page)
        return;
    m_initialPage = page;
    emit initialPageChanged();
}

void OrvaneNavigator::setInitialName(const QString &name)
{
    if (m_initialName == name)
        return;
    m_initialName = name;
    emit initialPageChanged();
}

OrvaneRoute *OrvaneNavigator::currentRoute() const
{
    return m_stack.empty() ? nullptr : m_stack.back().data();
}

OrvaneRoute *OrvaneNavigator::routeAt(int index) const
{
    return index >= 0 && index < depth() ? m_stack[size_t(index)].data() : nullptr;
}

int OrvaneNavigator::indexOf(const OrvaneRoute *route) const
{
    // A route that is being popped has already left m_stack, so it yields -1 here even while its
    // exit animation is still visible.
    for (size_t i = 0; i < m_stack.size(); ++i)
        if (m_stack[i] == route)
            return int(i);
    return -1;
}

void OrvaneNavigator::setUserGesture(bool on)
{
    if (m_userGesture == on)
        return;
    m_userGesture = on;
    emit userGestureChanged();
}

void OrvaneNavigator::componentComplete()
{
    QQuickItem::componentComplete();
    m_completed = true;
    // Pushed without animation, so the first page stands at position 1 from the start. No caller
    // holds its promise, which is therefore a child of the route and goes away with it.
    if (m_initialPage && m_stack.empty()) {
        const QString name = m_initialName.isEmpty() ? QStringLiteral("home") : m_initialName;
        if (OrvaneRoute *route = createRoute(m_initialPage, {}, true, name))
            pushRoute(route, new OrvanePromise(route), false);
    }
}

void OrvaneNavigator::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A route on its way out is no longer in m_stack and is not resized here.
    for (auto &route : m_stack)
        if (route)
            route->setSize(size());
}

// Builds a route in two phases, beginCreate and completeCreate, so that properties, parent, size
// and name are in place before bindings and completion handlers run. With pageFrame the component
// is an ordinary item hosted in a new frame, which is the route; without it the component's own
// root must be an OrvaneRoute. On failure it emits failed, returns nullptr and leaves the stack
// untouched.
OrvaneRoute *OrvaneNavigator::createRoute(QQmlComponent *component, const QVariantMap &properties, bool pageFrame,
                                          const QString &name)
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine || !component) {
        emit failed(QStringLiteral("navigator without an engine or component"));
        return nullptr;
    }
    // The context in which the component was declared comes first, so the page can still reach the
    // ids and properties around its declaration.
    QQmlContext *context = component->creationContext() ? component->creationContext() : qmlContext(this);
    OrvaneRoute *route = nullptr;
    if (pageFrame) {
        // One frame component is loaded on first use and serves all later pages of this navigator.
        if (!m_pageFrame)
            m_pageFrame = new QQmlComponent(engine, kPageFrame, QQmlComponent::PreferSynchronous, this);
        QObject *frame = m_pageFrame->beginCreate(qmlContext(this));
        route = qobject_cast<OrvaneRoute *>(frame);
        // Covers both a null object and a root of the wrong type; deleting a null pointer does
        // nothing.
        if (!route) {
            qWarning("page frame failed: %s", qPrintable(m_pageFrame->errorString()));
            delete frame;
            emit failed(m_pageFrame->errorString());
            return nullptr;
        }
        route->setParent(this);
        route->setParentItem(this);
        route->setSize(size());
        route->setName(name);
        // Completing the frame before the page is begun lets its bindings run before
        // contentParent() is read to host the page.
        m_pageFrame->completeCreate();

        QObject *page = component->beginCreate(context);
        auto *pageItem = qobject_cast<QQuickItem *>(page);
        if (!pageItem) {
            qWarning("page failed: %s", qPrintable(component->errorString()));
            delete page;
            // The frame is complete but not yet on the stack, so nothing else would remove it.
            delete route;
            emit failed(component->errorString());
            return nullptr;
        }
        QVariantMap props = properties;
        // The page's route object goes to a `route` property that holds an
        // object; a page whose `route` is a value of its own keeps the caller's.
        const int routeIndex = page->metaObject()->indexOfProperty("route");
        if (routeIndex >= 0 &&
            page->metaObject()->property(routeIndex).metaType().flags().testFlag(QMetaType::PointerToQObject))
            props.insert(QStringLiteral("route"), QVariant::fromValue<QObject *>(route));
        component->setInitialProperties(page, declaredOnly(page, props));
        QQuickItem *host = route->contentParent();
        pageItem->setParent(route); // owned by its route: goes away with it
        pageItem->setParentItem(host);
        pageItem->setSize(host->size());
        // The page has no size binding of its own here; these connections make it follow the host,
        // and they end when either item goes.
        connect(host, &QQuickItem::widthChanged, pageItem, [pageItem, host] { pageItem->setWidth(host->width()); });
        connect(host, &QQuickItem::heightChanged, pageItem, [pageItem, host] { pageItem->setHeight(host->height()); });
        component->completeCreate();
    } else {
        QObject *object = component->beginCreate(context);
        route = qobject_cast<OrvaneRoute *>(object);
        if (!route) {
            qWarning("modal failed: %s", qPrintable(component->errorString()));
            delete object;
            emit failed(component->errorString());
            return nullptr;
        }
        component->setInitialProperties(route, declaredOnly(route, properties));
        route->setParent(this);
        route->setParentItem(this);
        route->setSize(size());
        route->setName(name);
        component->completeCreate();
    }
    // Routes are handed to QML through currentRoute and routeAt; with C++ ownership the JavaScript
    // engine never collects one, and popRoute or removeRoute decides when it goes.
    QQmlEngine::setObjectOwnership(route, QQmlEngine::CppOwnership);
    return route;
}

void OrvaneNavigator::pushRoute(OrvaneRoute *route, OrvanePromise *promise, bool animate)
{
    QQmlEngine::setObjectOwnership(promise, QQmlEngine::CppOwnership);
    // Taken before push_back, so z equals the route's index: the third route gets 2 and paints
    // over the two below it.
    route->setZ(depth());
    m_stack.push_back(route);
    // The route is already on the stack here, so handlers of the signals attach emits see it as
    // the current route.
    route->attach(this, promise);
    // Must come before the animation, so that the page below is already following the new route's
    // position when it starts to move.
    stackChanged();
    // A null curve makes animateTo run linearly. Position 1 means fully in, 0 fully out.
    if (animate && route->linearTransition())
        route->animateTo(1, route->transitionMs(), nullptr);
    else if (animate)
        route->animateTo(1, route->transitionMs(), pageCurve);
    else
        route->setPosition(1);
}

OrvanePromise *OrvaneNavigator::orvaneRoute(QQmlComponent *page, const QString &name, const QVariantMap &properties)
{
    auto *promise = new OrvanePromise(this);
    OrvaneRoute *route = createRoute(page, properties, true, name);
    if (!route) {
        // The caller receives a promise that is already settled: settledWith went out before
        // anyone could connect, so check isSettled() first.
        promise->dismiss();
        return promise;
    }
    promise->setParent(this);
    pushRoute(route, promise, true);
    return promise;
}

OrvanePromise *OrvaneNavigator::showModal(QQmlComponent *modal, const QVariantMap &properties)
{
    auto *promise = new OrvanePromise(this);
    // Any OrvaneRoute is accepted as the root, but popModals closes only an OrvaneModalRoute.
    OrvaneRoute *route = createRoute(modal, properties, false, QStringLiteral("modal"));
    if (!route) {
        promise->dismiss();
        return promise;
    }
    pushRoute(route, promise, true);
    return promise;
}

void OrvaneNavigator::maybePopWith(const QVariant &result)
{
    if (OrvaneRoute *top = currentRoute())
        top->maybePopWith(result);
}

bool OrvaneNavigator::popWith(const QVariant &result)
{
    OrvaneRoute *top = currentRoute();
    // This refuses a lone modal too, whereas popRoute keeps only a lone page.
    if (!top || depth() < 2)
        return false;
    // An invalid QVariant stands for "no decision", so pop() dismisses the promise while
    // popWith(5) resolves it with 5.
    return popRoute(top, result, result.isValid());
}

int OrvaneNavigator::popModals()
{
    int closed = 0;
    // Each popRoute shortens the stack at once, whatever its animation does, so the loop sees the
    // next route straight away. With a page, a sheet and a menu it closes two and stops at the
    // page. The break prevents an endless loop when a pop is refused.
    while (auto *top = qobject_cast<OrvaneModalRoute *>(currentRoute())) {
        if (!popRoute(top, QVariant(), false))
            break;
        ++closed;
    }
    return closed;
}

bool OrvaneNavigator::popRoute(OrvaneRoute *route, const QVariant &result, bool decided, bool animate)
{
    if (!route || currentRoute() != route || route->isPopping())
        return false;
    if (route->isPageRoute() && depth() < 2)
        return false;
    // Off the stack first and marked as popping second, so handlers that run from here on see the
    // route below as current, and a second pop of this route returns false.
    m_stack.pop_back();
    route->setPopping();
    // Held weakly, since the handlers that run below may delete it before it is settled.
    QPointer<OrvanePromise> promise = route->promise();
    stackChanged();
    if (route->isPageRoute())
        if (auto *below = qobject_cast<OrvanePageRoute *>(currentRoute())) {
            // stackChanged has just set the uncovered page's coverage to 0, so the link to the
            // leaving route is made again here. While that route goes from 1 to 0, the page
            // follows it: position 0.6 gives coverage 0.6.
            below->setCoverage(route->position());
            connect(route, &OrvaneRoute::positionChanged, below,
                    [below, route] { below->setCoverage(route->position()); });
        }
    emit route->popped();
    QPointer<OrvaneRoute> guarded(route);
    // Deletion is deferred because this runs inside the route's own animation tick or its
    // positionChanged signal.
    const auto remove = [guarded] {
        if (guarded)
            guarded->deleteLater();
    };
    // Without animation the caller moves the route itself, as a swipe does, and the route is
    // deleted once its position has come down to 0.
    if (animate)
        route->animateTo(0, route->reverseTransitionMs(), route->linearTransition() ? nullptr : easeOutCubic, remove);
    else
        connect(route, &OrvaneRoute::positionChanged, route, [guarded, remove] {
            if (guarded && guarded->position() <= 0)
                remove();
        });
    // Settled now and not when the exit animation ends, so the caller can go on while the route
    // slides out. The promise is deleted on a later turn of the event loop; take the value when
    // settledWith arrives.
    if (promise) {
        if (decided)
            promise->resolve(result);
        else
            promise->dismiss();
        promise->deleteLater();
    }
    return true;
}

bool OrvaneNavigator::removeRoute(OrvaneRoute *route, const QVariant &result, bool decided)
{
    if (!route || route->isPopping())
        return false;
    if (currentRoute() == route)
        return popRoute(route, result, decided);
    const int index = indexOf(route);
    // Refuses both the first route (0) and one that is not on the stack (-1).
    if (index <= 0)
        return false;
    m_stack.erase(m_stack.begin() + index);
    // Keeps z equal to the index. After index 1 of four routes goes, the upper two get 1 and 2;
    // otherwise the old top would keep 3 and tie with the next push.
    for (size_t i = 0; i < m_stack.size(); ++i)
        if (m_stack[i])
            m_stack[i]->setZ(double(i));
    route->setPopping();
    QPointer<OrvanePromise> promise = route->promise();
    stackChanged();
    emit route->popped();
    // Covered by what lies above it, it leaves without an exit animation.
    route->setVisible(false);
    route->deleteLater();
    if (promise) {
        if (decided)
            promise->resolve(result);
        else
            promise->dismiss();
        promise->deleteLater();
    }
    return true;
}

void OrvaneNavigator::stackChanged()
{
    // A page below a page route slides left in step with it; a modal or any
    // other route above leaves it in place.
    for (size_t i = 0; i < m_stack.size(); ++i) {
        auto *page = qobject_cast<OrvanePageRoute *>(m_stack[i].data());
        if (!page)
            continue;
        // Links are rebuilt from nothing on each change. Without this, a page would keep following
        // a route that is no longer directly above it, and links would pile up with every push.
        for (auto &other : m_stack)
            if (other)
                QObject::disconnect(other, &OrvaneRoute::positionChanged, page, nullptr);
        OrvaneRoute *above = i + 1 < m_stack.size() ? m_stack[i + 1].data() : nullptr;
        if (above && above->isPageRoute()) {
            page->setCoverage(above->position());
            QPointer<OrvanePageRoute> below(page);
            connect(above, &OrvaneRoute::positionChanged, page, [below, above] {
                if (below)
                    below->setCoverage(above->position());
            });
        } else {
            page->setCoverage(0);
        }
    }
    // A page that leaves keeps sliding its neighbour back with it.
    for (auto &route : m_stack)
        if (route)
            emit route->stackChanged();
    focusTopRoute();
    emit depthChanged();
}

void OrvaneNavigator::focusTopRoute()
{
    // Keys go to the page on top: a page pushed over a form must not leave
    // typing in the hidden field below. Only while the keyboard focus lies in
    // this navigator (or nowhere), so a pane never takes it from elsewhere.
    // The first page takes it only when a page above it went, not when
    // the navigator starts.
    const bool popped = depth() < m_focusedDepth;
    // Stored before the early returns, so the next call compares with the real previous depth even
    // if focus did not move. Going from 2 to 1 counts as a pop; going from 0 to 1 at the start
    // does not.
    m_focusedDepth = depth();
    OrvaneRoute *top = currentRoute();
    QQuickWindow *w = window();
    if (!top || !w || (depth() < 2 && !popped))
        return;
    QQuickItem *focused = w->activeFocusItem();
    if (focused && focused != w->contentItem() && focused != this && !isAncestorOf(focused))
        return;
    // Focus already inside the top route stays on the item that has it.
    if (focused && top->isAncestorOf(focused))
        return;
    // As a focus scope, the route passes active focus on to the item inside it that asked for
    // focus.
    top->setFlag(QQuickItem::ItemIsFocusScope);
    top->forceActiveFocus(Qt::OtherFocusReason);
    // A page that names no focused item of its own takes the keys itself,
    // so its own key handlers (Escape) work at once.
    if (w->activeFocusItem() == top) {
        const auto pages = top->contentParent()->childItems();
        if (!pages.isEmpty())
            pages.constLast()->forceActiveFocus(Qt::OtherFocusReason);
    }
}

OrvaneNavigator *OrvaneNavigator::of(const QQuickItem *item)
{
    // The search starts at the item itself, so a navigator passed in is its own answer.
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (auto *nav = qobject_cast<OrvaneNavigator *>(const_cast<QQuickItem *>(p)))
            return nav;
    return nullptr;
}

OrvaneNavigator *OrvaneNavigator::rootOf(const QQuickItem *item)
{
    OrvaneNavigator *root = nullptr;
    // Goes on to the top of the parent chain, so with nested navigators the outermost one wins.
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (auto *nav = qobject_cast<OrvaneNavigator *>(const_cast<QQuickItem *>(p)))
            root = nav;
    if (!root && item && item->window()) {
        // An item outside any navigator (an overlay): the window's first one.
        const auto navs = item->window()->contentItem()->findChildren<OrvaneNavigator *>();
        if (!navs.isEmpty())
            root = navs.first();
    }
    return root;
}

} // namespace orvane
