// 不要点 through its QML in a navigator, over the real chart and ticket style
// controllers and the preference file in the harness's temporary HOME: the
// looks and the era rows follow their switches, the slider stores once when
// it is let go, the reset stores both defaults, the sticker row follows the
// sign-in, and every tap gives its selection click (the feedback switches none).

#include "core/storage/ui_prefs.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "features/settings/application/fun_lab/fun_lab_controller.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/page/page_harness.h"
#include "support/temp_home.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;
using Kind = Haptics::Kind;

// Worked out anew at each call from the current home directory, which the harness points at a
// temporary one.
QString prefsPath()
{
    return QDir::homePath() + QStringLiteral("/Library/Application Support/orvane_client/ui_prefs.json");
}

// A missing item or one without an accessible interface gives an empty string, so a comparison
// fails instead of crashing.
QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

// Flushing first puts pending changes into the file, so this reads what would survive a restart.
// Text that is not valid JSON gives an empty object.
QJsonObject storedPrefs()
{
    UiPrefs::flush();
    return QJsonDocument::fromJson(readFile(prefsPath())).object();
}

// Flushing first makes a change that is still pending count as a write. The tests compare two
// readings, since the number itself depends on what was written before.
quint64 fileWrites()
{
    UiPrefs::flush();
    return UiPrefs::writeStats().fileWrites;
}

// Holds the page, its navigator and a log of the haptic clicks in the order they came. A test that
// needs stored preferences calls store() before open().
class FunLabPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::registerSettingsProviders(page.container().registry());
        tickets::registerTicketProviders(page.container().registry());
        // The handler is static and captures this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        Haptics::setHandler([this](Kind kind) { haptics.push_back(kind); });
    }
    void TearDown() override { Haptics::setHandler({}); }

    // Stored before the page (and so the controllers) first read the file.
    void store(const QByteArray &json)
    {
        // Writes out anything pending first, so that a late write cannot replace the JSON put
        // there below.
        UiPrefs::flush();
        QDir().mkpath(QFileInfo(prefsPath()).path());
        writeFile(prefsPath(), json);
    }
    // An ASSERT in here ends only this helper, not the calling test. Clicks logged while loading
    // are cleared, so each test counts from zero.
    void open()
    {
        navigator = qobject_cast<OrvaneNavigator *>(
            page.loadUrl(QUrl(QStringLiteral("qrc:/fun-lab-test/FunLabInNavigator.qml"))));
        ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("fun-lab-reset")));
        haptics.clear();
    }
    FunLabController *controller() { return page.container().notifier(funLabProvider); }
    QQuickItem *item(const QString &name) { return page.find(name); }
    bool onScreen(const QString &name) { return page.findOnScreen(name) != nullptr; }
    // Scrolls the control into view before clicking, as rows low on the page may lie outside the
    // window. A missing control fails here but the calling test goes on.
    void tap(const QString &name)
    {
        QQuickItem *target = page.findOnScreen(name);
        ASSERT_TRUE(target) << name.toStdString();
        page.scrollIntoView(target);
        page.click(target);
        QTest::qWait(240); // past the tap filter of the control tapped last
    }
    QString plumpnessText() { return item(QStringLiteral("fun-lab-leg-plumpness"))->property("valueText").toString(); }
    // The point of the slider's track at `percent`.
    QPoint sliderAt(double percent)
    {
        QQuickItem *area = page.find(QStringLiteral("fun-lab-leg-plumpness-area"));
        // The track is inset by 8 at both ends. With an area 216 wide the track is 200, so 35
        // percent lies at 8 + 70 = 78. The scene point is then rounded to whole pixels.
        const double x = 8 + (area->width() - 16) * percent / 100;
        return area->mapToScene(QPointF(x, area->height() / 2)).toPoint();
    }

    PageHarness page{QSize(480, 1400)};
    OrvaneNavigator *navigator = nullptr;
    std::vector<Kind> haptics;
};

TEST_F(FunLabPageTest, TheLooksAndTheEraRowsFollowTheirSwitches)
{
    open();
    QQuickItem *looks = item(QStringLiteral("fun-lab-looks"));
    ASSERT_TRUE(looks);
    EXPECT_EQ(looks->height(), 0) << "the chart is off by default";
    EXPECT_FALSE(onScreen(QStringLiteral("fun-lab-skin-sunlit")));
    EXPECT_FALSE(onScreen(QStringLiteral("fun-lab-eras")));
    EXPECT_FALSE(onScreen(QStringLiteral("appearance-ticket-sound")));
    EXPECT_TRUE(onScreen(QStringLiteral("appearance-ticket-enabled")));

    // The chart on: the block grows in rather than jumping open.
    page.click(page.findOnScreen(QStringLiteral("fun-lab-stocking-enabled-switch")));
    // The block's first child is its content, whose implicit height is the full height even while
    // the block itself is still growing.
    const QQuickItem *column = looks->childItems().value(0);
    ASSERT_TRUE(column);
    const double full = column->implicitHeight();
    ASSERT_GT(full, 300);
    // The switch was clicked directly and not through tap(), whose 240 ms wait could let the
    // growth finish before this check.
    EXPECT_LT(looks->height(), full) << "still growing";
    ASSERT_TRUE(page.waitUntil([&] { return looks->height() == full; }));
    EXPECT_TRUE(onScreen(QStringLiteral("fun-lab-skin-porcelain")));
    EXPECT_TRUE(onScreen(QStringLiteral("fun-lab-leg-plumpness")));
    // No preferences were stored beforehand, so turning on one switch also writes the defaults of
    // the three other values.
    EXPECT_EQ(
        storedPrefs().value("cacheStocking").toObject(),
        (QJsonObject{{"enabled", true}, {"skinStyle", "sunlit"}, {"stockingColor", "black"}, {"plumpness", 0.2}}));

    // The ticket style on: the eras and the two feedback rows below it.
    tap(QStringLiteral("appearance-ticket-enabled-switch"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("fun-lab-eras")));
    EXPECT_TRUE(onScreen(QStringLiteral("appearance-ticket-sound")));
    EXPECT_TRUE(onScreen(QStringLiteral("appearance-ticket-haptics")));
    // One click for the chart switch and one for the ticket switch.
    EXPECT_EQ(haptics, (std::vector<Kind>{Kind::selectionClick, Kind::selectionClick}));

    // The feedback switches store without a click of their own.
    tap(QStringLiteral("appearance-ticket-sound-switch"));
    tap(QStringLiteral("appearance-ticket-haptics-switch"));
    // Still the two from before, although two more switches were tapped.
    EXPECT_EQ(haptics.size(), 2u);
    EXPECT_EQ(storedPrefs().value("ticketStyle").toObject(),
              (QJsonObject{{"enabled", true}, {"era", "modern"}, {"sound", false}, {"haptics", false}}));

    // Both off again: only the two switch rows are left. The page's clicks
    // are its own, whatever the ticket style's vibration switch says.
    tap(QStringLiteral("appearance-ticket-enabled-switch"));
    tap(QStringLiteral("fun-lab-stocking-enabled-switch"));
    // Two clicks from switching on and two from switching off; the feedback switches in between
    // added none.
    EXPECT_EQ(haptics, (std::vector<Kind>(4, Kind::selectionClick)));
    // Height 0 alone is not enough: the block must also be hidden once it has closed.
    EXPECT_TRUE(page.waitUntil([&] { return looks->height() == 0 && !looks->isVisible(); }));
    EXPECT_FALSE(onScreen(QStringLiteral("fun-lab-eras")));
    EXPECT_FALSE(onScreen(QStringLiteral("appearance-ticket-sound")));
    EXPECT_FALSE(storedPrefs().value("ticketStyle").toObject().value("enabled").toBool());
    EXPECT_FALSE(storedPrefs().value("cacheStocking").toObject().value("enabled").toBool());
}

// Opened with the chart on, the looks are simply there: only the switch animates.
TEST_F(FunLabPageTest, OpenedWithTheChartOnTheLooksShowAtOnce)
{
    store(R"({"cacheStocking":{"enabled":true}})");
    open();
    QQuickItem *looks = item(QStringLiteral("fun-lab-looks"));
    ASSERT_TRUE(looks);
    const QQuickItem *column = looks->childItems().value(0);
    ASSERT_TRUE(column);
    EXPECT_GT(column->implicitHeight(), 300);
    // Compared with no wait for growth, unlike the test that turns the chart on by hand; an
    // opening animation could still be short of the full height here.
    EXPECT_EQ(looks->height(), column->implicitHeight());
}

TEST_F(FunLabPageTest, SegmentsAndSwatchesStoreTheirChoiceWithAClick)
{
    // Every value is written out, so the choices made below are changes from a known state.
    store(R"({"cacheStocking":{"enabled":true,"skinStyle":"sunlit","stockingColor":"black","plumpness":0.2},
              "ticketStyle":{"enabled":true,"era":"modern","sound":true,"haptics":true}})");
    open();

    // The identity keys, and what a screen reader hears.
    for (const char *key :
         {"fun-lab-stocking-enabled", "fun-lab-skin-porcelain", "fun-lab-skin-sunlit", "fun-lab-leg-plumpness",
          "appearance-ticket-enabled", "appearance-ticket-sound", "appearance-ticket-haptics", "fun-lab-reset"})
        EXPECT_TRUE(onScreen(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(item(QStringLiteral("fun-lab-skin-sunlit"))->property("selected").toBool());
    EXPECT_FALSE(item(QStringLiteral("fun-lab-skin-porcelain"))->property("selected").toBool());

    // The eras in order, announced with their heading; the swatches likewise.
    QQuickItem *eraTray = page.findOnScreen(QStringLiteral("fun-lab-eras"));
    ASSERT_TRUE(eraTray);
    QStringList eraNames;
    QQuickItem *future = nullptr;
    // The segments are children of the tray's first child. Their repeater sits among them as an
    // item too, and is told apart by having no `segment` property.
    for (QQuickItem *segment : eraTray->childItems().value(0)->childItems()) {
        const auto row = segment->property("segment");
        if (!row.isValid())
            continue; // the repeater
        // A star marks the selected era, so one comparison checks names, order and selection
        // together.
        eraNames << accessibleName(segment) + (row.value<FunSegmentRow>().selected ? QStringLiteral("*") : QString());
        if (row.value<FunSegmentRow>().id == u"future")
            future = segment;
    }
    // Each name is the heading followed by the era's own label, so a screen reader user hears what
    // the choice belongs to.
    EXPECT_EQ(eraNames, (QStringList{"票根时代 中世纪", "票根时代 近代", "票根时代 现代*", "票根时代 未来"}));
    EXPECT_EQ(accessibleName(item(QStringLiteral("fun-lab-stocking-black"))), u"丝袜款式 魅影黑丝");
    EXPECT_EQ(accessibleName(item(QStringLiteral("fun-lab-stocking-sakura"))), u"丝袜款式 樱花粉丝");
    EXPECT_EQ(controller()->stockingColorRows().rows().size(), 9u);
    EXPECT_EQ(accessibleName(item(QStringLiteral("fun-lab-skin-porcelain"))), u"清透水光");

    tap(QStringLiteral("fun-lab-skin-porcelain"));
    tap(QStringLiteral("fun-lab-stocking-navy"));
    // An era segment has no identity key: it is the one found by its row above.
    ASSERT_TRUE(future);
    page.scrollIntoView(future);
    page.click(future);

    // Waits for the first choice to show; the checks after it then read the others directly.
    EXPECT_TRUE(
        page.waitUntil([&] { return item(QStringLiteral("fun-lab-skin-porcelain"))->property("selected").toBool(); }));
    EXPECT_TRUE(item(QStringLiteral("fun-lab-stocking-navy"))->property("selected").toBool());
    EXPECT_FALSE(item(QStringLiteral("fun-lab-stocking-black"))->property("selected").toBool());
    // The property is read again because the row taken in the loop was a copy from before the
    // click.
    EXPECT_TRUE(qvariant_cast<FunSegmentRow>(future->property("segment")).selected);
    const QJsonObject prefs = storedPrefs();
    EXPECT_EQ(prefs.value("cacheStocking").toObject().value("skinStyle").toString(), u"porcelain");
    EXPECT_EQ(prefs.value("cacheStocking").toObject().value("stockingColor").toString(), u"navy");
    EXPECT_EQ(prefs.value("ticketStyle").toObject().value("era").toString(), u"future");
    // Two taps and the direct click on the era: one selection click for each choice.
    EXPECT_EQ(haptics, (std::vector<Kind>(3, Kind::selectionClick)));
}

TEST_F(FunLabPageTest, TheSliderStoresOnceWhenLetGo)
{
    store(R"({"cacheStocking":{"enabled":true,"skinStyle":"sunlit","stockingColor":"black","plumpness":0.333}})");
    open();
    // The label is rounded to a whole percent while the slider keeps 33.3, so opening the page
    // does not round the stored 0.333.
    EXPECT_EQ(plumpnessText(), u"33%");
    EXPECT_DOUBLE_EQ(item(QStringLiteral("fun-lab-leg-plumpness"))->property("value").toDouble(), 33.3);

    // Dragged to 35 %: the page shows it, nothing is stored yet.
    page.scrollIntoView(page.find(QStringLiteral("fun-lab-leg-plumpness-area")));
    // Read after scrolling, and the reading flushes, so later writes can come only from the
    // slider.
    const quint64 before = fileWrites();
    // Pressed where the handle already is, so the drag starts from the stored value.
    QTest::mousePress(&page.window(), Qt::LeftButton, {}, sliderAt(33.3));
    // Goes up to 90 and back down, so the final 35 has to come from the last position and not from
    // the furthest one.
    for (double p : {60.0, 90.0, 50.0, 35.0})
        QTest::mouseMove(&page.window(), sliderAt(p));
    QCoreApplication::processEvents();
    EXPECT_EQ(plumpnessText(), u"35%");
    EXPECT_EQ(fileWrites(), before);
    // The settings still hold the old value, so the drag lives in the page alone until the button
    // is released.
    EXPECT_DOUBLE_EQ(page.container().read(cacheStockingSettingsProvider).plumpness, 0.333);

    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, sliderAt(35));
    QCoreApplication::processEvents();
    // Several positions were passed, yet letting go adds exactly one write.
    EXPECT_EQ(fileWrites(), before + 1);
    // The slider works in percent and the file holds a fraction: 35 is stored as 0.35.
    EXPECT_DOUBLE_EQ(storedPrefs().value("cacheStocking").toObject().value("plumpness").toDouble(), 0.35);
    EXPECT_TRUE(haptics.empty()) << "the slider gives no click";

    // A plumpness changed elsewhere shows only when the page opens again.
    page.container().notifier(cacheStockingSettingsProvider)->change({.plumpness = 0.8});
    QCoreApplication::processEvents();
    EXPECT_EQ(plumpnessText(), u"35%");
}

TEST_F(FunLabPageTest, ResetStoresBothDefaultsAndMovesTheSliderBack)
{
    // Every chart and ticket value here differs from its default, so a field that the reset left
    // out would show up below. The accent is there to prove that unrelated keys are kept.
    store(R"({"cacheStocking":{"enabled":true,"skinStyle":"porcelain","stockingColor":"violet","plumpness":0.7},
              "ticketStyle":{"enabled":true,"era":"future","sound":false,"haptics":false},
              "accentPreset":"coral"})");
    open();
    EXPECT_EQ(plumpnessText(), u"70%");
    tap(QStringLiteral("fun-lab-reset"));

    const QJsonObject prefs = storedPrefs();
    EXPECT_EQ(
        prefs.value("cacheStocking").toObject(),
        (QJsonObject{{"enabled", false}, {"skinStyle", "sunlit"}, {"stockingColor", "black"}, {"plumpness", 0.2}}));
    EXPECT_EQ(prefs.value("ticketStyle").toObject(),
              (QJsonObject{{"enabled", false}, {"era", "modern"}, {"sound", true}, {"haptics", true}}));
    EXPECT_EQ(prefs.value("accentPreset").toString(), u"coral") << "other keys stay";
    // Unlike a plumpness changed elsewhere, the reset does move the open page's slider, from 70 to
    // 20.
    EXPECT_EQ(plumpnessText(), u"20%");
    // Two groups of settings are reset, but the button gives a single click.
    EXPECT_EQ(haptics, (std::vector<Kind>{Kind::selectionClick}));
    // Waited for because the ticket rows may take a moment to leave the screen after the style is
    // switched off.
    EXPECT_TRUE(page.waitUntil([&] { return !onScreen(QStringLiteral("appearance-ticket-sound")); }));
}

TEST_F(FunLabPageTest, TheStickerRowFollowsTheSignInAndPushesTheEditor)
{
    open();
    EXPECT_FALSE(onScreen(QStringLiteral("fun-lab-sticker"))) << "no one is signed in";
    EXPECT_FALSE(controller()->stickerRowVisible());

    // Signing in happens with the page already open, so the row has to appear without the page
    // being loaded again.
    ASSERT_TRUE(page.signIn());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("fun-lab-sticker")));
    tap(QStringLiteral("fun-lab-sticker"));
    // The lab page is the first route in the navigator; a depth of 2 means the editor was pushed
    // on top of it and did not replace it.
    ASSERT_TRUE(page.waitFor(navigator, "depth", 2));
    // Checked before the name is read, since the route is dereferenced on the next line.
    ASSERT_TRUE(navigator->currentRoute());
    EXPECT_EQ(navigator->currentRoute()->name(), u"sticker-editor");
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("sticker-editor")));
}

} // namespace
} // namespace orvane::test
