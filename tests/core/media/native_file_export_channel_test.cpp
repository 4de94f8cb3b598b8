/*
 * Drives the in-process file export and app icon channels through the client services that call
 * them, with a fake picker, a recorded reveal callback and a captured icon standing in for the
 * desktop. The export fixture registers its channel in its constructor, so a test just adjusts the
 * picker or the reveal answer and checks what the service returns. The icon tests that go through
 * the channel register it themselves, because they differ in the icon setter they pass.
 */
#include "core/media/app_icon_service.h"
#include "core/media/native/native_app_icon_channel.h"
#include "core/media/native/native_file_export_channel.h"
#include "core/media/system_file_export.h"
#include "fake_picker_fixture.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// A free coroutine with its state passed as arguments: the path is taken by value, so the
// coroutine frame owns it and no lambda capture has to stay alive.
QCoro::Task<bool> recordReveal(QStringList *revealed, bool answer, QString path)
{
    revealed->append(path);
    co_return answer;
}

class NativeFileExportTest : public TempHomeTest {
protected:
    NativeFileExportTest()
    {
        // The default member initialisers below have already run when this body starts, so picker
        // is set here.
        NativeFileExportOptions options;
        options.picker = std::shared_ptr<FilePicker>(picker);
        // revealAnswer is read on each call rather than at registration, so a test can change the
        // answer halfway.
        options.reveal = [this](QString path) { return recordReveal(&revealed, revealAnswer, std::move(path)); };
        registerNativeFileExportChannel(channels.registry, options);
    }

    ScopedChannelRegistry channels;
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    QStringList revealed;
    bool revealAnswer = true;
};

TEST_F(NativeFileExportTest, SavedBytesLandAtTheChosenPath)
{
    const QString target = QDir(home.path()).filePath("导出/audit.ndjson");
    QDir().mkpath(QFileInfo(target).path());
    // The old text is 29 bytes and the new data 20, so a write that did not truncate would leave 9
    // stale bytes behind.
    writeFile(target, "older export that is replaced");
    picker->savePath = target;
    const QByteArray bytes("{\"seq\":1}\n{\"seq\":2}\n");

    const SystemExportResult r = runUntil(SystemFileExport::saveBytes(bytes, "audit.ndjson"));
    EXPECT_EQ(r.status, SystemExportStatus::saved);
    EXPECT_EQ(r.savedPath, target);
    EXPECT_EQ(readFile(target), bytes);
    ASSERT_EQ(picker->saves.size(), 1);
    // The call above names no MIME type; this one is supplied on the way to the picker.
    EXPECT_EQ(picker->saves.first(), qMakePair(QStringLiteral("audit.ndjson"), QStringLiteral("application/x-ndjson")));
}

TEST_F(NativeFileExportTest, TheOfferedNameIsOnlyAName)
{
    // The last path component is kept, control characters are dropped, and "export" stands in when
    // nothing usable remains, as after the slash of "dir/".
    struct Case {
        const char *given;
        const char *offered;
    } cases[] = {{"card.png", "card.png"},
                 {"../../.ssh/authorized_keys", "authorized_keys"},
                 {"a\nb\t.txt", "ab.txt"},
                 {"dir/", "export"},
                 {"..", "export"},
                 {"", "export"},
                 {"任务 导出.ndjson", "任务 导出.ndjson"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(NativeFileExportChannel::suggestedName(QString::fromUtf8(c.given)), QString::fromUtf8(c.offered));
    }
}

TEST_F(NativeFileExportTest, CancelUnavailableAndWriteFailures)
{
    // An empty savePath is the fake's way of cancelling. The settings below pile up, so each later
    // step also shows which check comes first.
    picker->savePath.reset();
    EXPECT_EQ(runUntil(SystemFileExport::saveBytes("x", "x.png", "image/png")).status, SystemExportStatus::cancelled);

    picker->savePath = QDir(home.path()).filePath("no/such/folder/x.png");
    SystemExportResult r = runUntil(SystemFileExport::saveBytes("x", "x.png", "image/png"));
    EXPECT_EQ(r.status, SystemExportStatus::failed);
    EXPECT_EQ(r.message, "系统保存失败（WRITE_FAILED）。");

    // savePath still points into the missing folder, yet the picker's failure is reported because
    // no write is reached.
    picker->fail = true;
    r = runUntil(SystemFileExport::saveBytes("x", "x.png", "image/png"));
    EXPECT_EQ(r.status, SystemExportStatus::failed);
    EXPECT_EQ(r.message, "系统保存失败（PICKER_FAILED）。");

    // fail is still set; availability is asked before the dialog, so unsupported wins.
    picker->isAvailable = false;
    r = runUntil(SystemFileExport::saveBytes("x", "x.png", "image/png"));
    EXPECT_EQ(r.status, SystemExportStatus::unsupported);
    EXPECT_EQ(r.message, "当前平台暂未接入系统保存面板。");
}

TEST_F(NativeFileExportTest, RevealOnlyExistingFiles)
{
    const QString f = QDir(home.path()).filePath("received/photo.jpg");
    writeFile(f, "jpeg");
    EXPECT_TRUE(runUntil(SystemFileExport::revealInFinder(f)));
    EXPECT_EQ(revealed, QStringList{f});
    // The callback is still reached and its refusal is passed back, which makes this the second
    // recorded path.
    revealAnswer = false;
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder(f)));
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder(QDir(home.path()).filePath("missing.jpg"))));
    EXPECT_FALSE(runUntil(SystemFileExport::revealInFinder("received/photo.jpg")));
    EXPECT_EQ(revealed.size(), 2) << "missing and relative paths never reach the file manager";
}

// The sync state is static, so it is reset before each test against earlier ones and after it for
// later ones.
class NativeAppIconTest : public ::testing::Test {
protected:
    NativeAppIconTest() { AppIconService::resetSyncState(); }
    ~NativeAppIconTest() override { AppIconService::resetSyncState(); }
    ScopedChannelRegistry channels;
};

TEST_F(NativeAppIconTest, TheWindowIconFollowsTheLook)
{
    QList<QIcon> shown;
    registerNativeAppIconChannel(channels.registry, {.setIcon = [&](const QIcon &icon) { shown.append(icon); }});

    IconApplyResult r = runUntil(AppIconService::applyIcon(AccentPreset::coral, Brightness::dark));
    EXPECT_EQ(r.iconKey, "AppIcon_coral_dark");
    EXPECT_EQ(r.status, "applied");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.last().isNull());
    EXPECT_EQ(runUntil(AppIconService::getStatus()).currentIcon, "AppIcon_coral_dark");

    // Repeating the same look must not call the setter again, hence the count that stays at 1.
    r = runUntil(AppIconService::applyIcon(AccentPreset::coral, Brightness::dark));
    EXPECT_EQ(r.status, "unchanged");
    EXPECT_EQ(shown.size(), 1);

    // Royal with light brightness has the bare key "AppIcon", without an accent or brightness
    // suffix.
    r = runUntil(AppIconService::applyIcon(AccentPreset::royal, Brightness::light));
    EXPECT_EQ(r.status, "applied");
    const AppIconStatus status = runUntil(AppIconService::getStatus());
    EXPECT_FALSE(status.supported) << "no icon for the user to switch: the window icon follows by itself";
    EXPECT_FALSE(status.silentAutoSync);
    EXPECT_EQ(status.currentIcon, "AppIcon");
}

TEST_F(NativeAppIconTest, ByDefaultTheApplicationsWindowIconChanges)
{
    registerNativeAppIconChannel(channels.registry);
    // Another test in the process may have set an icon already, so the key is compared with its
    // earlier value.
    const qint64 before = QGuiApplication::windowIcon().cacheKey();
    runUntil(AppIconService::syncSilentlyIfDesktop(AccentPreset::mint, Brightness::light));
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_NE(QGuiApplication::windowIcon().cacheKey(), before);
}

TEST_F(NativeAppIconTest, DrawnTileIsInTheAccentColour)
{
    // On the 128 pixel tile, (64, 64) lies in the accent mark, (0, 0) outside the tile's shape and
    // (20, 64) on its background. The expected 0xFFF03A2E is the accent with full alpha added.
    const QImage light = NativeAppIconChannel::drawIcon(0xF03A2E, false, 128);
    EXPECT_EQ(light.pixel(64, 64), 0xFFF03A2Eu);
    EXPECT_EQ(qAlpha(light.pixel(0, 0)), 0);
    EXPECT_EQ(light.pixel(20, 64), 0xFFFFFFFFu);
    const QImage dark = NativeAppIconChannel::drawIcon(0xF03A2E, true, 128);
    EXPECT_LT(qGray(dark.pixel(20, 64)), 60);
}

TEST_F(NativeAppIconTest, MalformedRequestsFail)
{
    registerNativeAppIconChannel(channels.registry, {.setIcon = [](const QIcon &) {}});
    // The first map lacks hookHex, the second gives isDark as a string, and the third has a
    // hookHex of 1073741824, far above 0xFFFFFF.
    for (const QVariantMap &args :
         {QVariantMap{{"accentId", "sea"}, {"isDark", true}},
          QVariantMap{{"accentId", "sea"}, {"isDark", "yes"}, {"hookHex", 1}},
          QVariantMap{{"accentId", "sea"}, {"isDark", false}, {"hookHex", qint64(1) << 30}}}) {
        // The registry is called directly, since applyIcon takes an accent and a brightness and
        // could not send such arguments.
        EXPECT_THROW(runUntil(channels.registry.invokeMethod("orvane/app_icon", "setAppIcon", args)),
                     PlatformException);
    }
}

} // namespace
