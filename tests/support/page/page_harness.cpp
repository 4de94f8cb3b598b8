#include "support/page/page_harness.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/local_notifications/local_notification_providers.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/networking_providers.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "features/attachments/application/attachment_services.h"
#include "shared/design/app_theme.h"
#include "shared/design/motion/running_objects.h"
#include "shared/widgets/widget_providers.h"
#include "support/run_until.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QSGRendererInterface>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

namespace orvane::test {

PageHarness::PageHarness(QSize windowSize)
{
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    registerNativeHttpChannel(m_channels.registry);
    m_service.start();
    m_container = std::make_unique<ProviderContainer>();
    m_container->override(appConfigProvider, std::make_shared<AppConfig>(AppConfig::parse(m_service.baseUrl())));
    // The desktop's notifications stay in memory: no page test reaches the session bus.
    m_localNotifications = std::make_shared<FakeLocalNotificationService>();
    m_container->override(localNotificationServiceProvider,
                          std::shared_ptr<LocalNotificationService>(m_localNotifications));
    // The attachment pieces every page can show (thumbnails, the opener, the draft field).
    attachments::registerAttachmentProviders(m_container->registry());
    // The kit's own: the offline banner every banner host holds while offline.
    registerWidgetProviders(m_container->registry());
    ActionFeedback::setErrorSink(
        [this](const std::exception_ptr &error) { errorToasts << ActionFeedback::userMessage(error); });

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_container->exposeTo(*m_engine);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(windowSize);
    setDark(false);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("page harness: the window was not exposed");
}

PageHarness::~PageHarness()
{
    // Pictures and textures of the page go with deferred deletes: let them
    // run while the window and the engine still exist.
    m_page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_window && m_window->isExposed())
        m_window->grabWindow(); // one more sync, which frees the page's nodes and textures
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_engine.reset();
    m_container.reset();
    ActionFeedback::setErrorSink({});
    AppTheme::appliedTokens().set(std::nullopt);
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
}

bool PageHarness::signIn(const QString &email, const QString &password, const QString &name)
{
    if (!m_service.accounts().findByEmail(email))
        m_service.accounts().createAccount(email, password, name);
    auto manager = m_container->read(sessionManagerProvider);
    m_container->read(authControllerProvider); // follows the manager from now on
    try {
        runUntil(manager->login(email, password));
    } catch (...) {
        return false;
    }
    return waitUntil([this] { return m_container->read(sessionUserIdProvider)->has_value(); });
}

FakeAccount *PageHarness::signInWithDemo()
{
    if (!signIn())
        return nullptr;
    FakeAccount *me = m_service.accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (me)
        m_service.store().seedDemo(*me);
    return me;
}

QString PageHarness::firstSpaceId(const FakeAccount &account)
{
    return m_service.store().spacesOf(account.id).first()->id;
}

QQuickItem *PageHarness::load(const QString &uri, const QString &type, const QVariantMap &properties)
{
    m_page.reset();
    QQmlComponent component(m_engine.get());
    component.setData(QStringLiteral("import %1\n%2 {}\n").arg(uri, type).toUtf8(),
                      QUrl(QStringLiteral("qrc:/page-harness/%1.qml").arg(type)));
    return adopt(component, properties);
}

QQuickItem *PageHarness::loadUrl(const QUrl &url, const QVariantMap &properties)
{
    m_page.reset();
    QQmlComponent component(m_engine.get(), url);
    return adopt(component, properties);
}

QQuickItem *PageHarness::adopt(QQmlComponent &component, const QVariantMap &properties)
{
    if (!component.isReady()) {
        m_loadErrors = component.errorString();
        return nullptr;
    }
    QObject *object = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        m_loadErrors = component.errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    m_page.reset(item);
    item->setParentItem(m_window->contentItem());
    item->setSize(m_window->size());
    item->forceActiveFocus();
    QCoreApplication::processEvents();
    return item;
}

void PageHarness::resize(QSize size)
{
    m_window->resize(size);
    if (m_page)
        m_page->setSize(size);
    QCoreApplication::processEvents();
}

void PageHarness::serveAsTheClient()
{
    if (!m_clientChannels)
        m_clientChannels = registerNativeChannels(m_channels.registry);
    m_clientLook = true;
}

void PageHarness::setDark(bool dark)
{
    if (m_clientLook)
        AppTheme::apply(dark ? AppTheme::dark(AccentPreset::royal) : AppTheme::light(AccentPreset::royal));
    AppTheme::appliedTokens().set(
        AppV2Tokens(AppV2Palette::of(dark ? Brightness::dark : Brightness::light, AccentPreset::royal)));
    m_window->setColor(AppTheme::appliedTokens().value()->palette().background);
    QCoreApplication::processEvents();
}

namespace {

// Items a Repeater or an Instantiator made (a list's rows) are children of
// the page in the item tree only.
QQuickItem *findInItems(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findInItems(child, name))
            return found;
    return nullptr;
}

} // namespace

QQuickItem *PageHarness::find(const QString &objectName) const
{
    if (!m_page)
        return nullptr;
    if (auto *found = m_page->findChild<QQuickItem *>(objectName))
        return found;
    return findInItems(m_page.get(), objectName);
}

namespace {

QQuickItem *findVisibleIn(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findVisibleIn(child, name))
            return found;
    return nullptr;
}

} // namespace

QQuickItem *PageHarness::findOnScreen(const QString &objectName) const
{
    return findVisibleIn(m_window->contentItem(), objectName);
}

bool PageHarness::waitOnScreen(const QString &objectName, int timeoutMs)
{
    return waitUntil(
        [&] {
            grab();
            return findOnScreen(objectName) != nullptr;
        },
        timeoutMs);
}

QQuickItem *PageHarness::shown(const QString &objectName) const
{
    if (!m_page)
        return nullptr;
    for (QQuickItem *item : m_page->findChildren<QQuickItem *>(objectName)) {
        if (item->window() && item->isVisible())
            return item;
    }
    // A host page's body is its child in the item tree only.
    QQuickItem *visible = findVisibleIn(m_page.get(), objectName);
    return visible && visible->window() ? visible : nullptr;
}

bool PageHarness::waitFor(QObject *object, const char *property, const QVariant &value, int timeoutMs)
{
    return waitUntil([&] { return object && object->property(property) == value; }, timeoutMs);
}

bool PageHarness::waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    return test::waitUntil(predicate, timeoutMs);
}

// As a person scrolls to a control before tapping it: every flickable above
// the item moves (vertically) so that the item's centre is inside it.
void PageHarness::scrollIntoView(QQuickItem *item)
{
    // Layout still settling (a late answer growing a section) can move the
    // item after one pass, so look again until nothing moves.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        if (m_window)
            m_window->contentItem()->polish();
        bool moved = false;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            const qreal height = p->height();
            const qreal contentHeight = p->property("contentHeight").toReal();
            const qreal contentY = p->property("contentY").toReal();
            const qreal centre = item->mapToItem(p, QPointF(0, item->height() / 2)).y();
            if (centre >= 0 && centre <= height)
                continue;
            const qreal target = std::clamp(contentY + centre - height / 2, 0.0, std::max(0.0, contentHeight - height));
            if (!qFuzzyCompare(target + 1, contentY + 1)) {
                p->setProperty("contentY", target);
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

void PageHarness::click(QQuickItem *item)
{
    if (!item)
        return;
    scrollIntoView(item);
    // As a person does: the item is clicked where it rests. A frame is drawn
    // first, so the layout of this turn is done (a section that an answer
    // just showed has been placed, not left over the item); what is still
    // moving (a sheet sliding up, a menu opening) is clicked once two frames
    // find it in the same place, inside the window.
    const auto rectOf = [item] { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const QRectF window(QPointF(0, 0), QSizeF(m_window->size()));
    QElapsedTimer waited;
    waited.start();
    QRectF last;
    for (;;) {
        grab();
        const QRectF now = rectOf();
        if ((now == last && window.contains(now.center())) || waited.elapsed() > 2000)
            break;
        last = now;
        QTest::qWait(8);
    }
    const QPointF centre = rectOf().center();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
}

void PageHarness::typeText(QQuickItem *item, const QString &text)
{
    if (!item)
        return;
    item->forceActiveFocus();
    // One key event carrying the whole text, as an input method commits it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(m_window.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(m_window.get(), &release);
    QCoreApplication::processEvents();
}

void PageHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    QCoreApplication::processEvents();
}

void PageHarness::wheel(QQuickItem *over, QPoint angleDelta, QPoint pixelDelta, ulong timestampMs)
{
    if (!over)
        return;
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    QWheelEvent event(at, m_window->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    event.setTimestamp(timestampMs);
    QCoreApplication::sendEvent(m_window.get(), &event);
    QCoreApplication::processEvents();
}

QImage PageHarness::grab()
{
    QCoreApplication::processEvents();
    return m_window->grabWindow();
}

QStringList PageHarness::runningObjects() const
{
    return orvane::runningObjects(m_window->contentItem());
}

} // namespace orvane::test
