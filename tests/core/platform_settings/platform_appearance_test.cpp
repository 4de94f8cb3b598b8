/*
 * Checks how brightness and reduced motion are derived from an override, the desktop's settings
 * portal and the defaults, in that order. The portal tests run a fake portal on a private D-Bus
 * daemon, with separate connections for portal and client, so reads and change signals make the
 * real trip over a bus. Since answers arrive later, these tests set up the portal, follow it, and
 * then turn the event loop until the expected value shows. Smaller tests cover haptics without a
 * device and the unwrapping of nested D-Bus variants.
 */
#include "core/platform_settings/desktop_portal_settings.h"
#include "core/platform_settings/platform_appearance.h"
#include "core/platform_settings/platform_haptics.h"

#include "support/private_bus_config.h"
#include "support/run_until.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace orvane {
namespace {

using B = PlatformBrightness;

TEST(PlatformAppearanceOverrides, OverrideWinsAndClearingFallsBackToTheDesktop)
{
    PlatformAppearance appearance; // follows nothing: only what it is told
    QList<B> seen;
    appearance.brightness().subscribe([&](const B &b) { seen << b; });
    EXPECT_EQ(appearance.brightness().value(), B::light);
    EXPECT_FALSE(appearance.disableAnimations().value());

    appearance.setDesktopBrightness(B::dark);
    appearance.overrideBrightness(B::light);
    // The subscriber hears the effective value only. Dark, the overriding light, and dark again
    // after the override is cleared make the three entries in seen.
    appearance.setDesktopBrightness(B::light); // hidden by the override: no news
    appearance.setDesktopBrightness(B::dark);
    appearance.overrideBrightness(std::nullopt);
    EXPECT_EQ(appearance.brightness().value(), B::dark);
    EXPECT_EQ(seen, (QList<B>{B::dark, B::light, B::dark}));

    appearance.setDesktopDisableAnimations(true);
    EXPECT_TRUE(appearance.disableAnimations().value());
    // An override of false is a value of its own and beats the desktop's true; only nullopt gives
    // the decision back to the desktop.
    appearance.overrideDisableAnimations(false);
    EXPECT_FALSE(appearance.disableAnimations().value());
    appearance.overrideDisableAnimations(std::nullopt);
    appearance.setDesktopDisableAnimations(std::nullopt); // the desktop cannot tell: animations stay on
    EXPECT_FALSE(appearance.disableAnimations().value());
}

TEST(PlatformHapticsTest, PlayingWithoutAHapticDeviceDoesNothing)
{
    EXPECT_FALSE(PlatformHaptics::isAvailable());
    // Nothing is asserted about play: the test passes when both calls return without a device.
    PlatformHaptics::play(PlatformHaptics::Kind::selectionClick);
    PlatformHaptics::play(PlatformHaptics::Kind::mediumImpact);
}

TEST(DesktopPortalSettingsUnwrap, PeelsEveryVariantLayer)
{
    const QVariant once = QVariant::fromValue(QDBusVariant(QVariant(1u)));
    const QVariant twice = QVariant::fromValue(QDBusVariant(once));
    EXPECT_EQ(DesktopPortalSettings::unwrap(once), QVariant(1u));
    EXPECT_EQ(DesktopPortalSettings::unwrap(twice), QVariant(1u));
    EXPECT_EQ(DesktopPortalSettings::unwrap(QVariant(true)), QVariant(true));
    // The unwrapping has a depth limit. Twenty layers are past it, and the answer is then an
    // invalid value, not a half-peeled variant.
    QVariant deep = QVariant(2u);
    for (int i = 0; i < 20; ++i)
        deep = QVariant::fromValue(QDBusVariant(deep));
    EXPECT_FALSE(DesktopPortalSettings::unwrap(deep).isValid());
}

// A session bus of our own: a real dbus-daemon that activates nothing, so no
// real portal can answer in place of the fake.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Each early return leaves the address empty, which is how ok() tells that there is no
        // bus.
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        const QString config = orvane::test::writePrivateBusConfig(m_dir.path());
        m_daemon.setProgram(daemon);
        // The bus goes with this process, however the process ends.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // Without forking, the daemon stays the direct child of QProcess, so terminate() reaches
        // it. It prints its address to standard output, from where it is read below.
        m_daemon.setArguments({QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config,
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000))
            return;
        // Also ends when the daemon exits early; the line read is then empty and ok() stays false,
        // without waiting the full 5 seconds.
        test::waitUntil([&] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; }, 5000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps connections by name for the whole process, and the fixture uses the same names
        // for each test. A name not given back would return the connection to a bus that has
        // ended.
        for (const auto &name : m_names)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }
    bool ok() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString &name)
    {
        // Remembered so that the destructor can close the connection.
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// The part of org.freedesktop.portal.Settings the client uses.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QHash<QString, QVariant> values; // "namespace/key" -> value
    bool holdReplies = false;        // keep Read answers until release()
    QList<QDBusMessage> held;
    // Counts each Read on arrival, including those that are held or answered with an error.
    int reads = 0;

    void change(const QString &ns, const QString &key, const QVariant &value)
    {
        // Stored before the signal goes out, so a Read made in response to the signal gets the new
        // value.
        values.insert(ns + '/' + key, value);
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        // The signal carries the value in one variant layer, while the answers to Read carry two;
        // the client has to cope with both.
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    // Answers held Reads with the values they would have had when asked.
    void release(const QHash<QString, QVariant> &answers)
    {
        for (const auto &call : held) {
            const QString id = call.arguments().at(0).toString() + '/' + call.arguments().at(1).toString();
            // Two layers, the same shape as a direct answer from Read.
            m_bus.send(call.createReply(
                QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(answers.value(id)))))));
        }
        held.clear();
    }

public slots:
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        ++reads;
        if (holdReplies) {
            // Tells Qt not to send the return value, so the empty variant below never reaches the
            // client. The stored message is what release() answers later.
            setDelayedReply(true);
            held << message();
            return {};
        }
        const QString id = ns + '/' + key;
        if (!values.contains(id)) {
            // The error is the reply here; the returned value is not sent after it.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // As the real portal does: the value wrapped once more than declared.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(values.value(id))));
    }

private:
    QDBusConnection m_bus;
};

// Starts a bus of its own for each test and connects both sides, but leaves the portal
// unpublished. Members are destroyed in reverse order, so the portal and the connection handles go
// before the bus.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests may use the pointers
        // without checking them.
        if (!bus.ok())
            GTEST_SKIP() << "dbus-daemon is not available: no private session bus for the fake portal";
        portalBus = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("fake-portal")));
        clientBus = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("client")));
        ASSERT_TRUE(portalBus->isConnected());
        ASSERT_TRUE(clientBus->isConnected());
        portal = std::make_unique<FakePortal>(*portalBus);
    }
    // Kept apart from SetUp so that a test can first fill in values, hold replies, or look at a
    // bus without a portal.
    void publishPortal()
    {
        // The object is registered before the service name, so a client that sees the name finds
        // the object ready to answer.
        ASSERT_TRUE(portalBus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    PrivateBus bus;
    std::unique_ptr<QDBusConnection> portalBus;
    std::unique_ptr<QDBusConnection> clientBus;
    std::unique_ptr<FakePortal> portal;
};

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");

TEST_F(PortalTest, ReadsAndFollowsColourSchemeAndAnimations)
{
    portal->values.insert(kAppearance + "/color-scheme", QVariant(1u));
    // The setting says that animations are enabled while the appearance says that they are
    // disabled, so false here must come out as true below.
    portal->values.insert(kGnome + "/enable-animations", QVariant(false));
    publishPortal();

    PlatformAppearance appearance;
    appearance.followPortal(*clientBus);
    // The first reads are asynchronous; before both have been answered, the getters would still
    // give the defaults.
    ASSERT_TRUE(
        test::waitUntil([&] { return appearance.desktopBrightness() && appearance.desktopDisableAnimations(); }));
    EXPECT_EQ(appearance.brightness().value(), B::dark);
    EXPECT_TRUE(appearance.disableAnimations().value());

    portal->change(kAppearance, QStringLiteral("color-scheme"), QVariant(2u));
    ASSERT_TRUE(test::waitUntil([&] { return appearance.brightness().value() == B::light; }));
    portal->change(kGnome, QStringLiteral("enable-animations"), QVariant(true));
    ASSERT_TRUE(test::waitUntil([&] { return !appearance.disableAnimations().value(); }));

    // "No preference" is light; a value of the wrong type tells nothing.
    portal->change(kAppearance, QStringLiteral("color-scheme"), QVariant(1u));
    // Goes to dark first: from light, the wait after the 0 below would be met before that signal
    // had arrived.
    ASSERT_TRUE(test::waitUntil([&] { return appearance.brightness().value() == B::dark; }));
    portal->change(kAppearance, QStringLiteral("color-scheme"), QVariant(0u));
    ASSERT_TRUE(test::waitUntil([&] { return appearance.brightness().value() == B::light; }));
    portal->change(kAppearance, QStringLiteral("color-scheme"), QVariant(QStringLiteral("prefer-dark")));
    // A string in place of a number clears the desktop's value, and the brightness falls back to
    // its default, light, instead of keeping the last good value.
    ASSERT_TRUE(test::waitUntil([&] { return !appearance.desktopBrightness().has_value(); }));
    EXPECT_EQ(appearance.brightness().value(), B::light);

    // An override holds against the desktop's changes.
    appearance.overrideBrightness(B::light);
    portal->change(kAppearance, QStringLiteral("color-scheme"), QVariant(1u));
    // Waits on the desktop's own value, because the overridden brightness does not move and could
    // not show that the signal arrived.
    ASSERT_TRUE(test::waitUntil([&] { return appearance.desktopBrightness() == B::dark; }));
    EXPECT_EQ(appearance.brightness().value(), B::light);
}

TEST_F(PortalTest, AChangeWhileTheFirstReadIsOnItsWayWins)
{
    portal->holdReplies = true;
    publishPortal();

    PlatformAppearance appearance;
    appearance.followPortal(*clientBus);
    // Both first reads, one for each followed key, must be on their way before the change, or
    // there would be no late answer to ignore.
    ASSERT_TRUE(test::waitUntil([&] { return portal->held.size() == 2; }));
    portal->change(kAppearance, QStringLiteral("color-scheme"), QVariant(1u));
    ASSERT_TRUE(test::waitUntil([&] { return appearance.brightness().value() == B::dark; }));
    // The read was answered before the change: its light must not undo it.
    portal->release({{kAppearance + "/color-scheme", QVariant(2u)}, {kGnome + "/enable-animations", QVariant(false)}});
    // The ignored colour answer leaves nothing to wait for, so the animation answer from the same
    // release is awaited. It also shows that only the key that changed drops its late read.
    ASSERT_TRUE(test::waitUntil([&] { return appearance.desktopDisableAnimations().has_value(); }));
    EXPECT_EQ(appearance.brightness().value(), B::dark);
    EXPECT_TRUE(appearance.disableAnimations().value());
}

TEST_F(PortalTest, NoPortalOrNoKeyLeavesTheDefaults)
{
    DesktopPortalSettings settings(*clientBus);
    std::optional<QVariant> answer;
    // A watcher is called even when nobody can answer. The invalid value means "unknown", which
    // differs from not having been called yet.
    settings.watch({kAppearance, QStringLiteral("color-scheme")}, [&](const QVariant &v) { answer = v; });
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->isValid()); // nobody owns the portal's name

    publishPortal(); // a portal without the GNOME key
    portal->values.insert(kAppearance + "/color-scheme", QVariant(1u));
    PlatformAppearance appearance;
    appearance.followPortal(*clientBus);
    // One read for the colour and one for the missing animation key; the second is answered with
    // an error.
    ASSERT_TRUE(test::waitUntil([&] { return portal->reads == 2 && appearance.desktopBrightness().has_value(); }));
    // The error answer changes nothing that could be waited for, so the loop gets a little time to
    // deliver it before the checks.
    test::runFor(50);
    EXPECT_FALSE(appearance.desktopDisableAnimations().has_value());
    EXPECT_FALSE(appearance.disableAnimations().value());
    EXPECT_EQ(appearance.brightness().value(), B::dark);
}

TEST_F(PortalTest, SignalsFromAnotherSenderAreIgnored)
{
    portal->values.insert(kAppearance + "/color-scheme", QVariant(2u));
    publishPortal();
    PlatformAppearance appearance;
    appearance.followPortal(*clientBus);
    // The first read must be done, so that from here on only signals could change the brightness.
    ASSERT_TRUE(test::waitUntil([&] { return appearance.desktopBrightness().has_value(); }));

    // Any peer on the bus can send a signal with the portal's path and
    // interface; only the portal's own count.
    auto other = bus.connect(QStringLiteral("intruder"));
    QDBusMessage forged =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                   QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    forged << kAppearance << QStringLiteral("color-scheme") << QVariant::fromValue(QDBusVariant(QVariant(1u)));
    other.send(forged);
    portal->change(kGnome, QStringLiteral("enable-animations"), QVariant(false)); // a later, genuine signal
    // An ignored signal leaves no trace, so the arrival of the genuine one on the other key marks
    // the moment to look. Had the other sender counted, the brightness would now be dark.
    ASSERT_TRUE(test::waitUntil([&] { return appearance.disableAnimations().value(); }));
    EXPECT_EQ(appearance.brightness().value(), B::light);
}

} // namespace
} // namespace orvane

#include "platform_appearance_test.moc"
