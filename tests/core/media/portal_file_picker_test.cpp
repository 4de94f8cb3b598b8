// The desktop portal file dialogs and the file manager's ShowItems, against
// fakes of both services on a private D-Bus daemon started for the test.
#include "core/media/media_bridge.h"
#include "core/media/native/file_manager_reveal.h"
#include "core/media/native/native_file_export_channel.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/native/portal_file_picker.h"
#include "core/media/system_file_export.h"
#include "fake_picker_fixture.h"
#include "media_expect_fixture.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// A private bus: only what the test registers lives on it.
class PrivateBus {
public:
    // Starts the daemon on a socket inside dir and reads the address it prints. If it does not
    // start or prints nothing in time, address stays empty, which the tests check before they use
    // the bus.
    explicit PrivateBus(const QString &dir)
    {
        const QString config = QDir(dir).filePath("bus.conf");
        // The policy lets any client own any name, so the fakes can take the well-known names of
        // the real services.
        writeFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                          "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig><type>session</type><listen>unix:dir=" +
                              dir.toUtf8() +
                              "</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // With --nofork the daemon stays this object's child process, so terminate() in the
        // destructor reaches it. The address goes to standard output, where QProcess can read it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted(10000) && waitUntil([&] { return m_daemon.canReadLine(); }, 10000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Qt keeps connections by name, and connecting again under a known name returns the existing
    // one. Without the two disconnects the next test would be given a connection to this stopped
    // daemon.
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("media-test-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("media-test-service"));
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    // Calls with the same name share one connection. The client and the service use different
    // names, so their messages really travel through the daemon.
    QDBusConnection client() const
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("media-test-client"));
    }
    QDBusConnection service() const
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("media-test-service"));
    }

    QString address;

private:
    QProcess m_daemon;
};

// org.freedesktop.portal.FileChooser as the tests need it.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

    // The code sent with the Response signal: 0 for a completed dialog, 1 for a cancelled one and
    // 2 for one that ended in some other way.
    uint response = 0;
    QStringList uris;
    QString lastMethod;
    QString lastTitle;
    QVariantMap lastOptions;
    QString filterSignature;
    QStringList filterGlobs;

public Q_SLOTS:
    // QtDBus fills the trailing QDBusMessage with the incoming call and leaves it out of the
    // exported signature, so callers see three arguments.
    QDBusObjectPath OpenFile(const QString &parent, const QString &title, const QVariantMap &options,
                             const QDBusMessage &message)
    {
        return answer(QStringLiteral("OpenFile"), parent, title, options, message);
    }
    QDBusObjectPath SaveFile(const QString &parent, const QString &title, const QVariantMap &options,
                             const QDBusMessage &message)
    {
        return answer(QStringLiteral("SaveFile"), parent, title, options, message);
    }

private:
    // Records the request, returns a request handle at once and sends the outcome later as a
    // signal on that handle, in the way the real portal splits its answer.
    QDBusObjectPath answer(const QString &method, const QString &, const QString &title, const QVariantMap &options,
                           const QDBusMessage &message)
    {
        lastMethod = method;
        lastTitle = title;
        lastOptions = options;
        const QVariant filters = options.value(QStringLiteral("filters"));
        // currentSignature describes the value at the reading position, so it is taken before
        // beginArray steps inside. A request without filters leaves it empty.
        filterSignature =
            filters.canConvert<QDBusArgument>() ? filters.value<QDBusArgument>().currentSignature() : QString();
        filterGlobs.clear();
        if (filters.canConvert<QDBusArgument>()) {
            // a(sa(us)): named filters of (kind, pattern) rules; kind 0 is a glob.
            const QDBusArgument arg = filters.value<QDBusArgument>();
            arg.beginArray();
            while (!arg.atEnd()) {
                // Each value has to be read in the order of the signature, since the argument is a
                // stream; the filter's name is read to get past it and then dropped.
                QString name;
                arg.beginStructure();
                arg >> name;
                arg.beginArray();
                while (!arg.atEnd()) {
                    uint kind = 0;
                    QString pattern;
                    arg.beginStructure();
                    arg >> kind >> pattern;
                    arg.endStructure();
                    if (kind == 0)
                        filterGlobs.append(pattern);
                }
                arg.endArray();
                arg.endStructure();
            }
            arg.endArray();
        }
        // The caller's unique name becomes a path element: ":1.5" loses its colon and turns into
        // "1_5". With its own token added, a client can work out the path and listen there before
        // the call returns.
        QString sender = message.service();
        sender.remove(0, 1).replace('.', '_');
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + '/' +
                               options.value(QStringLiteral("handle_token")).toString();
        // The dialog "closes" a moment later.
        QTimer::singleShot(20, this, [this, handle] {
            // response and uris are read when the timer fires, not when the call arrives. The
            // timer is bound to this object, so it does not fire once the portal is destroyed.
            QDBusMessage signal = QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            // A response code and a map of results, the two arguments a portal client expects.
            signal << response << QVariantMap{{QStringLiteral("uris"), uris}};
            m_bus.send(signal);
        });
        return QDBusObjectPath(handle);
    }

    QDBusConnection m_bus;
};

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public Q_SLOTS:
    // The second argument, the startup id, is part of the interface and is ignored here.
    void ShowItems(const QStringList &uris, const QString &) { shown += uris; }
};

class PortalTest : public TempHomeTest {
protected:
    // home belongs to the base class, so the folder exists before the bus writes its configuration
    // into it.
    PortalTest() : bus(home.path()) {}

    void startPortal()
    {
        QDBusConnection service = bus.service();
        portal = std::make_unique<FakePortal>(service);
        // The object is registered before the name, so a client that sees the name can already
        // call the file chooser. An ASSERT in this helper leaves just the helper, not the test
        // that called it.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(PortalFilePicker::serviceName()));
    }

    // Members are destroyed in reverse order, so the portal goes before the bus whose connection
    // it sends on.
    PrivateBus bus;
    std::unique_ptr<FakePortal> portal;
    ScopedChannelRegistry channels;
};

TEST_F(PortalTest, WithoutAPortalPickersAndSavingAreUnsupported)
{
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon must be installed";
    auto picker = std::make_shared<PortalFilePicker>(bus.client());
    // Nobody owns the portal's name on this bus, and that alone makes the picker unavailable.
    EXPECT_FALSE(runUntil(picker->available()));
    registerNativeMediaChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .openUrl = {}});
    registerNativeFileExportChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .reveal = {}});
    MediaBridge bridge;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(1))),
              codeAndMessage("UNSUPPORTED", "当前设备不支持选取文件"));
    // Picking a folder is refused with the same code but a message of its own.
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickDirectory("选择目录"))),
              codeAndMessage("UNSUPPORTED", "当前设备不支持选取文件夹"));
    EXPECT_FALSE(runUntil(bridge.capabilities()).files);
    EXPECT_EQ(runUntil(SystemFileExport::saveBytes("x", "x.ndjson")).status, SystemExportStatus::unsupported);
}

TEST_F(PortalTest, OpenFileDialogThroughThePortal)
{
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon must be installed";
    startPortal();
    const QString a = QDir(home.path()).filePath("图 1.png");
    const QString b = QDir(home.path()).filePath("b.heic");
    writeFile(a, "png");
    writeFile(b, "heic");
    // The third address is not a file URL. The portal offers three entries, and two have to come
    // out.
    portal->uris = {QUrl::fromLocalFile(a).toString(), QUrl::fromLocalFile(b).toString(), "https://not.local/x"};

    auto picker = std::make_shared<PortalFilePicker>(bus.client());
    EXPECT_TRUE(runUntil(picker->available()));
    registerNativeMediaChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .openUrl = {}});
    MediaBridge bridge;

    const QList<PickedMedia> picked = runUntil(bridge.pickImages(false, 9));
    ASSERT_EQ(picked.size(), 2) << "only local files are picked";
    EXPECT_EQ(picked[0].path, a);
    EXPECT_EQ(picked[0].name, "图 1.png");
    EXPECT_EQ(picked[1].path, b);
    EXPECT_EQ(portal->lastMethod, "OpenFile");
    // The limit of 9 turns on multiple selection, and the limit of 1 below turns it off.
    EXPECT_EQ(portal->lastOptions.value("multiple"), true);
    // An array of named filters, each with its own array of kind and pattern pairs. A portal
    // rejects any other layout, so the marshalled type is checked and not just the content.
    EXPECT_EQ(portal->filterSignature, "a(sa(us))");

    runUntil(bridge.pickFiles(1));
    EXPECT_EQ(portal->lastOptions.value("multiple"), false);
    // Without extensions any file may be chosen, so the option is left out instead of being sent
    // empty.
    EXPECT_FALSE(portal->lastOptions.contains("filters"));

    runUntil(bridge.pickFiles(1, {QStringLiteral("md"), QStringLiteral("png")}));
    EXPECT_EQ(portal->filterSignature, "a(sa(us))");
    // Portal globs are case-sensitive, so each extension is sent in lower and upper case;
    // otherwise a file called "A.PNG" would be hidden.
    EXPECT_EQ(portal->filterGlobs, (QStringList{"*.md", "*.MD", "*.png", "*.PNG"}));

    portal->response = 1;
    EXPECT_TRUE(runUntil(bridge.pickFiles(3)).isEmpty()) << "cancelled";
    // Other than a cancel, which gives an empty list, this code has to surface as an error.
    portal->response = 2;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(3))), codeAndMessage("PICKER_FAILED", "选取失败"));
}

TEST_F(PortalTest, FolderDialogThroughThePortal)
{
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon must be installed";
    startPortal();
    const QString folder = QDir(home.path()).filePath("项目 A");
    QDir().mkpath(folder);
    portal->uris = {QUrl::fromLocalFile(folder).toString()};
    auto picker = std::make_shared<PortalFilePicker>(bus.client());
    registerNativeMediaChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .openUrl = {}});
    MediaBridge bridge;

    EXPECT_EQ(runUntil(bridge.pickDirectory("选择本地工作区目录")), std::optional<QString>(folder));
    // The portal has no separate method for folders: it is the open dialog with the directory
    // option set.
    EXPECT_EQ(portal->lastMethod, "OpenFile");
    EXPECT_EQ(portal->lastTitle, "选择本地工作区目录");
    EXPECT_EQ(portal->lastOptions.value("directory"), true);
    EXPECT_EQ(portal->lastOptions.value("multiple"), false);

    portal->response = 1;
    EXPECT_EQ(runUntil(bridge.pickDirectory("选择本地工作区目录")), std::nullopt) << "cancelled";
    // The dialog succeeds here but names nothing local. That counts as a failure, since an empty
    // result would look like a cancel.
    portal->response = 0;
    portal->uris = {"https://not.local/x"};
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickDirectory("选择本地工作区目录"))),
              codeAndMessage("PICKER_FAILED", "选取失败"));
}

TEST_F(PortalTest, SaveDialogThroughThePortal)
{
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon must be installed";
    startPortal();
    const QString target = QDir(home.path()).filePath("out.ndjson");
    // The target does not exist yet. The portal just names it, and the export channel writes the
    // file.
    portal->uris = {QUrl::fromLocalFile(target).toString()};
    auto picker = std::make_shared<PortalFilePicker>(bus.client());
    registerNativeFileExportChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .reveal = {}});

    const SystemExportResult r = runUntil(SystemFileExport::saveBytes("{\"a\":1}\n", "../任务.ndjson"));
    EXPECT_EQ(r.status, SystemExportStatus::saved);
    EXPECT_EQ(r.savedPath, target);
    EXPECT_EQ(readFile(target), "{\"a\":1}\n");
    EXPECT_EQ(portal->lastMethod, "SaveFile");
    // The leading "../" is removed before the name is proposed, so the dialog gets a bare file
    // name.
    EXPECT_EQ(portal->lastOptions.value("current_name"), "任务.ndjson");

    portal->response = 1;
    EXPECT_EQ(runUntil(SystemFileExport::saveBytes("x", "x.ndjson")).status, SystemExportStatus::cancelled);
}

// The client's pickers: the portal while it answers, else the toolkit's own
// dialogs (a fake here, which answers at once).
class PortalThenToolkitTest : public PortalTest {
protected:
    // Done here and not in a constructor because the ASSERT macros need a function returning void,
    // and a fatal failure in SetUp keeps the test body from running.
    void SetUp() override
    {
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon must be installed";
        a = QDir(home.path()).filePath("a.png");
        b = QDir(home.path()).filePath("b.png");
        writeFile(a, "png");
        writeFile(b, "png");
        // The toolkit answers with a, while the test with a working portal lets that answer with
        // b, so the picked path tells which dialog was used.
        toolkit->chosen = {a};
        toolkit->folder = home.path();
        toolkit->savePath = QDir(home.path()).filePath("saved.ndjson");
        registerNativeMediaChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .openUrl = {}});
        registerNativeFileExportChannel(channels.registry,
                                        {.picker = std::shared_ptr<FilePicker>(picker), .reveal = {}});
    }
    // The portal's name on the bus with nothing behind it: no file chooser answers.
    void ownPortalNameOnly() { ASSERT_TRUE(bus.service().registerService(PortalFilePicker::serviceName())); }
    QStringList picked(const QList<PickedMedia> &media)
    {
        QStringList paths;
        for (const PickedMedia &m : media)
            paths.append(m.path);
        return paths;
    }

    QString a, b;
    // The order of these members matters: picker is built from the two above it, and the portal's
    // picker needs the bus of the base class.
    std::shared_ptr<PortalFilePicker> portalPicker = std::make_shared<PortalFilePicker>(bus.client());
    std::shared_ptr<FakePicker> toolkit = std::make_shared<FakePicker>();
    std::shared_ptr<FallbackFilePicker> picker = std::make_shared<FallbackFilePicker>(portalPicker, toolkit);
    MediaBridge bridge;
};

TEST_F(PortalThenToolkitTest, AnAnsweringPortalComesFirstAndItsCancelOrFailureIsTheAnswer)
{
    // No portal on the bus: the toolkit's dialog, and the portal is not written off.
    EXPECT_TRUE(runUntil(bridge.capabilities()).gallery);
    EXPECT_EQ(picked(runUntil(bridge.pickImages(false, 9))), QStringList{a});
    // This count is the baseline for the check at the end that the toolkit was not opened again.
    EXPECT_EQ(toolkit->opens.size(), 1);
    EXPECT_FALSE(picker->preferredGaveUp());

    // The portal appears after a pick has already gone to the toolkit, and the next pick must
    // still try it first.
    startPortal();
    portal->uris = {QUrl::fromLocalFile(b).toString()};
    EXPECT_EQ(picked(runUntil(bridge.pickImages(false, 9))), QStringList{b});
    portal->response = 1;
    // The toolkit still holds a as its choice, so an empty list shows that a cancel does not open
    // a second dialog.
    EXPECT_TRUE(runUntil(bridge.pickFiles(3)).isEmpty()) << "cancelled in the portal's dialog";
    portal->response = 2;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(3))), codeAndMessage("PICKER_FAILED", "选取失败"));
    EXPECT_EQ(toolkit->opens.size(), 1) << "the toolkit was not asked again";
    EXPECT_FALSE(picker->preferredGaveUp());
}

TEST_F(PortalThenToolkitTest, APortalWithoutAFileChooserGivesWayForGood)
{
    // Availability is judged by the name on the bus. The missing file chooser comes to light with
    // the first real call, which fails, and the toolkit takes over within the same pick.
    ownPortalNameOnly();
    EXPECT_TRUE(runUntil(portalPicker->available())) << "the portal looks there";
    EXPECT_EQ(picked(runUntil(bridge.pickImages(false, 9))), QStringList{a});
    EXPECT_TRUE(picker->preferredGaveUp());
    // The request is handed on unchanged: the image filter, and multiple selection because of the
    // limit of 9.
    EXPECT_EQ(toolkit->opens, (QList<QPair<FilePicker::Filter, bool>>{{FilePicker::Filter::images, true}}));

    // Not asked again, even once a file chooser is there; folders and saving go the same way.
    portal = std::make_unique<FakePortal>(bus.service());
    // From here the portal could answer, so the checks below show that it is passed over and not
    // that it is broken.
    ASSERT_TRUE(bus.service().registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                             QDBusConnection::ExportAllSlots));
    EXPECT_EQ(runUntil(bridge.pickDirectory("选择本地工作区目录")), std::optional<QString>(home.path()));
    const SystemExportResult saved = runUntil(SystemFileExport::saveBytes("{}\n", "任务.ndjson"));
    EXPECT_EQ(saved.status, SystemExportStatus::saved);
    EXPECT_EQ(saved.savedPath, *toolkit->savePath);
    // The fake records each call it gets, so an empty method name means that it was never asked.
    EXPECT_TRUE(portal->lastMethod.isEmpty());
    EXPECT_EQ(toolkit->folderTitles, QStringList{"选择本地工作区目录"});
}

TEST_F(PortalThenToolkitTest, WithNeitherDialogPickingIsUnsupported)
{
    // The portal is absent too, so neither side can open a dialog.
    toolkit->isAvailable = false;
    EXPECT_FALSE(runUntil(bridge.capabilities()).files);
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(1))),
              codeAndMessage("UNSUPPORTED", "当前设备不支持选取文件"));

    // A portal that does not answer either: the same, and the export falls back to its folder.
    ownPortalNameOnly();
    // The portal's name makes picking look possible, its call then fails, and the toolkit is
    // unavailable. The caller gets the plain unsupported error and not the portal's failure.
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(1))),
              codeAndMessage("UNSUPPORTED", "当前设备不支持选取文件"));
    // The name is still on the bus, but after the failed call the portal no longer counts as a way
    // to pick files.
    EXPECT_FALSE(runUntil(bridge.capabilities()).files);
    EXPECT_EQ(runUntil(SystemFileExport::saveBytes("x", "x.ndjson")).status, SystemExportStatus::unsupported);
    EXPECT_TRUE(toolkit->opens.isEmpty());
}

TEST_F(PortalTest, RevealGoesToTheFileManager)
{
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon must be installed";
    // The file is not created: this function passes the path to the file manager without needing
    // the file to exist.
    const QString f = QDir(home.path()).filePath("收到的 文件.txt");
    EXPECT_FALSE(runUntil(revealInFileManager(bus.client(), f))) << "no file manager on the bus";

    QDBusConnection service = bus.service();
    FakeFileManager manager;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));
    EXPECT_TRUE(runUntil(revealInFileManager(bus.client(), f)));
    // The address arrives fully percent-encoded, with the space as %20 and the Chinese characters
    // as their UTF-8 bytes.
    EXPECT_EQ(manager.shown, QStringList{QUrl::fromLocalFile(f).toString(QUrl::FullyEncoded)});
}

} // namespace

#include "portal_file_picker_test.moc"
