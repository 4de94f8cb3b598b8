#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane {

class OrvanePromise;
class OrvaneRoute;

// A stack of routes in one pane. Pages are pushed with orvaneRoute(page,
// name) under a kebab-case name; they leave through maybePop, which asks the
// pop guards of the top route. Modal routes (dialogs, sheets, menus) go on the
// root navigator of the window.
class OrvaneNavigator : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent *initialPage READ initialPage WRITE setInitialPage NOTIFY initialPageChanged)
    Q_PROPERTY(QString initialName READ initialName WRITE setInitialName NOTIFY initialPageChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(orvane::OrvaneRoute *currentRoute READ currentRoute NOTIFY depthChanged)
    Q_PROPERTY(bool userGestureInProgress READ userGestureInProgress NOTIFY userGestureChanged)

public:
    explicit OrvaneNavigator(QQuickItem *parent = nullptr);
    ~OrvaneNavigator() override;

    QQmlComponent *initialPage() const { return m_initialPage; }
    void setInitialPage(QQmlComponent *page);
    QString initialName() const { return m_initialName; }
    void setInitialName(const QString &name);
    int depth() const { return int(m_stack.size()); }
    OrvaneRoute *currentRoute() const;
    Q_INVOKABLE orvane::OrvaneRoute *routeAt(int index) const;
    int indexOf(const OrvaneRoute *route) const;
    bool userGestureInProgress() const { return m_userGesture; }
    void setUserGesture(bool on);

    // Pushes a page under a route name (kebab case). The promise completes
    // when the page is popped: with the result it was popped with.
    Q_INVOKABLE orvane::OrvanePromise *orvaneRoute(QQmlComponent *page, const QString &name,
                                                   const QVariantMap &properties = {});
    // Shows a modal whose component has an OrvaneModalRoute at its root.
    Q_INVOKABLE orvane::OrvanePromise *showModal(QQmlComponent *modal, const QVariantMap &properties = {});
    // Pops the top route unless a pop guard refuses; the first page stays.
    // (One invokable for each arity: QML's compiler picks no overload made by a
    // default argument.)
    Q_INVOKABLE void maybePop() { maybePopWith(QVariant()); }
    // The same, the route closing with `result`.
    Q_INVOKABLE void maybePopWith(const QVariant &result);
    // Pops the top route (not the first one) without asking the guards.
    Q_INVOKABLE bool pop() { return popWith(QVariant()); }
    // The same, the route closing with `result`.
    Q_INVOKABLE bool popWith(const QVariant &result);
    // Closes the modals (menus, dialogs, sheets) on top, without a decision,
    // down to the first page below them; how many it closed.
    Q_INVOKABLE int popModals();

    // Pops `route` when it is the top route; `decided` tells whether the
    // result is a decision. The exit animation runs unless `animate` is false
    // (a swipe animates the route itself).
    bool popRoute(OrvaneRoute *route, const QVariant &result, bool decided, bool animate = true);
    // Takes `route` out of the stack wherever it lies (a modal that closes
    // itself under a sheet opened over it): the routes above it stay, and
    // its promise completes as popRoute's does. The first page stays.
    bool removeRoute(OrvaneRoute *route, const QVariant &result, bool decided);

    // The navigator an item lies in, and the outermost one of its window.
    static OrvaneNavigator *of(const QQuickItem *item);
    static OrvaneNavigator *rootOf(const QQuickItem *item);

signals:
    void initialPageChanged();
    void depthChanged();
    void userGestureChanged();
    // A component could not be created (its errors are logged).
    void failed(const QString &error);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    OrvaneRoute *createRoute(QQmlComponent *component, const QVariantMap &properties, bool pageFrame,
                             const QString &name);
    void pushRoute(OrvaneRoute *route, OrvanePromise *promise, bool animate);
    void stackChanged();
    void focusTopRoute();

    QPointer<QQmlComponent> m_initialPage;
    int m_focusedDepth = 0;
    QString m_initialName;
    std::vector<QPointer<OrvaneRoute>> m_stack;
    QQmlComponent *m_pageFrame = nullptr;
    bool m_userGesture = false;
    bool m_completed = false;
};

} // namespace orvane
