#pragma once

#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class OrvanePromise;
class OrvaneNavigator;
class OrvaneRoute;

// The modal entry points for C++ and the kit's declared requests (QML
// declares OrvaneDialog, OrvaneConfirm, ... of orvane_modal_requests.h). Each
// takes the calling item (its window and root navigator carry the modal) and
// returns a promise that completes once with the choice; a tap on the
// barrier is never a decision.
class OrvaneModals : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OrvaneModals(QObject *parent = nullptr) : QObject(parent) {}

    // options: title, subtitle, content (Component), actions (Component),
    // message (plain text content), buttons ([{label, value, variant}]),
    // maxWidth (460), barrierDismissible (true).
    OrvanePromise *showOrvaneDialog(QQuickItem *context, const QVariantMap &options);
    // options: title, hint, maxLength, initialValue (""), confirmLabel ("确定"), allowEmpty (false).
    OrvanePromise *showOrvaneTextInputDialog(QQuickItem *context, const QVariantMap &options);
    // options: title, message, confirmLabel, destructive (true). Completes with a bool.
    OrvanePromise *showOrvaneConfirm(QQuickItem *context, const QVariantMap &options);
    // actions: [{value, label, icon, subtitle, destructive}].
    OrvanePromise *showOrvaneActionSheet(QQuickItem *context, const QVariantList &actions, const QString &title,
                                         const QString &message = {});
    // items: [{value, label, icon, destructive, checked, section, name}]: a
    // `checked` entry (true or false) is one of a choice and shows a check
    // mark while true; entries of one `section` sit together, a band parting
    // them from the next; `name` is the row's objectName.
    // anchor: the anchored item's rectangle in window coordinates (an empty
    // rectangle for none); options: alignRight, header (Component), preview (Component).
    OrvanePromise *showOrvaneAnchoredMenu(QQuickItem *context, const QVariantList &items, const QRectF &anchor,
                                          const QVariantMap &options = {});
    // options: title, confirmLabel, message. Completes with a bool; false at
    // once when the calling item has no laid-out size.
    OrvanePromise *showOrvanePopconfirm(QQuickItem *context, const QVariantMap &options);
    // The confirm dialog and the pop-confirm bubble as they close: true or
    // false from a button, no decision from the barrier.
    OrvanePromise *openConfirm(QQuickItem *context, const QVariantMap &options);
    OrvanePromise *openPopconfirm(QQuickItem *context, const QVariantMap &options);
    // A modal bottom sheet whose content component (usually a VurireSheet)
    // gets `route` and the given properties, over a black barrier of the
    // given opacity.
    static constexpr double kSheetBarrierOpacity = 0.32;
    OrvanePromise *showOrvaneBottomSheet(QQuickItem *context, QQmlComponent *content,
                                         const QVariantMap &properties = {},
                                         double barrierOpacity = kSheetBarrierOpacity);
    // options: [{key, value, label, description}]; completes with the picked value.
    OrvanePromise *showVurirePickerSheet(QQuickItem *context, const QVariantList &options, const QVariant &current);

    // The navigator and the route an item lies in.
    Q_INVOKABLE orvane::OrvaneNavigator *navigatorOf(QQuickItem *item) const;
    Q_INVOKABLE orvane::OrvaneRoute *routeOf(QQuickItem *item) const;

    // The rectangle of an item in its window's coordinates.
    Q_INVOKABLE QRectF windowRect(QQuickItem *item) const;

private:
    QQmlComponent *component(QQuickItem *context, const QString &file);
    OrvanePromise *show(QQuickItem *context, const QString &file, const QVariantMap &properties);
    static OrvanePromise *settled(QObject *parent, const QVariant &value, bool decided);
    // A promise of a bool: true exactly when `inner` closed with true.
    static OrvanePromise *asBool(OrvanePromise *inner);
};

// The kit's view `file` (a QML file of Orvane.Widgets) as a component of the
// engine `context` belongs to (or its root navigator's), made once.
QQmlComponent *kitViewComponent(QQuickItem *context, const QString &file);

} // namespace orvane
