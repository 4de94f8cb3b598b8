// The appearance page through its QML in a navigator, over the real
// appearance controllers and the preference file in the harness's temporary
// HOME: the reset brings every stored key back, a slider stores once when it
// is let go, the message choices read stored sizes between the listed ones,
// and the desktop icon section over a host whose answers the test holds.

#include "core/media/app_icon_service.h"
#include "core/networking/latch.h"
#include "core/platform/platform_channels.h"
#include "core/providers/ui_providers.h"
#include "core/storage/ui_prefs.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/appearance/appearance_page_controller.h"
#include "features/settings/presentation/appearance/wallpaper_swatch.h"
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/appearance/accent_preset_controller.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "shared/design/appearance/design_providers.h"
#include "shared/design/appearance/theme_style_controller.h"
#include "shared/design/render/render_harness.h"
#include "shared/design/vurire_colors.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// The path is built anew on each call from the current home directory, so it follows the temporary
// HOME of the harness. The folder is the one macOS uses for application data.
QString prefsPath()
{
    return QDir::homePath() + QStringLiteral("/Library/Application Support/orvane_client/ui_prefs.json");
}

// Reads the preferences back as they are on disk. A file that is missing or cannot be parsed gives
// an empty object.
QJsonObject storedPrefs()
{
    // Writes still waiting are put on disk first. Without this the file could be older than what
    // the controllers hold.
    UiPrefs::flush();
    return QJsonDocument::fromJson(readFile(prefsPath())).object();
}

// The desktop icon host: its status, and icon switches that wait until the
// test lets them answer.
class HeldIconHost {
public:
    // Takes over the icon channel for the lifetime of the object. The tests create it before they
    // open the page, so the page's first status request already reaches it.
    HeldIconHost()
    {
        // The handler captures this, so it must not outlive the object. The destructor removes it.
        ChannelRegistry::instance().setMethodHandler(
            AppIconService::channelName(),
            [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }
    ~HeldIconHost() { ChannelRegistry::instance().removeMethodHandler(AppIconService::channelName()); }

    // By default the icon can be switched but is not synced on its own, and a dark icon is in use.
    // A test that needs another status sets it before opening the page.
    QVariantMap status{{"supported", true}, {"silentAutoSync", false}, {"currentIcon", "AppIcon_sky_dark"}};
    QVariantMap answer{{"status", "applied"}};
    // The arguments of every call other than the status request. Its size tells how many changes
    // were started, whether or not they have been answered.
    QList<QVariantMap> switches;
    // Holds the answers back until it is set. Once set, later switches are answered without
    // waiting.
    Latch release;

private:
    // The arguments are taken by value because the coroutine may be suspended long after the
    // caller's own copies are gone.
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        if (method == u"getStatus")
            co_return status;
        // The call is recorded before the wait, so a test can see a change that is still in
        // flight.
        switches.append(args);
        // A latch that is already set is not waited for, since the signal awaited here would have
        // been sent before anyone listened.
        if (!release.isSet()) {
            auto fired = qCoro(&release, &Latch::fired);
            co_await fired;
        }
        // The answer is read after the wait, so a test may still change it while the switch is
        // held.
        co_return answer;
    }
};

// Opens the real page over a temporary HOME. A test first writes the preference file if it needs
// one, then opens the page and works through the item names.
class AppearancePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page draws on several features, the chat's quick reactions among them, so the
        // providers of all four groups are registered before it is loaded.
        registerUiProviders(page.container().registry());
        registerDesignProviders(page.container().registry());
        settings::registerSettingsProviders(page.container().registry());
        chat::registerChatEmojiProviders(page.container().registry());
    }
    // Styles, card opacity and backdrop mode live in process-wide statics that the page changes.
    // Without the reset one test's look would carry over into the next.
    void TearDown() override { restoreStatics(); }
    static void restoreStatics()
    {
        VurireColors::lightStyle = QStringLiteral("day");
        VurireColors::darkStyle = QStringLiteral("night");
        AppV2Palette::setCardOpacity(1.0);
        ambientBackdropMode().set(AmbientBackdropMode::off);
    }

    // Stored before the page (and so the controllers) first read the file.
    void store(const QByteArray &json)
    {
        // Pending writes are flushed first. Otherwise one could land later and replace the text
        // stored here.
        UiPrefs::flush();
        // A fresh home has no such folder yet, and the write would have nowhere to go.
        QDir().mkpath(QFileInfo(prefsPath()).path());
        writeFile(prefsPath(), json);
    }
    QQuickItem *open()
    {
        QQuickItem *navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/appearance-test/AppearanceInNavigator.qml")));
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(navigator) << page.loadErrors().toStdString();
        EXPECT_TRUE(page.waitOnScreen(QStringLiteral("appearance-reset")));
        return navigator;
    }
    AppearancePageController *controller() { return page.container().notifier(appearancePageProvider); }
    QQuickItem *item(const char *name) { return page.find(QString::fromLatin1(name)); }
    // An item that is not found counts as not selected, just as text() gives an empty string for
    // it.
    bool selected(const char *name)
    {
        QQuickItem *i = item(name);
        return i && i->property("selected").toBool();
    }
    QString text(const char *name, const char *property = "text")
    {
        return item(name) ? item(name)->property(property).toString() : QString();
    }
    // Presses the slider's track at `from`, moves it in steps to `to` (both as
    // fractions of its width) and, when told, lets go.
    void drag(const char *slider, double from, double to, bool release = true)
    {
        // The mouse events go to the slider's inner area, whose name is the slider's own with
        // "-area" added.
        QQuickItem *area = page.find(QString::fromLatin1(slider) + QStringLiteral("-area"));
        ASSERT_TRUE(area) << slider;
        // The area is scrolled into view before positions are taken, as they are scene coordinates
        // and move with the page.
        page.scrollIntoView(area);
        const auto at = [&](double f) {
            return area->mapToScene(QPointF(area->width() * f, area->height() / 2)).toPoint();
        };
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, at(from));
        // Six moves of equal length, the last one exactly at the target. From 0.5 to 0.0 the first
        // lands at about 0.42. Several moves matter, because the tests check that values in
        // between are not stored.
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(&page.window(), at(from + (to - from) * i / 6));
        // Without the release the button stays down, and the caller has to let go itself.
        if (release)
            QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, at(to));
        QCoreApplication::processEvents();
    }

    // The window is tall and narrow, like a long phone page.
    PageHarness page{QSize(480, 1400)};
};

TEST_F(AppearancePageTest, ResetBringsEveryStoredKeyBack)
{
    // Each setting the reset covers gets a value other than its default, so that a key the reset
    // missed would show. The recent emoji belong to another setting and must survive.
    store(R"({"themeMode":"dark",
              "nightMode":{"enabled":true,"startMinutes":1380,"endMinutes":360},
              "accentPreset":"coral",
              "themeStyle":{"light":"arctic","dark":"black"},
              "cardOpacity":0.6,
              "chatBubbleStyle":{"radius":8,"fontSize":19},
              "chatBackground":{"presetId":"doodle_sky","brightness":0.1},
              "recentEmoji":["👍"]})");
    // The backdrop is turned on because the card opacity slider shows only with it. After the
    // reset turns it off, the slider has to disappear.
    page.container().notifier(ambientBackdropProvider)->set(AmbientBackdropMode::all);
    open();
    EXPECT_TRUE(selected("appearance-mode-scheduled"));
    EXPECT_FALSE(selected("appearance-mode-dark")) << "the schedule alone is selected while it is on";
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("appearance-night-start")));
    // 1380 minutes are 23 hours of 60, so the start reads 23:00.
    EXPECT_EQ(page.find(QStringLiteral("appearance-night-start"))->property("value").toString(), u"23:00");
    EXPECT_TRUE(selected("appearance-style-arctic"));
    EXPECT_TRUE(selected("appearance-style-black"));
    EXPECT_TRUE(selected("appearance-wallpaper-doodle_sky"));
    EXPECT_TRUE(selected("appearance-bubble-8.0"));
    EXPECT_TRUE(selected("appearance-backdrop-all"));
    // The slider shows transparency while the file stores opacity: 1 - 0.6 = 0.4, shown as 40%.
    EXPECT_EQ(text("appearance-card-opacity", "valueText"), u"40%");

    QQuickItem *reset = page.find(QStringLiteral("appearance-reset"));
    page.scrollIntoView(reset);
    page.click(reset);

    // The file is read right after the click, so the reset has to have changed the settings by the
    // time the click returns.
    const QJsonObject prefs = storedPrefs();
    EXPECT_EQ(prefs.value("themeMode").toString(), u"system");
    // The default night runs from 1320 to 420 minutes, that is from 22:00 to 07:00 on the next
    // day.
    EXPECT_EQ(prefs.value("nightMode").toObject(),
              (QJsonObject{{"enabled", false}, {"startMinutes", 1320}, {"endMinutes", 420}}));
    EXPECT_EQ(prefs.value("accentPreset").toString(), u"royal");
    EXPECT_EQ(prefs.value("themeStyle").toObject(), (QJsonObject{{"light", "day"}, {"dark", "night"}}));
    EXPECT_EQ(prefs.value("cardOpacity").toDouble(), 1.0);
    EXPECT_EQ(prefs.value("ambientBackdrop").toString(), u"off");
    EXPECT_EQ(prefs.value("chatBubbleStyle").toObject(), (QJsonObject{{"radius", 20}, {"fontSize", 15.5}}));
    EXPECT_EQ(prefs.value("chatBackground").toObject(), (QJsonObject{{"presetId", "canvas"}, {"brightness", 0}}));
    EXPECT_EQ(prefs.value("recentEmoji").toArray().size(), 1) << "keys of other settings stay";

    // And every control shows the defaults.
    ASSERT_TRUE(page.waitUntil([&] { return selected("appearance-mode-system"); }));
    EXPECT_FALSE(selected("appearance-mode-scheduled"));
    // The start time belongs to the schedule and goes away together with it.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("appearance-night-start")));
    EXPECT_TRUE(selected("appearance-style-day"));
    EXPECT_TRUE(selected("appearance-style-night"));
    EXPECT_TRUE(selected("appearance-accent-royal"));
    EXPECT_TRUE(selected("appearance-wallpaper-canvas"));
    EXPECT_TRUE(selected("appearance-font-15.5"));
    EXPECT_EQ(text("appearance-font-label"), u"标准");
    EXPECT_TRUE(selected("appearance-bubble-20.0"));
    EXPECT_TRUE(selected("appearance-backdrop-off"));
    // The slider leaves once the backdrop is off, and this may take a moment, so it is waited for.
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("appearance-card-opacity")); }));
    EXPECT_EQ(text("appearance-bg-brightness", "valueText"), u"0%");
}

TEST_F(AppearancePageTest, ASliderStoresOnceWhenLetGo)
{
    store(R"({"cardOpacity":1.0})");
    // Any mode that turns the backdrop on will do. It is needed for the card opacity slider in the
    // second half.
    page.container().notifier(ambientBackdropProvider)->set(AmbientBackdropMode::home);
    open();
    ChatBackgroundController *background = page.container().notifier(chatBackgroundProvider);
    CardOpacityController *opacity = page.container().notifier(cardOpacityProvider);
    // The spies sit on the controllers and not on the sliders, so they count changes of the
    // setting itself.
    QSignalSpy backgrounds(background, &ChatBackgroundController::backgroundChanged);
    QSignalSpy opacities(opacity, &CardOpacityController::valueChanged);
    QQuickItem *preview = page.find(QStringLiteral("chat-appearance-preview"));
    ASSERT_TRUE(preview);

    // "背景明暗" to the left end: the preview darkens while the stored value waits.
    drag("appearance-bg-brightness", 0.5, 0.0, false);
    EXPECT_EQ(text("appearance-bg-brightness", "valueText"), u"-20%");
    // The preview follows the finger during the drag, while the controller still has its old
    // value.
    EXPECT_DOUBLE_EQ(preview->property("brightness").toDouble(), -0.2);
    EXPECT_EQ(backgrounds.size(), 0);
    // The key is absent altogether, since the file was written with the card opacity alone.
    EXPECT_FALSE(storedPrefs().contains("chatBackground"));
    // The button is let go at the left edge, where the drag ended, so the release brings no new
    // value.
    QTest::mouseRelease(
        &page.window(), Qt::LeftButton, {},
        page.find(QStringLiteral("appearance-bg-brightness-area"))->mapToScene(QPointF(0, 10)).toPoint());
    QCoreApplication::processEvents();
    // Letting go makes a single change out of the whole drag, and that one is also written to the
    // file.
    EXPECT_EQ(backgrounds.size(), 1);
    EXPECT_DOUBLE_EQ(background->brightness(), -0.2);
    EXPECT_EQ(storedPrefs().value("chatBackground").toObject().value("brightness").toDouble(), -0.2);

    // "卡片透明" across several steps: one change, at the end.
    EXPECT_EQ(text("appearance-card-opacity", "valueText"), u"0%");
    drag("appearance-card-opacity", 0.0, 1.0);
    // The drag passed six positions but the setting changed once. At the right end the
    // transparency is 50%, which is stored as an opacity of 1 - 0.5 = 0.5.
    EXPECT_EQ(opacities.size(), 1);
    EXPECT_DOUBLE_EQ(opacity->value(), 0.5);
    EXPECT_EQ(text("appearance-card-opacity", "valueText"), u"50%");
    EXPECT_DOUBLE_EQ(storedPrefs().value("cardOpacity").toDouble(), 0.5);
}

TEST_F(AppearancePageTest, MessageChoicesReadStoredSizesBetweenTheListedOnes)
{
    // Both values lie between the listed choices. The two rows treat this differently: the font
    // row selects no box, the bubble row selects the nearest.
    store(R"({"chatBubbleStyle":{"radius":14.3,"fontSize":16.4}})");
    open();
    // 16.4 is 0.6 away from 17 and 0.9 from 15.5, so the label is that of 17 although its box is
    // not selected.
    EXPECT_EQ(text("appearance-font-label"), u"较大");
    for (const char *box : {"appearance-font-13.0", "appearance-font-14.0", "appearance-font-15.5",
                            "appearance-font-17.0", "appearance-font-19.0"})
        EXPECT_FALSE(selected(box)) << box << ": 16.4 lies between the listed sizes";
    EXPECT_TRUE(selected("appearance-bubble-14.0")) << "14.3 is 标准";
    EXPECT_FALSE(selected("appearance-bubble-20.0"));
    EXPECT_FALSE(selected("appearance-bubble-8.0"));

    // A tap stores the one field it changes.
    QQuickItem *big = page.find(QStringLiteral("appearance-font-19.0"));
    page.scrollIntoView(big);
    page.click(big);
    // The radius keeps its stored 14.3. Storing the size must not round it to the 14 that the
    // bubble row shows as selected.
    EXPECT_EQ(storedPrefs().value("chatBubbleStyle").toObject(), (QJsonObject{{"radius", 14.3}, {"fontSize", 19}}));
    EXPECT_EQ(text("appearance-font-label"), u"大");
    EXPECT_TRUE(selected("appearance-font-19.0"));
}

TEST(AppearanceFontLabelTest, NearestListedSizeWithTiesToTheSmaller)
{
    // The borders are the midpoints between the sizes 13, 14, 15.5, 17 and 19. For 14 and 15.5
    // that is 14.75, which still gets the smaller label, while 14.76 gets the larger. Sizes beyond
    // either end take the label of the end.
    const std::pair<double, const char *> cases[] = {
        {13.0, "小"},    {13.49, "小"},  {13.5, "小"},    {14.0, "较小"}, {14.75, "较小"},
        {14.76, "标准"}, {15.5, "标准"}, {16.25, "标准"}, {16.4, "较大"}, {18.0, "较大"},
        {18.01, "大"},   {19.0, "大"},   {6.0, "小"},     {40.0, "大"},
    };
    for (const auto &[size, label] : cases)
        EXPECT_EQ(appearanceFontLabel(size), QString::fromUtf8(label)) << size;
}

TEST_F(AppearancePageTest, TheScheduleAndTheModeTiles)
{
    open();
    EXPECT_TRUE(selected("appearance-mode-system"));
    page.click(item("appearance-mode-scheduled"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("appearance-night-end")));
    EXPECT_TRUE(selected("appearance-mode-scheduled"));
    // With nothing stored the night ends at the default of 420 minutes, which is 07:00.
    EXPECT_EQ(page.find(QStringLiteral("appearance-night-end"))->property("value").toString(), u"07:00");
    NightModeController *night = page.container().notifier(nightModeSettingsProvider);
    // The spy is made after the schedule is on, so it counts only what the second tap causes.
    QSignalSpy schedules(night, &NightModeController::scheduleChanged);
    page.click(item("appearance-mode-scheduled"));
    EXPECT_EQ(schedules.size(), 0) << "the schedule again changes nothing";

    // The end at 00:00, then the start equal to it: night all day.
    controller()->pickNightEnd(0, 0);
    // Midnight is stored as minute 0 and not as 1440.
    EXPECT_EQ(night->endMinutes(), 0);
    EXPECT_EQ(page.find(QStringLiteral("appearance-night-end"))->property("value").toString(), u"00:00");
    controller()->pickNightStart(0, 0);
    // Equal ends mean a window of 24 hours and not an empty one, so even noon, minute 720, is
    // night.
    EXPECT_TRUE(night->state().window.isNightAtMinute(12 * 60));

    QTest::qWait(300); // past the tap filter of the tile tapped last
    page.click(item("appearance-mode-dark"));
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("appearance-night-end")); }));
    EXPECT_TRUE(selected("appearance-mode-dark"));
    EXPECT_FALSE(selected("appearance-mode-scheduled"));
    // Choosing a plain mode also turns the schedule off in the file. Otherwise the schedule would
    // still hold the choice after a restart.
    const QJsonObject prefs = storedPrefs();
    EXPECT_EQ(prefs.value("themeMode").toString(), u"dark");
    EXPECT_FALSE(prefs.value("nightMode").toObject().value("enabled").toBool());

    // The dark card keeps the light side.
    page.click(item("appearance-style-black"));
    // Light and dark styles are stored in one object, so a tap on a dark card must write the light
    // value back unchanged.
    EXPECT_EQ(storedPrefs().value("themeStyle").toObject(), (QJsonObject{{"light", "day"}, {"dark", "black"}}));
    EXPECT_TRUE(selected("appearance-style-day"));
    EXPECT_FALSE(selected("appearance-style-arctic"));
}

TEST_F(AppearancePageTest, TwoQuickSyncTapsStartOneChange)
{
    // The latch is not set, so the switch stays in flight until the test releases it.
    HeldIconHost host;
    open();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("appearance-sync-app-icon")));
    QQuickItem *pill = item("appearance-sync-app-icon");
    EXPECT_EQ(pill->property("label").toString(), u"同步到桌面");
    EXPECT_EQ(text("appearance-app-icon-subtitle"), u"点击右侧同步主屏图标");

    page.scrollIntoView(pill);
    page.click(pill);
    page.click(pill);
    // The direct call goes past the pill and its tap handling, so this shows that the controller
    // itself refuses a second change.
    EXPECT_FALSE(controller()->syncIcon()) << "refused while the change is in flight";
    // The call reaches the host through the event loop, so its arrival is waited for. Being held
    // there, it keeps the pill in its busy state for the checks below.
    ASSERT_TRUE(page.waitUntil([&] { return host.switches.size() == 1; }));
    EXPECT_EQ(pill->property("label").toString(), u"同步中…");
    EXPECT_FALSE(pill->isEnabled());
    // The arguments describe what the page shows with nothing stored: the royal accent in light
    // mode, with its colour as a plain number.
    EXPECT_EQ(host.switches.first(),
              (QVariantMap{{"accentId", "royal"}, {"isDark", false}, {"hookHex", qint64(0x5B3CF5)}}));

    host.release.set();
    ASSERT_TRUE(page.waitFor(pill, "label", QStringLiteral("已同步")));
    // The count is taken again after the answer, so a second tap that was merely queued would show
    // up here.
    EXPECT_EQ(host.switches.size(), 1);
    EXPECT_EQ(text("appearance-app-icon-subtitle"), u"主屏图标已同步");
    // The host's own status still names the dark icon, so the new name comes from the applied
    // change and not from another status request.
    EXPECT_EQ(controller()->iconStatus().currentIcon, u"AppIcon");
    // With the icon in sync there is nothing to do, and the pill stays disabled.
    EXPECT_FALSE(pill->isEnabled());
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(AppearancePageTest, AFailedSwitchIsAnErrorToastAndKeepsTheIcon)
{
    HeldIconHost host;
    // The latch is set in advance, so each switch in this test is answered without being held.
    host.release.set();
    host.answer = {{"status", "failed"}};
    open();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("appearance-sync-app-icon")));
    // True means that the change was started, not that it worked. The outcome comes later, so the
    // end of the busy state is waited for.
    EXPECT_TRUE(controller()->syncIcon());
    ASSERT_TRUE(page.waitUntil([&] { return !controller()->syncing()->busy(); }));
    // The host gave no message, so the page uses its own sentence.
    EXPECT_EQ(page.errorToasts, QStringList{QStringLiteral("切换桌面图标失败，请稍后再试。")});
    // A failed switch must not claim the new icon: the status keeps the name from before.
    EXPECT_EQ(controller()->iconStatus().currentIcon, u"AppIcon_sky_dark");

    host.answer = {{"status", "failed"}, {"message", "图标资源缺失"}};
    EXPECT_TRUE(controller()->syncIcon());
    ASSERT_TRUE(page.waitUntil([&] { return page.errorToasts.size() == 2; }));
    // A message from the host takes the place of the general sentence.
    EXPECT_EQ(page.errorToasts.last(), u"图标资源缺失");

    host.answer = {{"status", "unsupported"}};
    EXPECT_TRUE(controller()->syncIcon());
    ASSERT_TRUE(page.waitUntil([&] { return !controller()->syncing()->busy(); }));
    EXPECT_EQ(page.errorToasts.size(), 2) << "unsupported says nothing";
}

TEST_F(AppearancePageTest, WithSilentAutoSyncTheIconCardHasNoPill)
{
    HeldIconHost host;
    // The status is replaced before the page opens, since the page reads it then.
    host.status = {{"supported", true}, {"silentAutoSync", true}, {"currentIcon", "AppIcon"}};
    open();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("appearance-app-icon")));
    EXPECT_EQ(text("appearance-app-icon-subtitle"), u"Dock 图标随外观自动同步");
    // The card itself is shown, but syncing by hand makes no sense when the host does it alone.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("appearance-sync-app-icon")));
}

TEST_F(AppearancePageTest, OnThisDesktopTheIconSectionStaysHidden)
{
    // The client's own native channels, its icon channel among them.
    page.serveAsTheClient();
    open();
    // The channel answers in order: once a later read of the status has its
    // answer (unsupported), the page's own read has had it too ...
    const AppIconStatus status = runUntil(AppIconService::getStatus());
    EXPECT_FALSE(status.supported);
    // The answers may still be waiting in the event queue. Handling them here makes the check
    // below speak of the page after its own answer.
    QCoreApplication::processEvents();
    // ... and keeps the section away.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("appearance-app-icon")));
    EXPECT_FALSE(controller()->iconSectionVisible());
}

TEST_F(AppearancePageTest, QuickReactionsOpenTheirPage)
{
    open();
    QQuickItem *row = item("appearance-quick-reactions");
    // The row may lie below the visible part, and a click needs it on screen.
    page.scrollIntoView(row);
    page.click(row);
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("quick-reactions-page")));
}

// The tiles share one layout per size and one bitmap per ink, and a tile
// drawn from them is the picture laid out and stroked for its own paint, in
// either brightness.
TEST(WallpaperTilesTest, TheKeptLayoutPaintsWhatALayoutPerPaintWould)
{
    WallpaperLayoutCache &cache = WallpaperLayoutCache::instance();
    // The cache is shared by the whole process. Emptying it sets the counts below to a known
    // start, and emptying it again at the end leaves nothing for other tests.
    cache.clear();
    const QSizeF size(103.4, 132.6);
    for (const ChatBackgroundPreset &preset : ChatBackgroundPreset::all()) {
        for (const bool dark : {false, true}) {
            // At a device pixel ratio of 2 the 206 by 264 pixels cover 103 by 132 units, just
            // under the tile's fractional size.
            QImage kept(206, 264, QImage::Format_ARGB32_Premultiplied), laid = kept;
            kept.setDevicePixelRatio(2);
            laid.setDevicePixelRatio(2);
            kept.fill(Qt::transparent);
            laid.fill(Qt::transparent);
            {
                // The painter lives in its own block so that it has finished before the images are
                // compared.
                QPainter p(&kept);
                // The last argument chooses the kept layout and bitmaps. The second image passes
                // false and is laid out for this one paint.
                AppearanceWallpaperSwatch::paintTile(p, size, preset.id, dark, QColor(0xF4F5F8), 14, true);
            }
            {
                QPainter p(&laid);
                AppearanceWallpaperSwatch::paintTile(p, size, preset.id, dark, QColor(0xF4F5F8), 14, false);
            }
            // Strokes laid over the fill through a bitmap round a little
            // differently from strokes on it, nothing more.
            EXPECT_LT(render::compare(kept, laid, 24).fraction, 0.002)
                << preset.id.toStdString() << (dark ? " dark" : " light");
        }
    }
    // Two brightnesses and all the presets went through one size, and the paints without the cache
    // do not add to the count.
    EXPECT_EQ(cache.layoutsMade(), 1) << "every tile of one size strokes the same layout";
    // 22 is 11 inks in 2 brightnesses.
    EXPECT_EQ(cache.bitmapsMade(), 22) << "one bitmap per ink and brightness (the plain preset has none)";
    // Painted again: nothing new is made.
    QImage again(206, 264, QImage::Format_ARGB32_Premultiplied);
    again.setDevicePixelRatio(2);
    {
        QPainter p(&again);
        // The card colour is white here and was another one before. No new bitmap is made, so the
        // colour below the strokes is not part of what the bitmaps are kept by.
        AppearanceWallpaperSwatch::paintTile(p, size, QStringLiteral("doodle_mint"), false, Qt::white, 14, true);
    }
    EXPECT_EQ(cache.bitmapsMade(), 22);
    // A second size gets a layout of its own, while asking for the first size again finds the kept
    // one. That makes two layouts and not three.
    EXPECT_NE(cache.obtain(QSizeF(180, 231)), cache.obtain(size));
    EXPECT_EQ(cache.layoutsMade(), 2);
    cache.clear();
}

} // namespace
} // namespace orvane::test
