#pragma once

#include "core/keychain/memory_secret_store.h"
#include "core/local_notifications/fake_local_notification_service.h"
#include "core/providers/provider_container.h"
#include "core/wiring/native_channels.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/temp_home.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace orvane::test {

// A page as the client shows it, for tests and screenshots: a temporary HOME,
// an in-memory keychain, the real native HTTP channel, the fake service on
// loopback, a provider container pointed at it (overridable before first
// use), a QML engine exposed to that container and a window (offscreen,
// software scene graph) holding the page. Failures that page actions report
// through the error toast are recorded in `errorToasts`.
//
//   PageHarness page;
//   registerExampleProviders(page.container().registry());
//   page.signIn();
//   QQuickItem *root = page.load("Orvane.Example", "ExampleNotesPage");
class PageHarness {
public:
    explicit PageHarness(QSize windowSize = QSize(420, 760));
    ~PageHarness();
    PageHarness(const PageHarness &) = delete;
    PageHarness &operator=(const PageHarness &) = delete;

    FakeService &service() { return m_service; }
    // The desktop's notification service the pages schedule on.
    FakeLocalNotificationService &localNotifications() { return *m_localNotifications; }
    ProviderContainer &container() { return *m_container; }
    QQmlEngine &engine() { return *m_engine; }
    QQuickWindow &window() { return *m_window; }
    QQuickItem *page() const { return m_page.get(); }
    // What may still ask the window for frames: every object in it with a true
    // `running` (animations, timers), by its path of class names and object names.
    QStringList runningObjects() const;

    // Creates the account in the fake service (if new), signs in and waits
    // until the signed-in user id is published. Returns false on failure.
    bool signIn(const QString &email = QStringLiteral("page@example.cn"),
                const QString &password = QStringLiteral("pass-word-1"),
                const QString &name = QStringLiteral("测试用户"));

    // Signs in as the page user and seeds the service's demo data for them:
    // their account, or null when signing in failed.
    FakeAccount *signInWithDemo();
    // The first space `account` is a member of in the service.
    QString firstSpaceId(const FakeAccount &account);

    // Loads the QML type `type` of module `uri` as the window's page, sized
    // to the window; replaces the page before. Null (with the errors in
    // `loadErrors`) when it cannot be created.
    QQuickItem *load(const QString &uri, const QString &type, const QVariantMap &properties = {});
    // The same for a QML file of a module's resources ("qrc:/Orvane/Widgets/KitGallery.qml").
    QQuickItem *loadUrl(const QUrl &url, const QVariantMap &properties = {});
    QString loadErrors() const { return m_loadErrors; }
    void resize(QSize size);
    // Light or dark tokens, as applying a theme does.
    void setDark(bool dark);
    // Every platform channel the client serves (the websocket, media, file
    // export, …) instead of HTTP alone, and the client's palette and default
    // font with the theme: a page then draws exactly as in the client's window.
    void serveAsTheClient();

    // The first item below the page with this objectName.
    QQuickItem *find(const QString &objectName) const;
    // The item below the page with this objectName that is on screen now, in
    // a window and visible (a view that was replaced may linger until deleted).
    QQuickItem *shown(const QString &objectName) const;
    // The item with this objectName in the window's item tree, looking only
    // into visible items: it finds delegates and sheet contents too, which a
    // view or a popup does not parent as objects below the page.
    QQuickItem *findOnScreen(const QString &objectName) const;
    // Runs the event loop, painting a frame each turn, until findOnScreen finds it.
    bool waitOnScreen(const QString &objectName, int timeoutMs = 5000);
    // Runs the event loop until obj's property equals value (real time).
    bool waitFor(QObject *object, const char *property, const QVariant &value, int timeoutMs = 5000);
    bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = 5000);

    // Input as a person gives it. A click lands where the item rests: after
    // this turn's layout, once the item no longer moves.
    void click(QQuickItem *item);
    // Scrolls the flickables above the item until its centre shows.
    void scrollIntoView(QQuickItem *item);
    void typeText(QQuickItem *item, const QString &text);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // One wheel event over the item's centre, as the window system delivers
    // it: a mouse wheel's notch is an angle of (0, 120) without pixels; a
    // touchpad gives pixels too. `timestampMs` is the event's own time.
    void wheel(QQuickItem *over, QPoint angleDelta, QPoint pixelDelta, ulong timestampMs);

    // The window's pixels.
    QImage grab();

    QStringList errorToasts;

private:
    QQuickItem *adopt(QQmlComponent &component, const QVariantMap &properties);

    TempHome m_home;
    ScopedMemorySecretStore m_secrets;
    ScopedChannelRegistry m_channels;
    std::unique_ptr<NativeChannels> m_clientChannels;
    bool m_clientLook = false;
    FakeService m_service;
    std::shared_ptr<FakeLocalNotificationService> m_localNotifications;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_page;
    QString m_loadErrors;
};

} // namespace orvane::test
