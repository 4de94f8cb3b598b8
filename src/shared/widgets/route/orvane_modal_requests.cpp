/*
 * Turns modal and page requests into calls on OrvaneModals or a navigator, and their answers back
 * into signals. Opening gathers the options and entries, then hands the returned promise to
 * follow(), which answers at once or keeps the opening in m_open until settle() takes it out. Both
 * paths end in answer(), which reports a decision or a dismissal and then closed(). Coroutine
 * callers get the same outcome from awaitModal().
 */
#include "shared/widgets/route/orvane_modal_requests.h"

#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QQmlEngine>
#include <algorithm>
#include <memory>
#include <qcorosignal.h>

namespace orvane {

namespace {

OrvaneModals &modals()
{
    static OrvaneModals instance;
    return instance;
}

// An empty text adds no key at all, so a reader of the map sees it as absent.
void putText(QVariantMap &m, const char *key, const QString &value)
{
    if (!value.isEmpty())
        m.insert(QLatin1String(key), value);
}

} // namespace

void OrvaneModalEntry::setChecked(bool on)
{
    // The first call makes the entry checkable even when it passes false: toMap() then holds
    // `checked` as false, where an untouched entry has no such key.
    if (m_checkable && m_checked == on)
        return;
    m_checkable = true;
    m_checked = on;
    emit entryChanged();
}

QVariantMap OrvaneModalEntry::toMap() const
{
    QVariantMap m;
    if (m_value.isValid())
        m.insert(QStringLiteral("value"), m_value);
    putText(m, "key", m_key);
    putText(m, "name", m_name);
    putText(m, "label", m_label);
    putText(m, "icon", m_icon);
    putText(m, "subtitle", m_subtitle);
    putText(m, "description", m_description);
    putText(m, "variant", m_variant);
    putText(m, "section", m_section);
    if (m_destructive)
        m.insert(QStringLiteral("destructive"), true);
    if (m_checkable)
        m.insert(QStringLiteral("checked"), m_checked);
    if (m_requireOnline)
        m.insert(QStringLiteral("requireOnline"), true);
    return m;
}

QCoro::Task<ModalAnswer> awaitModal(QPointer<OrvanePromise> promise)
{
    if (!promise)
        co_return std::nullopt;
    // A settled promise will not signal again, so its answer is read directly.
    if (promise->isSettled())
        co_return promise->isDecided() ? ModalAnswer(promise->value()) : std::nullopt;
    // The promise is deleted right after it completes: a relay of our own
    // outlives it, and completes without a decision should it go first.
    auto relay = std::make_unique<OrvanePromise>();
    OrvanePromise *r = relay.get();
    // The relay is the context of both connections, so they end with it when the coroutine
    // finishes.
    QObject::connect(promise.data(), &OrvanePromise::settledWith, r, [r](const QVariant &value, bool decided) {
        if (decided)
            r->resolve(value);
        else
            r->dismiss();
    });
    QObject::connect(promise.data(), &QObject::destroyed, r, [r] { r->dismiss(); });
    // Waiting on a relay that has already settled would never end.
    if (!r->isSettled())
        co_await qCoro(r, &OrvanePromise::settledWith);
    co_return r->isDecided() ? ModalAnswer(r->value()) : std::nullopt;
}

OrvaneModalRequest::~OrvaneModalRequest()
{
    // A modal can still be open when its request goes. Cutting its promise off means that its
    // later answer reaches nobody through this request.
    for (const Opening &o : m_open)
        if (o.promise)
            disconnect(o.promise, nullptr, this, nullptr);
}

QQmlListProperty<QObject> OrvaneModalRequest::data()
{
    return {this, &m_data};
}

QVariantList OrvaneModalRequest::entryList() const
{
    QVariantList out;
    // Declared entries come first, in their order and without the hidden ones; m_items follow.
    for (QObject *o : m_data)
        if (auto *entry = qobject_cast<OrvaneModalEntry *>(o); entry && entry->isShown())
            out << entry->toMap();
    out << m_items;
    return out;
}

QVariantMap OrvaneModalRequest::contentProperties(QVariantMap base) const
{
    // A declared property wins over the same name in `base`, and a later declaration over an
    // earlier one: a base of width 1 with a property width 2 gives 2.
    for (QObject *o : m_data)
        // A property without a value leaves the content's own default.
        if (auto *property = qobject_cast<OrvaneModalProperty *>(o);
            property && !property->name().isEmpty() && property->value().isValid())
            base.insert(property->name(), property->value());
    return base;
}

void OrvaneModalRequest::dismiss()
{
    // A copy, because dismissing a route can settle its promise, and settle() erases from m_open
    // during this loop.
    const std::vector<Opening> open = m_open;
    for (const Opening &o : open) {
        if (!o.promise || !o.navigator)
            continue;
        // The route is found by its promise, from the top of the stack down. An opening whose
        // route is no longer there is skipped.
        for (int i = o.navigator->depth() - 1; i >= 0; --i)
            if (OrvaneRoute *route = o.navigator->routeAt(i); route && route->promise() == o.promise) {
                route->dismiss();
                break;
            }
    }
}

bool OrvaneModalRequest::follow(QQuickItem *context, OrvanePromise *promise)
{
    // dismiss() searches the navigator stored with the opening, so this overload suits modals on
    // the root one; push() passes its own.
    return follow(OrvaneNavigator::rootOf(context), promise);
}

// Returns true while the modal is open or when it was decided at once, and false when nothing
// opened or it was dismissed at once. In the immediate cases the signals are emitted before this
// returns.
bool OrvaneModalRequest::follow(OrvaneNavigator *navigator, OrvanePromise *promise)
{
    if (!promise || promise->isSettled()) {
        // Nothing opened (no navigator), or it answered at once.
        const bool decided = promise && promise->isDecided();
        answer(promise ? promise->value() : QVariant(), decided);
        return decided;
    }
    m_open.push_back({promise, navigator});
    connect(promise, &OrvanePromise::settledWith, this,
            [this, promise](const QVariant &value, bool decided) { settle(promise, value, decided); });
    // A navigator torn down with the modal on it answers without a decision.
    connect(promise, &QObject::destroyed, this, [this, promise] { settle(promise, {}, false); });
    // Signalled only when the first opening comes, as settle() does only when the last one goes:
    // two overlapping modals give two signals, not four.
    if (m_open.size() == 1)
        emit activeChanged();
    return true;
}

void OrvaneModalRequest::settle(OrvanePromise *promise, const QVariant &value, bool decided)
{
    // By address: a promise mid-way through its destruction is already null
    // in its QPointer, so such an opening is found as the first gone one.
    auto it =
        std::find_if(m_open.begin(), m_open.end(), [promise](const Opening &o) { return o.promise.data() == promise; });
    if (it == m_open.end())
        it = std::find_if(m_open.begin(), m_open.end(), [](const Opening &o) { return o.promise.isNull(); });
    if (it == m_open.end())
        return;
    // The promise is destroyed after it settles. Were it still connected, that second call would
    // find no match by address and could take another gone opening instead.
    disconnect(promise, nullptr, this, nullptr);
    // Erased before any signal, so a handler that reads the state or opens the modal again finds
    // this opening gone.
    m_open.erase(it);
    if (m_open.empty())
        emit activeChanged();
    answer(value, decided);
}

void OrvaneModalRequest::answer(const QVariant &value, bool decided)
{
    if (decided)
        decide(value);
    else
        emit dismissed();
    emit closed();
}

// Dialogs

QVariantMap OrvaneDialogRequest::options() const
{
    QVariantMap o;
    o.insert(QStringLiteral("title"), m_title);
    o.insert(QStringLiteral("subtitle"), m_subtitle);
    o.insert(QStringLiteral("message"), m_message);
    o.insert(QStringLiteral("maxWidth"), m_maxWidth);
    o.insert(QStringLiteral("barrierDismissible"), m_barrierDismissible);
    // Content and actions are left out when null, not passed as null objects.
    if (m_content)
        o.insert(QStringLiteral("content"), QVariant::fromValue<QObject *>(m_content.data()));
    if (m_actions)
        o.insert(QStringLiteral("actions"), QVariant::fromValue<QObject *>(m_actions.data()));
    o.insert(QStringLiteral("contentProperties"), contentProperties(m_contentProperties));
    o.insert(QStringLiteral("buttons"), entryList());
    return o;
}

bool OrvaneDialogRequest::open(QQuickItem *context)
{
    return follow(context, modals().showOrvaneDialog(context, options()));
}

void OrvaneDialogRequest::decide(const QVariant &value)
{
    emit decided(value);
    // Only a real bool confirms. A button whose value is the text "delete" gives decided() alone,
    // although toBool() would turn that text into true.
    if (value.metaType() == QMetaType::fromType<bool>() && value.toBool())
        emit confirmed();
}

QVariantMap OrvaneConfirmRequest::options() const
{
    return {{QStringLiteral("title"), m_title},
            {QStringLiteral("message"), m_message},
            {QStringLiteral("confirmLabel"), m_confirmLabel},
            {QStringLiteral("destructive"), m_destructive}};
}

bool OrvaneConfirmRequest::open(QQuickItem *context)
{
    return follow(context, modals().openConfirm(context, options()));
}

void OrvaneConfirmRequest::decide(const QVariant &value)
{
    // Unlike the dialog's rule, any value that converts to true confirms. A decided false still
    // emits decided(false); a dismissal does not come here.
    const bool yes = value.toBool();
    emit decided(yes);
    if (yes)
        emit confirmed();
}

bool OrvanePopconfirmRequest::open(QQuickItem *context)
{
    return follow(context, modals().openPopconfirm(context, {{QStringLiteral("title"), m_title},
                                                             {QStringLiteral("message"), m_message},
                                                             {QStringLiteral("confirmLabel"), m_confirmLabel}}));
}

void OrvanePopconfirmRequest::decide(const QVariant &value)
{
    // The same rule as OrvaneConfirmRequest::decide: decided() comes first, with the answer either
    // way, then confirmed() for a yes.
    const bool yes = value.toBool();
    emit decided(yes);
    if (yes)
        emit confirmed();
}

QVariantMap OrvaneTextInputRequest::options() const
{
    return {{QStringLiteral("title"), m_title},
            {QStringLiteral("hint"), m_hint},
            {QStringLiteral("maxLength"), m_maxLength},
            {QStringLiteral("initialValue"), m_initialValue},
            {QStringLiteral("confirmLabel"), m_confirmLabel},
            {QStringLiteral("allowEmpty"), m_allowEmpty}};
}

bool OrvaneTextInputRequest::open(QQuickItem *context)
{
    return follow(context, modals().showOrvaneTextInputDialog(context, options()));
}

// Sheets and menus

bool OrvaneActionSheetRequest::open(QQuickItem *context)
{
    return follow(context, modals().showOrvaneActionSheet(context, entryList(), m_title, m_message));
}

bool OrvaneAnchoredMenuRequest::open(QQuickItem *context)
{
    // The menu is anchored to the rectangle of `context` itself; openAt() takes any other, such as
    // the spot of a press.
    return openAt(context, modals().windowRect(context));
}

bool OrvaneAnchoredMenuRequest::openAt(QQuickItem *context, const QRectF &anchor)
{
    QVariantMap options{{QStringLiteral("alignRight"), m_alignRight}};
    if (m_header)
        options.insert(QStringLiteral("header"), QVariant::fromValue<QObject *>(m_header.data()));
    if (m_preview)
        options.insert(QStringLiteral("preview"), QVariant::fromValue<QObject *>(m_preview.data()));
    return follow(context, modals().showOrvaneAnchoredMenu(context, entryList(), anchor, options));
}

bool OrvaneBottomSheetRequest::open(QQuickItem *context)
{
    // Direct content wins over the lazy one. Reading component() compiles the file on its first
    // use, so this happens only when the sheet opens and has no direct content.
    QQmlComponent *content = m_content ? m_content.get() : (m_lazyContent ? m_lazyContent->component() : nullptr);
    return follow(context, modals().showOrvaneBottomSheet(context, content, contentProperties(m_contentProperties),
                                                          m_barrierOpacity));
}

bool VurirePickerRequest::open(QQuickItem *context)
{
    return follow(context, modals().showVurirePickerSheet(context, entryList(), m_current));
}

bool OrvanePushRequest::push(QQuickItem *context)
{
    // A modal covers the whole window, as every other modal does: it goes on
    // the outermost navigator, not on a pane's own stack.
    OrvaneNavigator *navigator = m_modal ? OrvaneNavigator::rootOf(context) : OrvaneNavigator::of(context);
    // The lazy page is left uncompiled when there is no navigator to show it.
    QQmlComponent *page = m_page ? m_page.get() : (m_lazyPage && navigator ? m_lazyPage->component() : nullptr);
    if (!navigator || !page) {
        qWarning("no navigator or page for the route %s", qPrintable(m_name));
        // Following a null promise still emits dismissed() and closed() and returns false, so a
        // caller waiting for the end of the push gets one.
        return follow(navigator, nullptr);
    }
    const QVariantMap properties = contentProperties(m_properties);
    return follow(navigator,
                  m_modal ? navigator->showModal(page, properties) : navigator->orvaneRoute(page, m_name, properties));
}

} // namespace orvane
