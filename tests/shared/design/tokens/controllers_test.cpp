/*
 * Runs the appearance controllers against a preference file in a temporary home. Stored JSON has
 * to reach the provider state and the style statics, and a setter has to reach the state, the
 * shared values, the change signal and the file. A controller lives as long as its container, so
 * the tests use a fresh ProviderContainer to see what a new start would read. Setting the value
 * already held must neither signal nor write, and ids that are not recognised give the defaults.
 */
#include "core/providers/provider.h"
#include "core/storage/ui_prefs.h"
#include "design_statics.h"
#include "shared/design/appearance/accent_preset_controller.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "shared/design/appearance/theme_style_controller.h"
#include "support/temp_home.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace orvane {
namespace {

// The theme controller writes global style ids, so the base fixture has to reset them or one
// test's style would leak into the next.
class AppearanceControllersTest : public test::DesignStaticsTest {
protected:
    QString prefsPath() const { return home.appDir() + QStringLiteral("/ui_prefs.json"); }
    // Preference writes land in the background: wait for them before looking at the file.
    QJsonObject prefs() const
    {
        UiPrefs::flush();
        return QJsonDocument::fromJson(test::readFile(prefsPath())).object();
    }
    bool prefsWritten() const
    {
        UiPrefs::flush();
        return QFile::exists(prefsPath());
    }
    // The flush comes first so that a write still pending from a controller cannot land later and
    // replace the JSON stored here.
    void storePrefs(const QByteArray &json)
    {
        UiPrefs::flush();
        test::writeFile(prefsPath(), json);
    }

    // Declared before the container, so it is built first and destroyed last: the temporary home
    // exists for as long as any controller in the container does.
    test::TempHome home;
    ProviderContainer container;
};

TEST_F(AppearanceControllersTest, ThemeStyleIsReadIntoTheTables)
{
    storePrefs(R"({"themeStyle":{"light":"arctic","dark":"black"}})");
    EXPECT_EQ(container.read(themeStyleProvider), (ThemeStyle{QStringLiteral("arctic"), QStringLiteral("black")}));
    EXPECT_EQ(VurireColors::lightStyle, QStringLiteral("arctic"));
    EXPECT_EQ(VurireColors::darkStyle, QStringLiteral("black"));
    // The style id has to reach the palette as well: black gives a pure black background.
    EXPECT_EQ(AppV2Palette::of(Brightness::dark).background, QColor::fromRgba(0xFF000000));

    // Built again (here: in a fresh container) from a file of odd values.
    storePrefs(R"({"themeStyle":{"light":"Arctic","dark":7}})");
    ProviderContainer other;
    // Arctic fails on its capital letter and 7 on its type. Both sides return to the defaults, and
    // the statics must follow, replacing the arctic and black left by the first read.
    EXPECT_EQ(other.read(themeStyleProvider), ThemeStyle{});
    EXPECT_EQ(VurireColors::lightStyle, QStringLiteral("day"));
    EXPECT_EQ(VurireColors::darkStyle, QStringLiteral("night"));
}

TEST_F(AppearanceControllersTest, ThemeStyleSetKeepsMissingSideAndWritesOnlyChanges)
{
    ThemeStyleController &c = *container.notifier(themeStyleProvider);
    QSignalSpy changed(&c, &ThemeStyleController::changed);
    std::vector<ThemeStyle> heard;
    // Listening does not report the value already present: the three changes below give exactly
    // three entries.
    auto subscription = container.listen(themeStyleProvider, [&](const ThemeStyle &s) { heard.push_back(s); });

    c.set(QStringLiteral("day"), std::nullopt); // unchanged
    c.reset();                                  // already the defaults
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(prefsWritten());

    // A missing side means keep it, so light stays day. The file still receives both sides.
    c.set(std::nullopt, QStringLiteral("black"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c.state(), (ThemeStyle{QStringLiteral("day"), QStringLiteral("black")}));
    EXPECT_EQ(VurireColors::darkStyle, QStringLiteral("black"));
    EXPECT_EQ(prefs().value(QStringLiteral("themeStyle")).toObject(),
              (QJsonObject{{QStringLiteral("light"), QStringLiteral("day")},
                           {QStringLiteral("dark"), QStringLiteral("black")}}));

    c.setLight(QStringLiteral("arctic"));
    EXPECT_EQ(c.dark(), QStringLiteral("black"));
    EXPECT_EQ(VurireColors::lightStyle, QStringLiteral("arctic"));
    EXPECT_EQ(container.read(themeStyleProvider), (ThemeStyle{QStringLiteral("arctic"), QStringLiteral("black")}));
    // The temporary container has no state from this one, so it shows what was stored. No flush
    // comes before it: the new style must be visible even if the file write is still pending.
    EXPECT_EQ(ProviderContainer().read(themeStyleProvider),
              (ThemeStyle{QStringLiteral("arctic"), QStringLiteral("black")}));

    c.reset();
    EXPECT_EQ(c.state(), ThemeStyle{});
    EXPECT_EQ(VurireColors::lightStyle, QStringLiteral("day"));
    EXPECT_EQ(VurireColors::darkStyle, QStringLiteral("night"));
    EXPECT_EQ(ProviderContainer().read(themeStyleProvider), ThemeStyle{});
    // One each for set, setLight and reset; the two calls at the top that changed nothing do not
    // count.
    EXPECT_EQ(changed.count(), 3);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (ThemeStyle{QStringLiteral("day"), QStringLiteral("black")}));
}

TEST_F(AppearanceControllersTest, AccentPresetFromFileAndSetOnlyOnChange)
{
    storePrefs(R"({"accentPreset":"coral","other":1})");
    AccentPresetController &c = *container.notifier(accentPresetProvider);
    EXPECT_EQ(c.state(), AccentPreset::coral);
    QSignalSpy changed(&c, &AccentPresetController::changed);

    // With the file gone, a needless write would show up as a new file. Setting coral again must
    // not create one.
    QFile::remove(prefsPath());
    c.setPreset(AccentPreset::coral);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(prefsWritten());

    c.setPreset(AccentPreset::sea);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c.presetId(), QStringLiteral("sea"));
    EXPECT_EQ(prefs().value(QStringLiteral("accentPreset")).toString(), QStringLiteral("sea"));

    c.reset();
    EXPECT_EQ(c.state(), AccentPreset::royal);
    EXPECT_EQ(container.read(accentPresetProvider), AccentPreset::royal);
    EXPECT_EQ(ProviderContainer().read(accentPresetProvider), AccentPreset::royal);

    // Ids are case-sensitive, so this falls back to royal. It takes a fresh container, because the
    // existing one already holds its state.
    storePrefs(R"({"accentPreset":"Sea"})");
    EXPECT_EQ(ProviderContainer().read(accentPresetProvider), AccentPreset::royal);
}

TEST_F(AppearanceControllersTest, AmbientBackdropDrivesTheSharedModeAndThePreference)
{
    auto &shared = ambientBackdropMode();
    // Must come before the controller is built: with nothing stored, it takes its starting state
    // from the shared mode.
    shared.set(AmbientBackdropMode::home);
    AmbientBackdropController &c = *container.notifier(ambientBackdropProvider);
    EXPECT_EQ(c.state(), AmbientBackdropMode::home);

    std::vector<AmbientBackdropMode> seen;
    const int token = shared.subscribe([&](const AmbientBackdropMode &m) {
        // Backdrops see the new mode before the controller publishes it.
        EXPECT_EQ(c.state(), AmbientBackdropMode::home);
        seen.push_back(m);
    });
    QSignalSpy changed(&c, &AmbientBackdropController::changed);

    c.set(AmbientBackdropMode::home);
    EXPECT_FALSE(prefsWritten());
    EXPECT_EQ(changed.count(), 0);

    c.set(AmbientBackdropMode::all);
    EXPECT_EQ(shared.value(), AmbientBackdropMode::all);
    EXPECT_EQ(c.modeId(), QStringLiteral("all"));
    EXPECT_EQ(prefs().value(QStringLiteral("ambientBackdrop")).toString(), QStringLiteral("all"));
    // Has to happen before the reset: the callback expects the controller to be at home still, but
    // by then it is at all. It also keeps the off change out of the seen list.
    shared.unsubscribe(token);

    c.reset();
    EXPECT_EQ(shared.value(), AmbientBackdropMode::off);
    EXPECT_EQ(prefs().value(QStringLiteral("ambientBackdrop")).toString(), QStringLiteral("off"));
    // Counts the change to all and the reset to off; setting home again added nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(seen, (std::vector<AmbientBackdropMode>{AmbientBackdropMode::all}));
}

} // namespace
} // namespace orvane
