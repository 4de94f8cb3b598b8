// The chart settings: how they are read from the preference file (with the
// older single-string key), which changes are stored, the equality rule by
// plumpness to the thousandth, the looks' ids and the stocking materials.

#include "core/providers/provider.h"
#include "core/storage/ui_prefs.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

namespace orvane::settings {
namespace {

using Style = StockingChartStyle;
using Preset = StockingColorPreset;

// The values are given in the order enabled, style, preset, plumpness, which the brace list relies
// on.
CacheStockingSettings settings(bool enabled, Style style, Preset preset, double plumpness)
{
    return {enabled, style, preset, plumpness};
}

// Gives each test a temporary home with its own preference file, plus helpers that look at that
// file from outside the controller. GoogleTest builds a new fixture for each test, so container
// starts without provider state from the test before.
class CacheStockingSettingsTest : public test::TempHomeTest {
protected:
    QString prefsPath() const { return home.appDir() + QStringLiteral("/ui_prefs.json"); }
    // Preference writes land in the background: wait for them before looking.
    QByteArray onDisk() const
    {
        // Without the flush a pending write could be missed, and a check that nothing was stored
        // would pass too early.
        UiPrefs::flush();
        return QFile::exists(prefsPath()) ? test::readFile(prefsPath()) : QByteArray();
    }
    // A missing file, malformed JSON or a cacheStocking value that is not an object all come back
    // as an empty object, so comparisons with an expected object fail plainly instead of crashing.
    QJsonObject stored() const
    {
        return QJsonDocument::fromJson(onDisk()).object().value(QStringLiteral("cacheStocking")).toObject();
    }
    // Flushing first keeps an earlier queued write from landing on top of the text the test puts
    // in place.
    void storePrefs(const QByteArray &json)
    {
        UiPrefs::flush();
        test::writeFile(prefsPath(), json);
    }
    // A temporary container has no provider state yet, so the settings are built anew from the
    // preferences rather than taken from the fixture's container. It still reads through UiPrefs,
    // and so also sees changes the writer holds but could not put on disk.
    CacheStockingSettings readFresh() const { return ProviderContainer().read(cacheStockingSettingsProvider); }

    ProviderContainer container;
};

TEST_F(CacheStockingSettingsTest, ReadsTheStoredObjectOrTheOlderStyleKey)
{
    // With no preference stored, the defaults apply.
    EXPECT_EQ(readFresh(), settings(false, Style::sunlit, Preset::black, 0.2));

    struct Case {
        const char *file;
        CacheStockingSettings expected;
    };
    // Members are judged one by one, so an unusable one falls back without spoiling its
    // neighbours. In the first row "yes" is no boolean and gives false, the empty style gives
    // sunlit, navy is taken, and a plumpness of 7 is limited to 1.0. An array under cacheStocking
    // is not an object, so the older key is read instead. Ids are case-sensitive: "Navy" gives
    // black.
    const Case cases[] = {
        {R"({"cacheStocking":{"enabled":"yes","skinStyle":"","stockingColor":"navy","plumpness":7}})",
         settings(false, Style::sunlit, Preset::navy, 1.0)},
        {R"({"cacheChartStyle":"porcelain"})", settings(false, Style::porcelain, Preset::black, 0.2)},
        {R"({"cacheStocking":[1],"cacheChartStyle":"porcelain"})",
         settings(false, Style::porcelain, Preset::black, 0.2)},
        {R"({"cacheStocking":{"enabled":true,"skinStyle":"porcelain","stockingColor":"opaque_black","plumpness":0.35},)"
         R"("cacheChartStyle":"sunlit"})",
         settings(true, Style::porcelain, Preset::opaqueBlack, 0.35)},
        // The object wins over the older key even when its members are unusable.
        {R"({"cacheStocking":{"skinStyle":7,"stockingColor":"Navy","plumpness":"0.5"},"cacheChartStyle":"porcelain"})",
         settings(false, Style::sunlit, Preset::black, 0.2)},
        {R"({"cacheStocking":{"enabled":1,"plumpness":-3}})", settings(false, Style::sunlit, Preset::black, 0)},
        {R"({"cacheChartStyle":""})", settings(false, Style::sunlit, Preset::black, 0.2)},
        {R"([1,2])", settings(false, Style::sunlit, Preset::black, 0.2)},
        {R"(not json)", settings(false, Style::sunlit, Preset::black, 0.2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        storePrefs(c.file);
        const CacheStockingSettings read = readFresh();
        EXPECT_EQ(read, c.expected);
        // The equality above only compares plumpness to the thousandth, so the value itself is
        // checked as well.
        EXPECT_EQ(read.plumpness, c.expected.plumpness);
    }
}

TEST_F(CacheStockingSettingsTest, StoresOnlyEffectiveChangesInTheirStoredForm)
{
    // The container owns the controller; this reference is valid only while the container lives.
    CacheStockingSettingsController &c = *container.notifier(cacheStockingSettingsProvider);
    QSignalSpy changed(&c, &CacheStockingSettingsController::changed);

    // 0.2004 rounds to 200 thousandths, the same as the default 0.2, so the change is dropped: no
    // signal, no write, and the state keeps 0.2 instead of taking the new value. The reset finds
    // the defaults already in place and is dropped too.
    c.change({.plumpness = 0.2004});
    c.reset();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(c.state().plumpness, 0.2);
    EXPECT_TRUE(onDisk().isEmpty());

    // 0.2006 rounds to 201 thousandths and counts as a change. Rounding only decides equality; the
    // value kept and stored is the exact 0.2006.
    c.change({.plumpness = 0.2006});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c.state().plumpness, 0.2006);
    // Members in their fixed order, the ids as stored.
    const QByteArray text = onDisk();
    // The raw text is searched because comparing QJsonObject values says nothing about the order
    // in the file. The patterns also expect no space after the colon.
    const qsizetype enabled = text.indexOf(R"("enabled":false)");
    const qsizetype style = text.indexOf(R"("skinStyle":"sunlit")");
    const qsizetype colour = text.indexOf(R"("stockingColor":"black")");
    const qsizetype plumpness = text.indexOf(R"("plumpness":)");
    // indexOf gives -1 for a missing member. With the first position at least 0 and the rest
    // strictly rising, all four must have been found.
    EXPECT_TRUE(enabled >= 0 && enabled < style && style < colour && colour < plumpness) << text.constData();
    EXPECT_EQ(stored().value("plumpness").toDouble(), 0.2006);
    EXPECT_EQ(readFresh().plumpness, 0.2006);

    // Plumpness is not named here, so it must stay at 0.2006 in both the file and the state.
    c.change({.enabled = true, .skinStyle = Style::porcelain, .stockingColor = Preset::glossyNude});
    EXPECT_EQ(
        stored(),
        (QJsonObject{
            {"enabled", true}, {"skinStyle", "porcelain"}, {"stockingColor", "glossy_nude"}, {"plumpness", 0.2006}}));
    EXPECT_EQ(container.read(cacheStockingSettingsProvider),
              settings(true, Style::porcelain, Preset::glossyNude, 0.2006));

    // Out-of-range and non-finite plumpness are sanitised before they are kept.
    c.change({.plumpness = 4});
    // A finite value out of range goes to the nearest end: 4 becomes 1.0.
    EXPECT_EQ(c.state().plumpness, 1.0);
    EXPECT_EQ(stored().value("plumpness").toDouble(), 1.0);
    // NaN has no nearest end and cannot be written as a JSON number, so it becomes the default 0.2
    // before it reaches the state or the file.
    c.change({.plumpness = std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(c.state().plumpness, 0.2);
    EXPECT_EQ(stored().value("plumpness").toDouble(), 0.2);
    // The state is already 0.2 after the NaN. Moving to 0.9 first shows that negative infinity
    // really sets 0.2, neither being ignored nor being limited to 0 like a finite negative value.
    c.change({.plumpness = 0.9});
    c.change({.plumpness = -std::numeric_limits<double>::infinity()});
    EXPECT_EQ(c.state().plumpness, 0.2);

    // Unlike the first reset, this one has something to undo. It writes the defaults out as a full
    // object rather than removing the key.
    c.reset();
    EXPECT_EQ(c.state(), CacheStockingSettings{});
    EXPECT_EQ(
        stored(),
        (QJsonObject{{"enabled", false}, {"skinStyle", "sunlit"}, {"stockingColor", "black"}, {"plumpness", 0.2}}));
    EXPECT_EQ(readFresh(), CacheStockingSettings{});
}

// A change whose write fails stays on screen and in the preference writer,
// the user hears of it once, and the next write takes it to disk.
TEST_F(CacheStockingSettingsTest, AFailedWriteIsToldOnceAndKeptForTheNextWrite)
{
    // Toast state is static and shared by all tests in the process, so it is cleared before the
    // overlay is attached and again at the end.
    OrvaneToast::resetForTesting();
    OrvaneToast::attachOverlay();
    // Nothing may be waiting to be written when the folder goes, or the writer could interfere
    // with the setup below.
    UiPrefs::flush();
    ASSERT_TRUE(QDir(home.appDir()).removeRecursively());
    // A plain file now sits at the folder's path, so ui_prefs.json cannot be created beneath it
    // and the write must fail.
    test::writeFile(home.appDir(), "not a folder");
    CacheStockingSettingsController &c = *container.notifier(cacheStockingSettingsProvider);
    // Toasts are counted from here, so the check does not depend on the counter's starting value.
    const int sequence = OrvaneToast::sequenceCounter();

    // Both changes are made before the test waits for anything, so they share a single failure.
    c.change({.enabled = true});
    c.change({.stockingColor = StockingColorPreset::navy});
    ASSERT_TRUE(test::waitUntil([] { return OrvaneToast::overlayToast().has_value(); }));
    EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("设置没有保存，请稍后重试"));
    EXPECT_EQ(OrvaneToast::overlayToast()->tone, OrvaneTone::coral);
    // Waits for the writer to finish and then handles queued events, so that a second toast would
    // have had its chance to appear before they are counted.
    test::runUntil(UiPrefs::whenWritten());
    QCoreApplication::processEvents();
    EXPECT_EQ(OrvaneToast::sequenceCounter(), sequence + 1) << "two changes of one failed write, one toast";
    EXPECT_TRUE(c.state().enabled);
    EXPECT_TRUE(readFresh().enabled) << "reads still see the kept change";

    // Frees the path again. The next write has to create the folder itself, as the test does not
    // put it back.
    ASSERT_TRUE(QFile::remove(home.appDir()));
    c.change({.plumpness = 0.5});
    // The file holds all three changes, although only plumpness was changed since the failure: the
    // two earlier ones were kept and went along with this write.
    EXPECT_EQ(stored(),
              (QJsonObject{{"enabled", true}, {"skinStyle", "sunlit"}, {"stockingColor", "navy"}, {"plumpness", 0.5}}));
    OrvaneToast::detachOverlay();
    OrvaneToast::resetForTesting();
}

TEST_F(CacheStockingSettingsTest, AFixedStartAndNoPersistenceLeaveTheFileAlone)
{
    const QByteArray file = R"({"cacheStocking":{"enabled":true,"stockingColor":"navy"}})";
    storePrefs(file);
    // Style, colour and plumpness differ from the file on purpose, so a controller that read the
    // file instead of taking the fixed start would be noticed.
    const CacheStockingSettings start = settings(true, Style::porcelain, Preset::sakura, 0.7);
    ProviderContainer fixed;
    // The factory captures start by value, so it does not depend on the local variable. The false
    // passed to the controller turns persistence off.
    cacheStockingSettingsProvider.overrideIn(
        fixed, [start] { return std::make_unique<CacheStockingSettingsController>(start, false); });
    CacheStockingSettingsController &c = *fixed.notifier(cacheStockingSettingsProvider);
    EXPECT_EQ(c.state(), start);
    c.change({.stockingColor = Preset::white});
    EXPECT_EQ(c.state(), settings(true, Style::porcelain, Preset::white, 0.7));
    // Compared byte for byte: the file names only two members, so even a write of unchanged
    // settings in the full stored form would show.
    EXPECT_EQ(onDisk(), file);
}

TEST(CacheStockingSettings, EqualityAndHashGoByThePlumpnessBucket)
{
    const CacheStockingSettings base;
    struct Case {
        double plumpness;
        bool equal;
    };
    // The limits lie halfway between thousandths: 0.2004 and 0.1996 both round to 200, while
    // 0.2006 gives 201. NaN falls in the bucket of the default 0.2.
    for (const Case c : {Case{0.2004, true}, Case{0.1996, true}, Case{0.2006, false}, Case{0.19, false},
                         Case{std::numeric_limits<double>::quiet_NaN(), true}}) {
        SCOPED_TRACE(c.plumpness);
        CacheStockingSettings other;
        // Set directly on the member, which skips the sanitising in change and copyWith. Equality
        // and hash therefore have to cope with NaN themselves; a plain comparison would make NaN
        // unequal to everything.
        other.plumpness = c.plumpness;
        EXPECT_EQ(base == other, c.equal);
        if (c.equal) {
            // Both sides need the same seed, as the hash depends on it.
            EXPECT_EQ(qHash(base, 7), qHash(other, 7));
        }
    }
    // The value is limited before it is scaled, so 1.7 counts as 1.0 and gives 1000.
    EXPECT_EQ(CacheStockingSettings::plumpnessBucket(1.7), 1000);
    // 0.0005 is half a thousandth and rounds up to 1.
    EXPECT_EQ(CacheStockingSettings::plumpnessBucket(0.0005), 1);
    CacheStockingSettings on;
    on.enabled = true;
    EXPECT_NE(base, on);
    EXPECT_NE(qHash(base), qHash(on));
    CacheStockingSettings navy;
    navy.stockingColor = Preset::navy;
    EXPECT_NE(base, navy);

    // copyWith leaves base as it is and returns the altered copy, so base can serve again in the
    // next lines.
    const CacheStockingSettings changed = base.copyWith({.stockingColor = Preset::white});
    EXPECT_EQ(changed, settings(false, Style::sunlit, Preset::white, 0.2));
    // Infinity ends at 0.2, not at the upper limit of 1.0, while the finite -0.5 below is limited
    // to 0.
    EXPECT_EQ(base.copyWith({.plumpness = std::numeric_limits<double>::infinity()}).plumpness, 0.2);
    EXPECT_EQ(base.copyWith({.plumpness = -0.5}).plumpness, 0.0);
}

TEST(CacheStockingLooks, IdsLabelsAndSwatchesRoundTrip)
{
    EXPECT_EQ(stockingChartStyleLabel(Style::porcelain), QStringLiteral("清透水光"));
    EXPECT_EQ(stockingChartStyleLabel(Style::sunlit), QStringLiteral("午后窗光"));
    EXPECT_EQ(stockingChartStyleSkinTone(Style::sunlit), 0xFFEDC6B0u);
    // Ids are what the preference file stores, so each must lead back to its own style.
    for (Style s : allStockingChartStyles)
        EXPECT_EQ(stockingChartStyleFromId(stockingChartStyleId(s)), s);
    // No id, an empty one and one in the wrong case all give sunlit; nothing is reported as an
    // error.
    for (const std::optional<QString> &id :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("Porcelain")})
        EXPECT_EQ(stockingChartStyleFromId(id), Style::sunlit);

    struct Case {
        Preset preset;
        const char *id;
        const char *label;
        QRgb color;
    };
    // The ids here are the stored form. Renaming one would make settings saved under it read back
    // as black, the fallback for unknown ids.
    const Case cases[] = {
        {Preset::black, "black", "魅影黑丝", 0xFF342828},
        {Preset::opaqueBlack, "opaque_black", "纯黑裤袜", 0xFF23222A},
        {Preset::glossyNude, "glossy_nude", "油亮肉丝", 0xFFE7BEA6},
        {Preset::white, "white", "雪雾白丝", 0xFFF4F0F7},
        {Preset::burgundy, "burgundy", "勃艮第酒红", 0xFF9C223B},
        {Preset::navy, "navy", "深海绀蓝", 0xFF264591},
        {Preset::violet, "violet", "微醺紫罗兰", 0xFF7736A3},
        {Preset::caramel, "caramel", "焦糖可可", 0xFFA85B31},
        {Preset::sakura, "sakura", "樱花粉丝", 0xFFF0739D},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(stockingColorPresetId(c.preset), QString::fromLatin1(c.id));
        // Labels hold Chinese text and need UTF-8 decoding; the ids are plain ASCII.
        EXPECT_EQ(stockingColorPresetLabel(c.preset), QString::fromUtf8(c.label));
        EXPECT_EQ(stockingColorPresetColor(c.preset), c.color);
        EXPECT_EQ(stockingColorPresetFromId(QString::fromLatin1(c.id)), c.preset);
    }
    // The enumerator's spelling is not an id; the stored form is opaque_black.
    EXPECT_EQ(stockingColorPresetFromId(QStringLiteral("opaqueBlack")), Preset::black);
    EXPECT_EQ(stockingColorPresetFromId(std::nullopt), Preset::black);
}

TEST(StockingColorSpec, SheerStockingsFollowTheSkinAndSolidOnesThePalette)
{
    // For white in the dark theme these values are the same in both styles.
    for (bool sunlit : {false, true}) {
        const StockingColorSpec white = StockingColorSpec::of(Preset::white, true, sunlit);
        EXPECT_EQ(white.faceColor, 0xFFF2EFF7u);
        EXPECT_EQ(white.glossStrength, 0.15);
        EXPECT_TRUE(white.isLight);
    }
    // In the sunlit style, black keeps its face colour and skin tint in both themes. The table
    // below shows that the style does matter: in the light theme the porcelain face is 0xFF403235,
    // not 0xFF473532.
    for (bool dark : {false, true}) {
        const StockingColorSpec black = StockingColorSpec::of(Preset::black, dark, true);
        EXPECT_EQ(black.faceColor, 0xFF473532u);
        EXPECT_EQ(black.skinTint, 0xFFD9C7BEu);
    }

    struct Case {
        Preset preset;
        bool dark;
        bool sunlit;
        // A pointer to member, so that each row can name the colour it checks and one loop serves
        // them all.
        QRgb StockingColorSpec::*field;
        QRgb value;
    };
    const Case colours[] = {
        {Preset::black, false, false, &StockingColorSpec::faceColor, 0xFF403235},
        {Preset::black, true, false, &StockingColorSpec::highlight, 0xFFF3E2DC},
        {Preset::black, true, true, &StockingColorSpec::highlight, 0xFFF6E2D6},
        {Preset::opaqueBlack, false, true, &StockingColorSpec::lineColor, 0xFF141319},
        {Preset::opaqueBlack, true, false, &StockingColorSpec::lineColor, 0xFF423F4E},
        {Preset::opaqueBlack, true, true, &StockingColorSpec::strapHighlight, 0xFF363442},
        {Preset::glossyNude, true, false, &StockingColorSpec::edgeColor, 0xFFA7766A},
        {Preset::glossyNude, false, true, &StockingColorSpec::faceColor, 0xFFDFAA8E},
        {Preset::white, false, true, &StockingColorSpec::faceColor, 0xFFF8F5FB},
        {Preset::white, true, false, &StockingColorSpec::edgeColor, 0xFFFAF8FE},
        {Preset::white, false, false, &StockingColorSpec::strapColor, 0xFFD5CEDF},
        {Preset::burgundy, true, true, &StockingColorSpec::bandHighlight, 0xFFCC546C},
        {Preset::navy, false, false, &StockingColorSpec::faceColor, 0xFF3759B0},
        {Preset::violet, false, true, &StockingColorSpec::strapHighlight, 0xFFAB70D4},
        {Preset::caramel, true, false, &StockingColorSpec::rimLight, 0xFFF3D1B4},
        {Preset::sakura, false, false, &StockingColorSpec::lineColor, 0xFFAD3161},
        {Preset::sakura, true, true, &StockingColorSpec::skinTint, 0xFFFFD4E3},
    };
    for (const Case &c : colours) {
        SCOPED_TRACE(testing::Message() << stockingColorPresetId(c.preset).toStdString() << " dark " << c.dark
                                        << " sunlit " << c.sunlit);
        EXPECT_EQ(StockingColorSpec::of(c.preset, c.dark, c.sunlit).*c.field, c.value);
    }

    struct Numbers {
        Preset preset;
        bool dark;
        double density, edgeExponent, tintStrength, glossStrength;
        bool isOpaque, isGlossy, isLight;
    };
    // Some presets appear in both themes because their gloss depends on it: glossy nude goes from
    // 0.56 in light to 0.5 in dark, sakura from 0.12 to 0.14.
    const Numbers numbers[] = {
        {Preset::black, false, 0.28, 1.82, 0.34, 0.14, false, false, false},
        {Preset::opaqueBlack, true, 1.0, 1.0, 0, 0, true, false, false},
        {Preset::glossyNude, false, 0.17, 1.72, 0.24, 0.56, false, true, false},
        {Preset::glossyNude, true, 0.17, 1.72, 0.24, 0.5, false, true, false},
        {Preset::white, false, 0.48, 1.42, 0, 0.18, false, false, true},
        {Preset::burgundy, false, 0.19, 2.15, 0.22, 0.11, false, false, false},
        {Preset::navy, true, 0.21, 2.1, 0.22, 0.13, false, false, false},
        {Preset::violet, false, 0.2, 2.12, 0.22, 0.11, false, false, false},
        {Preset::caramel, false, 0.18, 2.16, 0.22, 0.12, false, false, false},
        {Preset::sakura, false, 0.17, 2.15, 0.18, 0.12, false, false, false},
        {Preset::sakura, true, 0.17, 2.15, 0.18, 0.14, false, false, false},
    };
    for (const Numbers &n : numbers) {
        SCOPED_TRACE(testing::Message() << stockingColorPresetId(n.preset).toStdString() << " dark " << n.dark);
        const StockingColorSpec s = StockingColorSpec::of(n.preset, n.dark, false);
        // These compare doubles exactly, so a spec value that came out of arithmetic with a tiny
        // rounding error would fail.
        EXPECT_EQ(s.density, n.density);
        EXPECT_EQ(s.edgeExponent, n.edgeExponent);
        EXPECT_EQ(s.tintStrength, n.tintStrength);
        EXPECT_EQ(s.glossStrength, n.glossStrength);
        EXPECT_EQ(s.isOpaque, n.isOpaque);
        EXPECT_EQ(s.isGlossy, n.isGlossy);
        EXPECT_EQ(s.isLight, n.isLight);
    }
}

TEST(CacheStockingDatum, KeyIdPrefersTheKeyThenTheCategoryThenTheLabel)
{
    // The fields are filled from the weakest to the strongest and earlier ones stay set, so each
    // step shows that the new field takes over from those before it.
    CacheStockingDatum d;
    d.label = QStringLiteral("图片");
    EXPECT_EQ(d.keyId(), QStringLiteral("图片"));
    d.category = CachedAttachmentCategory::thumbnail;
    EXPECT_EQ(d.keyId(), QStringLiteral("thumbnail"));
    d.key = QStringLiteral("task");
    EXPECT_EQ(d.keyId(), QStringLiteral("task"));

    // keyId returns these names when no key is set, so changing one changes the id of such a
    // datum.
    const std::pair<CachedAttachmentCategory, const char *> names[] = {
        {CachedAttachmentCategory::image, "image"}, {CachedAttachmentCategory::thumbnail, "thumbnail"},
        {CachedAttachmentCategory::voice, "voice"}, {CachedAttachmentCategory::video, "video"},
        {CachedAttachmentCategory::file, "file"},   {CachedAttachmentCategory::other, "other"},
    };
    for (const auto &[category, name] : names)
        EXPECT_EQ(cachedAttachmentCategoryName(category), QString::fromLatin1(name));
}

} // namespace
} // namespace orvane::settings
