// The update check: the release reader and the prompt's rules, then the
// manual and automatic checks against the fake service with a fake native
// media side (which reports the app and records what it is asked to open).
#include "core/json/json_document.h"
#include "core/storage/ui_prefs.h"
#include "features/app_update/api/app_update_controller.h"
#include "features/live_feature_fixture.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_small_features.h"

#include <gtest/gtest.h>

namespace orvane::test {

using appupdate::AppReleaseInfo;
using appupdate::AppUpdateController;

namespace {

// The document lives only inside this function, so the returned release must hold its own copies
// of the strings and not views into the JSON.
AppReleaseInfo read(std::string_view json)
{
    const JsonDocument doc = JsonDocument::parse(json);
    return AppReleaseInfo::fromJson(jsonMap(doc.root(), "appRelease"));
}

} // namespace

TEST(AppReleaseInfo, ReadsWhatTheServiceSaysAndNamesTheFirstWrongField)
{
    // 52428800 bytes divided by 1048576 is 50.0, the size shown in the prompt. A null checksum or
    // store address counts as not given and is no error.
    const AppReleaseInfo full = read(R"({"latest":{"version":"2.5.0","build":320,"notes":"  修复若干问题  "},
        "updateAvailable":true,"mandatory":false,"download":{"url":"https://dl.orvane.test/a.dmg","sha256":null,
        "byteSize":52428800},"storeUrl":null})");
    EXPECT_EQ(full.latestVersion, u"2.5.0");
    EXPECT_EQ(full.latestBuild, 320);
    EXPECT_EQ(appupdate::updatePromptTitle(full), u"发现新版本 2.5.0");
    EXPECT_EQ(appupdate::updatePromptSubtitle(full, QStringLiteral("2.4.0（311）")), u"当前版本 2.4.0（311）");
    EXPECT_EQ(appupdate::updateSizeLine(full), u"安装包 50.0 MB");

    // A nested value of the wrong shape, here a string for latest and an array for download, is
    // read as absent. The title then ends without a version, the size line is empty, and a
    // mandatory release replaces the current version in the subtitle with the notice that support
    // has ended.
    const AppReleaseInfo bare = read(R"({"latest":"x","updateAvailable":true,"mandatory":true,"download":[1]})");
    EXPECT_FALSE(bare.latestVersion);
    EXPECT_EQ(appupdate::updatePromptTitle(bare), u"发现新版本 ");
    EXPECT_EQ(appupdate::updatePromptSubtitle(bare, {}), u"当前版本已停止支持，请更新后继续使用");
    EXPECT_TRUE(appupdate::updateSizeLine(bare).isEmpty());

    // A broken answer and the path of the field that the failure text must name.
    struct Bad {
        const char *json;
        const char *path;
    };
    // The leniency ends once latest or download is an object: its fields are then checked, and a
    // missing version or a build given as a string is an error. The top-level flag must be a real
    // boolean, so "yes" is refused.
    const std::vector<Bad> bad{
        {R"({"latest":{"build":1},"updateAvailable":true,"mandatory":false})", "latest.version"},
        {R"({"latest":{"version":"1","build":"1"},"updateAvailable":true,"mandatory":false})", "latest.build"},
        {R"({"updateAvailable":"yes","mandatory":false})", "updateAvailable"},
        {R"({"updateAvailable":true,"mandatory":false,"download":{"url":"https://x","sha256":5}})", "download.sha256"},
    };
    for (const Bad &b : bad)
        EXPECT_TRUE(readFailure(b.json, &AppReleaseInfo::fromJson).contains(QString::fromUtf8(b.path))) << b.json;
}

TEST(AppReleaseInfo, SnoozeAddressFallbackAndTheHttpsRule)
{
    // This release has a store address but no download block, which makes the store address the
    // one to fall back on.
    const AppReleaseInfo r = read(R"({"latest":{"version":"2","build":9},"updateAvailable":true,"mandatory":false,
        "storeUrl":"https://store.orvane.test/app"})");
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // The arguments are the release, the build that was put off, the end of the snooze and the
    // present time. It holds only for the same build and strictly before its end, so an end equal
    // to now no longer counts.
    EXPECT_TRUE(appupdate::isSnoozed(r, 9, now.addSecs(60), now));
    EXPECT_FALSE(appupdate::isSnoozed(r, 8, now.addSecs(60), now)) << "a newer build is not put off";
    EXPECT_FALSE(appupdate::isSnoozed(r, 9, now, now)) << "the snooze has ended";
    EXPECT_EQ(appupdate::downloadAddress(r, QStringLiteral("https://site")), u"https://store.orvane.test/app");
    // With neither a download nor a store address in the release, the caller's own site address is
    // used.
    EXPECT_EQ(appupdate::downloadAddress(read(R"({"updateAvailable":true,"mandatory":false})"),
                                         QStringLiteral("https://site")),
              u"https://site");

    struct Case {
        const char *address;
        bool allowed;
        const char *host;
    };
    // Only https with a host passes. Plain http, a local file, https without a host and a missing
    // address are all refused, and a refusal reports an empty host.
    const std::vector<Case> cases{
        {"https://dl.orvane.test/a.dmg", true, "dl.orvane.test"},
        {"http://dl.orvane.test/a.dmg", false, ""},
        {"file:///tmp/a.dmg", false, ""},
        {"https:///nohost", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        const auto t = appupdate::checkDownloadAddress(QString::fromUtf8(c.address));
        EXPECT_EQ(t.allowed, c.allowed) << c.address;
        EXPECT_EQ(t.host, QString::fromUtf8(c.host)) << c.address;
        // The error text is empty exactly when the address is allowed, so a refusal comes with a
        // reason to show.
        EXPECT_EQ(t.error.isEmpty(), c.allowed) << c.address;
    }
    EXPECT_EQ(appupdate::checkDownloadAddress({}).error, u"暂未提供下载地址，请联系管理员。");
}

class AppUpdateTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override { appupdate::registerAppUpdateProviders(registry); }

    void SetUp() override
    {
        // The base fixture comes first. The channel handlers are then registered before the
        // controller is opened, so that anything it asks while opening finds an answer.
        LiveFeatureTest::SetUp();
        // The lambda reads build at each call, so a test can change the installed build between
        // two checks. The number crosses the channel as a double.
        media.on(QStringLiteral("appInfo"), [this](const QVariantMap &) -> QVariant {
            return QVariantMap{{QStringLiteral("version"), QStringLiteral("2.4.0")},
                               {QStringLiteral("build"), double(build)},
                               {QStringLiteral("platform"), QStringLiteral("macos")}};
        });
        // Only records the address; nothing is really opened. An empty list therefore proves that
        // no address got past the controller.
        media.on(QStringLiteral("openUrl"), [this](const QVariantMap &args) -> QVariant {
            opened.append(args.value(QStringLiteral("url")).toString());
            return {};
        });
        controller = open(appupdate::appUpdateProvider);
        QObject::connect(controller, &AppUpdateController::promptRequested, controller, [this] { ++prompts; });
        QObject::connect(controller, &AppUpdateController::infoRequested, controller,
                         [this](const QString &title, const QString &) { infos.append(title); });
    }
    // Alternates between letting pending work run and advancing the test clock, because a finished
    // reply can start a timer and a timer can start another request. Thirty rounds bound the wait
    // without naming a condition.
    void drain()
    {
        for (int i = 0; i < 30; ++i) {
            settle(10);
            clock.advance(1);
        }
    }

    // Stands for the native side that reports the app and opens addresses.
    FakeMethodChannel media{channels.registry, QStringLiteral("orvane/media")};
    int build = 311;
    AppUpdateController *controller = nullptr;
    int prompts = 0;
    QStringList infos;
    QStringList opened;
};

TEST_F(AppUpdateTest, ManualChecksAnswerWithADialogOrThePrompt)
{
    // No release has been set on the service yet, so the check cannot be answered, and the user is
    // told so in a dialog.
    controller->manualCheck();
    drain();
    EXPECT_EQ(infos, QStringList{QStringLiteral("暂时无法检查更新")}) << "a service without release checks";

    auto &small = fakeSmallFeatures(service);
    // Build 300 is older than the installed 311, so the answer is that the app is up to date. The
    // query carries the platform and build that the native side reported.
    small.setRelease(FakeSmallFeatures::releaseJson(QStringLiteral("2.3.0"), 300, false));
    controller->manualCheck();
    drain();
    EXPECT_EQ(infos.last(), u"已是最新版本");
    EXPECT_EQ(service.lastRequest(QStringLiteral("/app/releases/latest"))->rawQuery,
              QByteArray("platform=macos&build=311"));

    // A native side that reports build 0 leaves nothing to compare, and the check answers that
    // this device cannot update online.
    build = 0;
    controller->manualCheck();
    drain();
    EXPECT_EQ(infos.last(), u"当前设备暂不支持在线更新");

    build = 311;
    // Build 320 is newer than 311, so this check ends in the prompt and not in another dialog.
    small.setRelease(FakeSmallFeatures::releaseJson(QStringLiteral("2.5.0"), 320, false, QStringLiteral("新功能")));
    controller->manualCheck();
    drain();
    ASSERT_EQ(prompts, 1);
    EXPECT_TRUE(controller->promptOpen());
    EXPECT_EQ(controller->promptTitle(), u"发现新版本 2.5.0");
    EXPECT_EQ(controller->downloadHost(), u"downloads.orvane.test");

    // The count is taken before the extra check and compared afterwards, which shows that no
    // request went out at all.
    const int asked = service.requestCount(QStringLiteral("/app/releases/latest"));
    controller->manualCheck();
    drain();
    EXPECT_EQ(service.requestCount(QStringLiteral("/app/releases/latest")), asked) << "not while the prompt is open";

    controller->download();
    drain();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://downloads.orvane.test/orvane-2.5.0.dmg")});
    EXPECT_TRUE(controller->promptOpen()) << "the prompt stays";
}

TEST_F(AppUpdateTest, AutomaticChecksHonourTheSnoozeUnlessMandatoryAndRefusePlainHttp)
{
    auto &small = fakeSmallFeatures(service);
    small.setRelease(FakeSmallFeatures::releaseJson(QStringLiteral("2.5.0"), 320, false));
    // Waits for the task itself, so the prompt can be counted directly afterwards.
    runUntil(controller->automaticCheck());
    ASSERT_EQ(prompts, 1);
    int closes = 0;
    QObject::connect(controller, &AppUpdateController::closeRequested, controller, [&] { ++closes; });
    // Putting the prompt off asks the view to close it through closeRequested. The test plays the
    // view and reports back with promptClosed().
    controller->later();
    drain();
    EXPECT_EQ(closes, 1);
    controller->promptClosed();
    // Asserted before the value is dereferenced below. The stored snooze names build 320, and that
    // is what keeps the next automatic check quiet.
    ASSERT_TRUE(UiPrefs::readUpdateSnooze());
    EXPECT_EQ(UiPrefs::readUpdateSnooze()->build, 320);

    runUntil(controller->automaticCheck());
    EXPECT_EQ(prompts, 1) << "the snoozed build is not prompted again";

    // The same version and build as the snoozed release, so only the mandatory flag can explain
    // the second prompt.
    boost::json::object mandatory = FakeSmallFeatures::releaseJson(QStringLiteral("2.5.0"), 320, true);
    // Swaps the https address for a plain one, to reach the refusal through a real prompt.
    mandatory["download"].as_object()["url"] = "http://downloads.orvane.test/plain.dmg";
    small.setRelease(mandatory);
    runUntil(controller->automaticCheck());
    ASSERT_EQ(prompts, 2) << "a mandatory release prompts though snoozed";
    EXPECT_TRUE(controller->mandatory());
    controller->later();
    EXPECT_EQ(closes, 1) << "a mandatory prompt cannot be put off";
    controller->download();
    // Gives a wrongly started opening time to reach the channel before its absence is checked.
    drain();
    EXPECT_TRUE(opened.isEmpty()) << "a plain-http address is never opened";
    EXPECT_FALSE(controller->errorText().isEmpty());
}

} // namespace orvane::test
