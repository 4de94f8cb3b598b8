/*
 * Builds a property map for one of the kit's QML views and opens that view over the calling item's
 * root navigator. show() fetches the view's component and hands it to the navigator; confirm and
 * text input reach it through showOrvaneDialog, and the picker through the bottom sheet. The
 * answer comes back in an OrvanePromise that may already be settled on return, so a caller has to
 * check its state before waiting for its signal. The only state kept here is the component cache
 * in kitViewComponent.
 */
#include "shared/widgets/route/orvane_modals.h"

#include <algorithm>

#include "shared/design/motion/haptics.h"
#include "shared/widgets/dialogs/dialog_placement.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace orvane {

QQmlComponent *kitViewComponent(QQuickItem *context, const QString &file)
{
    // One component per engine and file; each goes with its engine.
    static QHash<QString, QPointer<QQmlComponent>> components;
    QQmlEngine *engine = qmlEngine(context);
    // An item that QML did not create may have no engine of its own, so its root navigator's
    // engine is the fallback.
    if (!engine)
        engine = qmlEngine(OrvaneNavigator::rootOf(context));
    if (!engine)
        return nullptr;
    // The address keeps the same file apart for two engines. If an engine dies and a new one lands
    // on its address, the old QPointer has become null, so the lookup misses and the insert below
    // replaces the entry.
    const QString key = QString::number(quintptr(engine)) + file;
    if (auto c = components.value(key))
        return c;
    auto *c = new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/Orvane/Widgets/") + file),
                                QQmlComponent::PreferSynchronous, engine);
    // A component with errors is still cached and returned, so the warning appears once per engine
    // and file, not at each opening.
    if (c->isError())
        qWarning("%s: %s", qPrintable(file), qPrintable(c->errorString()));
    components.insert(key, c);
    return c;
}

QQmlComponent *OrvaneModals::component(QQuickItem *context, const QString &file)
{
    return kitViewComponent(context, file);
}

OrvanePromise *OrvaneModals::settled(QObject *parent, const QVariant &value, bool decided)
{
    auto *p = new OrvanePromise(parent);
    QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
    if (decided)
        p->resolve(value);
    else
        p->dismiss();
    // The promise lives until control returns to the event loop. It was settled before the caller
    // could connect to it, so the caller must read the result at once.
    p->deleteLater();
    return p;
}

OrvanePromise *OrvaneModals::show(QQuickItem *context, const QString &file, const QVariantMap &properties)
{
    OrvaneNavigator *navigator = OrvaneNavigator::rootOf(context);
    QQmlComponent *c = navigator ? component(context, file) : nullptr;
    if (!navigator || !c) {
        qWarning("no navigator for a modal from %s", context ? context->metaObject()->className() : "nothing");
        // Ends as a dismissal, so callers get a promise to follow here too and need no null check.
        return settled(this, {}, false);
    }
    return navigator->showModal(c, properties);
}

// Folds the three outcomes of `inner` into two: a decision of true gives true, while a decision of
// false and a dismissal both give false. Callers that must tell those two apart use openConfirm or
// openPopconfirm instead.
OrvanePromise *OrvaneModals::asBool(OrvanePromise *inner)
{
    auto *outer = new OrvanePromise(inner->parent());
    QQmlEngine::setObjectOwnership(outer, QQmlEngine::CppOwnership);
    // A settled `inner` has already sent settledWith, so connecting now would leave `outer`
    // waiting forever.
    if (inner->isSettled()) {
        outer->resolve(inner->isDecided() && inner->value().toBool());
        outer->deleteLater();
        return outer;
    }
    // `outer` is the connection's context, so the lambda cannot run once `outer` is gone.
    connect(inner, &OrvanePromise::settledWith, outer, [outer](const QVariant &value, bool decided) {
        outer->resolve(decided && value.toBool());
        outer->deleteLater();
    });
    return outer;
}

OrvanePromise *OrvaneModals::showOrvaneDialog(QQuickItem *context, const QVariantMap &options)
{
    QVariantMap props;
    // The options go in whole as one property, so the view looks up the keys itself; the anchored
    // menu and the pop-confirm spread theirs into separate view properties.
    props.insert(QStringLiteral("options"), options);
    // The layout is decided once, from the caller's window at the call.
    const double width = context && context->window() ? context->window()->width() : 1024;
    props.insert(QStringLiteral("compact"), DialogPlacement::isCompact(width));
    return show(context, QStringLiteral("OrvaneDialogView.qml"), props);
}

OrvanePromise *OrvaneModals::showOrvaneTextInputDialog(QQuickItem *context, const QVariantMap &options)
{
    QVariantMap dialog;
    dialog.insert(QStringLiteral("title"), options.value(QStringLiteral("title")));
    dialog.insert(QStringLiteral("maxWidth"), 420);
    dialog.insert(QStringLiteral("content"),
                  QVariant::fromValue<QObject *>(component(context, QStringLiteral("OrvaneTextInputForm.qml"))));
    QVariantMap form;
    form.insert(QStringLiteral("hint"), options.value(QStringLiteral("hint")));
    // These defaults stand in only for a missing key: an empty confirmLabel that was given stays
    // empty.
    form.insert(QStringLiteral("maxLength"), options.value(QStringLiteral("maxLength"), 100));
    form.insert(QStringLiteral("initialValue"), options.value(QStringLiteral("initialValue"), QString()));
    form.insert(QStringLiteral("confirmLabel"), options.value(QStringLiteral("confirmLabel"), QStringLiteral("确定")));
    form.insert(QStringLiteral("allowEmpty"), options.value(QStringLiteral("allowEmpty"), false));
    dialog.insert(QStringLiteral("contentProperties"), form);
    return showOrvaneDialog(context, dialog);
}

OrvanePromise *OrvaneModals::showOrvaneConfirm(QQuickItem *context, const QVariantMap &options)
{
    return asBool(openConfirm(context, options));
}

OrvanePromise *OrvaneModals::openConfirm(QQuickItem *context, const QVariantMap &options)
{
    QVariantMap dialog;
    dialog.insert(QStringLiteral("title"), options.value(QStringLiteral("title")));
    dialog.insert(QStringLiteral("maxWidth"), 400);
    dialog.insert(QStringLiteral("message"), options.value(QStringLiteral("message")));
    dialog.insert(QStringLiteral("confirmStyle"), true);
    // Cancel carries the value false, so pressing it is a decision, unlike closing by the barrier.
    QVariantMap cancel{{QStringLiteral("label"), QStringLiteral("取消")},
                       {QStringLiteral("value"), false},
                       {QStringLiteral("variant"), QStringLiteral("quiet")}};
    const bool destructive = options.value(QStringLiteral("destructive"), true).toBool();
    QVariantMap confirm{
        {QStringLiteral("label"), options.value(QStringLiteral("confirmLabel"), QStringLiteral("确定"))},
        {QStringLiteral("value"), true},
        {QStringLiteral("variant"), destructive ? QStringLiteral("inkDanger") : QStringLiteral("ink")}};
    dialog.insert(QStringLiteral("buttons"), QVariantList{cancel, confirm});
    return showOrvaneDialog(context, dialog);
}

OrvanePromise *OrvaneModals::showOrvaneActionSheet(QQuickItem *context, const QVariantList &actions,
                                                   const QString &title, const QString &message)
{
    Haptics::play(Haptics::Kind::selectionClick);
    return show(
        context, QStringLiteral("OrvaneActionSheetView.qml"),
        {{QStringLiteral("actions"), actions}, {QStringLiteral("title"), title}, {QStringLiteral("message"), message}});
}

OrvanePromise *OrvaneModals::showOrvaneAnchoredMenu(QQuickItem *context, const QVariantList &items,
                                                    const QRectF &anchor, const QVariantMap &options)
{
    Haptics::play(Haptics::Kind::selectionClick);
    // Starting from the caller's options lets the arguments win over entries named items, anchor
    // or hasAnchor.
    QVariantMap props = options;
    props.insert(QStringLiteral("items"), items);
    props.insert(QStringLiteral("anchor"), anchor);
    // A rectangle without width or height counts as no anchor, even if it has a position: (10, 20,
    // 0, 30) gives false.
    props.insert(QStringLiteral("hasAnchor"), !anchor.isEmpty());
    return show(context, QStringLiteral("OrvaneAnchoredMenuView.qml"), props);
}

OrvanePromise *OrvaneModals::showOrvanePopconfirm(QQuickItem *context, const QVariantMap &options)
{
    return asBool(openPopconfirm(context, options));
}

OrvanePromise *OrvaneModals::openPopconfirm(QQuickItem *context, const QVariantMap &options)
{
    // An item without a window or size gives the bubble nothing to point at. The answer is a
    // decided false, not a dismissal, so openPopconfirm callers see it as a "no".
    if (!context || !context->window() || context->width() <= 0 || context->height() <= 0)
        return settled(this, false, true);
    Haptics::play(Haptics::Kind::selectionClick);
    QVariantMap props = options;
    props.insert(QStringLiteral("anchor"), windowRect(context));
    return show(context, QStringLiteral("OrvanePopconfirmView.qml"), props);
}

OrvanePromise *OrvaneModals::showOrvaneBottomSheet(QQuickItem *context, QQmlComponent *content,
                                                   const QVariantMap &properties, double barrierOpacity)
{
    // The content's properties stay nested in their own map, apart from the view's. The opacity is
    // clamped, so 1.4 becomes 1.0 and -0.2 becomes 0.0.
    return show(context, QStringLiteral("OrvaneBottomSheetView.qml"),
                {{QStringLiteral("content"), QVariant::fromValue<QObject *>(content)},
                 {QStringLiteral("contentProperties"), properties},
                 {QStringLiteral("barrierOpacity"), std::clamp(barrierOpacity, 0.0, 1.0)}});
}

OrvanePromise *OrvaneModals::showVurirePickerSheet(QQuickItem *context, const QVariantList &options,
                                                   const QVariant &current)
{
    // `options` and `current` are set on the picker content, not on the sheet view around it; the
    // barrier keeps its default opacity.
    return showOrvaneBottomSheet(context, component(context, QStringLiteral("VurirePickerSheet.qml")),
                                 {{QStringLiteral("options"), options}, {QStringLiteral("current"), current}});
}

OrvaneNavigator *OrvaneModals::navigatorOf(QQuickItem *item) const
{
    return OrvaneNavigator::of(item);
}

OrvaneRoute *OrvaneModals::routeOf(QQuickItem *item) const
{
    // The qualifier is needed: a bare routeOf would find this method and recurse without end.
    return orvane::routeOf(item);
}

QRectF OrvaneModals::windowRect(QQuickItem *item) const
{
    if (!item)
        return {};
    // Maps the item's own rectangle through its ancestors' positions and transforms: an 80 by 30
    // item at scene position (200, 100) gives (200, 100, 80, 30), and twice that size under a
    // scale of 2.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace orvane
