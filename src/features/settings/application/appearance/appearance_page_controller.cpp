/*
 * Turns the appearance settings into selectable rows and sends the user's choices back through the
 * providers' notifiers. Mode, night hours, accent, style and backdrop are followed: choosing one
 * only calls its notifier, and the rows move when the provider's change runs follow. Wallpaper,
 * bubble style and card opacity are working copies, read in build, changed here first and then
 * handed to their notifiers. A drag touches the working copy alone until the matching commit call.
 * The desktop icon runs beside this: its status is loaded after build, and syncIcon applies the
 * icon for the current accent and brightness.
 */
#include "features/settings/application/appearance/appearance_page_controller.h"

#include "core/errors/api_exception.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/appearance/accent_preset_controller.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "shared/design/appearance/theme_style_controller.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

struct ModeEntry {
    const char *id;
    QString label;
    const char *icon;
};

// The ids travel both ways: follow compares them with themeModeName, and chooseMode parses them
// with themeModeFromName. The exception is scheduled, which both treat as the night-hours setting
// and not as a theme mode.
const QList<ModeEntry> &modeEntries()
{
    static const QList<ModeEntry> entries{
        {"system", QStringLiteral("跟随系统"), "brightness-auto"},
        {"light", QStringLiteral("浅色"), "light-mode"},
        {"dark", QStringLiteral("深色"), "dark-mode"},
        {"scheduled", QStringLiteral("按时间段自动"), "night-light"},
    };
    return entries;
}

// dark decides which of the two style slots, light or dark, an entry is compared with and written
// to. The two colours are only copied into the row.
struct StyleEntry {
    const char *id;
    QString label;
    bool dark;
    QColor background;
    QColor card;
};

const QList<StyleEntry> &styleEntries()
{
    static const QList<StyleEntry> entries{
        {"day", QStringLiteral("日间"), false, QColor(0xF4, 0xF5, 0xF8), QColor(Qt::white)},
        {"arctic", QStringLiteral("北极"), false, QColor(0xE6, 0xEE, 0xF8), QColor(Qt::white)},
        {"night", QStringLiteral("夜间"), true, QColor(0x0F, 0x11, 0x15), QColor(0x1F, 0x23, 0x2B)},
        {"black", QStringLiteral("深夜"), true, QColor(Qt::black), QColor(0x1C, 0x1C, 0x1E)},
    };
    return entries;
}

struct BubbleShape {
    double radius;
    QString label;
};

const QList<BubbleShape> &bubbleShapes()
{
    static const QList<BubbleShape> shapes{
        {20.0, QStringLiteral("圆润")},
        {14.0, QStringLiteral("标准")},
        {8.0, QStringLiteral("方正")},
    };
    return shapes;
}

// Rounds half away from zero, so 12.5 gives 13% and -12.5 gives -13%. Going through an integer
// also means that -0.3 shows as 0% without a minus sign.
QString percentText(double value)
{
    return QString::number(qint64(std::lround(value))) + QLatin1Char('%');
}

// One fixed decimal keeps the keys uniform: 15.5 ends in 15.5 and 20 ends in 20.0. Steps must
// therefore differ in their first decimal, or two rows would share a key.
QString measureKey(const char *prefix, double value)
{
    return QLatin1String(prefix) + QString::number(value, 'f', 1);
}

} // namespace

// Keep these ascending: appearanceFontLabel resolves a tie to the entry that comes first.
const QList<FontSizeStep> &appearanceFontSizes()
{
    static const QList<FontSizeStep> sizes{
        {13.0, QStringLiteral("小")},   {14.0, QStringLiteral("较小")}, {15.5, QStringLiteral("标准")},
        {17.0, QStringLiteral("较大")}, {19.0, QStringLiteral("大")},
    };
    return sizes;
}

// Names the nearest step for any size: 16 is 0.5 from 15.5 and 1 from 17, so it gets the label of
// 15.5. 14.75 lies exactly between 14 and 15.5 and keeps the label of 14. Sizes beyond the ends
// get the first or last label.
QString appearanceFontLabel(double size)
{
    const QList<FontSizeStep> &sizes = appearanceFontSizes();
    const FontSizeStep *best = &sizes.first();
    for (const FontSizeStep &step : sizes) {
        // Strictly nearer only: on a tie the earlier, smaller size stays.
        if (std::abs(step.size - size) < std::abs(best->size - size))
            best = &step;
    }
    return best->label;
}

// The real icon functions; the other constructor accepts a different pair, so the page can run
// without touching the desktop icon.
AppearanceIconHost AppearanceIconHost::system()
{
    return {&AppIconService::getStatus, &AppIconService::applyIcon};
}

AppearancePageController::AppearancePageController() : AppearancePageController(AppearanceIconHost::system()) {}

// Each list model takes a function that gives a row's identity and exposes the whole struct under
// the single role row. Identities must be unique within a list.
AppearancePageController::AppearancePageController(AppearanceIconHost icons)
    : m_icons(std::move(icons)),
      m_themeOptions([](const AppearanceThemeOption &r) { return r.id; },
                     {{"row", [](const AppearanceThemeOption &r) { return QVariant::fromValue(r); }}}),
      m_styleOptions([](const AppearanceStyleOption &r) { return r.id; },
                     {{"row", [](const AppearanceStyleOption &r) { return QVariant::fromValue(r); }}}),
      m_accentOptions([](const AppearanceChoice &r) { return r.id; },
                      {{"row", [](const AppearanceChoice &r) { return QVariant::fromValue(r); }}}),
      m_backdropOptions([](const AppearanceChoice &r) { return r.id; },
                        {{"row", [](const AppearanceChoice &r) { return QVariant::fromValue(r); }}}),
      m_wallpaperOptions([](const AppearanceChoice &r) { return r.id; },
                         {{"row", [](const AppearanceChoice &r) { return QVariant::fromValue(r); }}}),
      m_fontOptions([](const AppearanceMeasureChoice &r) { return r.key; },
                    {{"row", [](const AppearanceMeasureChoice &r) { return QVariant::fromValue(r); }}}),
      m_bubbleOptions([](const AppearanceMeasureChoice &r) { return r.key; },
                      {{"row", [](const AppearanceMeasureChoice &r) { return QVariant::fromValue(r); }}})
{
    // syncPillLabel depends on the busy state, so a start or end of the sync has to be announced
    // as an icon change.
    connect(&m_syncing, &ActionState::busyChanged, this, &AppearancePageController::iconChanged);
}

// The applied tokens are reached statically and do not belong to this object, so the subscription
// has to be ended by hand. A zero token means there is none.
AppearancePageController::~AppearancePageController()
{
    if (m_tokensToken)
        AppTheme::appliedTokens().unsubscribe(m_tokensToken);
}

quint64 AppearancePageController::build(Ref &ref)
{
    // The working copies: read once, not refreshed from outside while the page lives.
    m_background = ref.read(chatBackgroundProvider);
    m_bubbleStyle = ref.read(chatBubbleStyleProvider);
    m_cardOpacity = ref.read(cardOpacityProvider);

    // The callbacks below hold a guarded pointer, so a late call after the controller is gone does
    // nothing.
    QPointer<AppearancePageController> self(this);
    const auto again = [self](const auto &) {
        if (self)
            self->follow();
    };
    ref.listen(themeModeProvider, again);
    ref.listen(nightModeSettingsProvider, again);
    ref.listen(accentPresetProvider, again);
    ref.listen(themeStyleProvider, again);
    ref.listen(ambientBackdropProvider, again);

    // While no tokens have been applied, the page counts as light.
    const auto &tokens = AppTheme::appliedTokens().value();
    m_dark = tokens ? tokens->palette().isDark() : false;
    // A repeated build drops the earlier subscription first; otherwise each theme change would
    // call setDark twice.
    if (m_tokensToken)
        AppTheme::appliedTokens().unsubscribe(m_tokensToken);
    m_tokensToken = AppTheme::appliedTokens().subscribe([self](const std::optional<AppV2Tokens> &next) {
        if (self)
            self->setDark(next ? next->palette().isDark() : false);
    });

    patchWorkingRows();
    follow();
    // Not awaited: build returns at once, and the icon texts use the default status until
    // loadIconStatus announces the real one.
    spawnDetached(this, loadIconStatus(), "read the desktop icon status");
    // The value is constant, since the page learns of changes through lookChanged, workingChanged
    // and iconChanged.
    return 0;
}

// Rereads all five followed settings and rebuilds the four lists, whichever setting changed. When
// no longer mounted it skips the reads and works from the last known values.
void AppearancePageController::follow()
{
    if (ref().mounted()) {
        m_mode = ref().read(themeModeProvider);
        m_night = ref().read(nightModeSettingsProvider);
        m_accent = ref().read(accentPresetProvider);
        const ThemeStyle style = ref().read(themeStyleProvider);
        m_lightStyle = style.light;
        m_darkStyle = style.dark;
        m_backdrop = ref().read(ambientBackdropProvider).id();
    }

    std::vector<AppearanceThemeOption> modes;
    for (const ModeEntry &e : modeEntries()) {
        AppearanceThemeOption o;
        o.id = QLatin1String(e.id);
        o.label = e.label;
        o.icon = QLatin1String(e.icon);
        o.key = QStringLiteral("appearance-mode-") + o.id;
        // Exactly one kind of choice can win. With the night hours enabled and the mode dark, only
        // scheduled is selected; with them disabled, only dark is.
        o.selected = o.id == u"scheduled" ? m_night.enabled : !m_night.enabled && themeModeName(m_mode) == o.id;
        modes.push_back(o);
    }
    m_themeOptions.apply(std::move(modes));

    std::vector<AppearanceStyleOption> styles;
    for (const StyleEntry &e : styleEntries()) {
        AppearanceStyleOption o;
        o.id = QLatin1String(e.id);
        o.label = e.label;
        o.dark = e.dark;
        o.background = e.background;
        o.card = e.card;
        // Light and dark styles are chosen independently, so two tiles are normally selected at
        // once, for example arctic for light and black for dark.
        o.selected = (e.dark ? m_darkStyle : m_lightStyle) == o.id;
        o.accessibleName =
            (e.dark ? QStringLiteral("深色") : QStringLiteral("浅色")) + QStringLiteral("风格：") + e.label;
        o.key = QStringLiteral("appearance-style-") + o.id;
        styles.push_back(o);
    }
    m_styleOptions.apply(std::move(styles));

    std::vector<AppearanceChoice> accents;
    for (AccentPreset preset : AccentPreset::values()) {
        AppearanceChoice o;
        o.id = preset.name();
        o.label = preset.label();
        o.color = QColor::fromRgba(preset.tone(shownBrightness()).main);
        o.selected = preset == m_accent;
        o.accessibleName = QStringLiteral("主题色 ") + o.label;
        o.key = QStringLiteral("appearance-accent-") + o.id;
        accents.push_back(o);
    }
    m_accentOptions.apply(std::move(accents));

    std::vector<AppearanceChoice> backdrops;
    for (AmbientBackdropMode mode : AmbientBackdropMode::values()) {
        AppearanceChoice o;
        o.id = mode.id();
        o.label = mode.label();
        o.selected = o.id == m_backdrop;
        o.accessibleName = QStringLiteral("动态背景 ") + o.label;
        o.key = QStringLiteral("appearance-backdrop-") + o.id;
        backdrops.push_back(o);
    }
    m_backdropOptions.apply(std::move(backdrops));

    emit lookChanged();
    // The icon title and the synced check depend on the accent and on light or dark, both of which
    // may just have changed.
    emit iconChanged();
}

void AppearancePageController::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    // The accent colours are toned for the shown brightness, so a flip between light and dark
    // needs the rows rebuilt.
    follow();
}

// Rebuilds the three lists that show working copies, without reading any provider. It must run
// after each change of preset, font size or radius. Brightness and opacity appear in no row, so
// the drags skip it and only emit workingChanged.
void AppearancePageController::patchWorkingRows()
{
    std::vector<AppearanceChoice> tiles;
    for (const ChatBackgroundPreset &preset : ChatBackgroundPreset::all()) {
        AppearanceChoice o;
        o.id = preset.id;
        o.label = preset.label;
        o.selected = preset.id == m_background.presetId;
        o.accessibleName = QStringLiteral("聊天背景 ") + preset.label;
        o.key = QStringLiteral("appearance-wallpaper-") + preset.id;
        tiles.push_back(o);
    }
    m_wallpaperOptions.apply(std::move(tiles));

    std::vector<AppearanceMeasureChoice> sizes;
    for (const FontSizeStep &step : appearanceFontSizes()) {
        AppearanceMeasureChoice o;
        o.value = step.size;
        o.label = step.label;
        // The tolerance is below half the smallest gap between steps, which is 1, so at most one
        // row is selected. A size of 15.4 selects 15.5, while 15 selects nothing, although
        // appearanceFontLabel would still name its nearest step.
        o.selected = std::abs(m_bubbleStyle.fontSize - step.size) < 0.3;
        o.accessibleName = QStringLiteral("字号 ") + step.label;
        o.key = measureKey("appearance-font-", step.size);
        sizes.push_back(o);
    }
    m_fontOptions.apply(std::move(sizes));

    std::vector<AppearanceMeasureChoice> shapes;
    for (const BubbleShape &shape : bubbleShapes()) {
        AppearanceMeasureChoice o;
        o.value = shape.radius;
        o.label = shape.label;
        // Same idea with steps 6 apart: a radius of 14.4 selects 14, and 17 selects nothing.
        o.selected = std::abs(m_bubbleStyle.radius - shape.radius) < 0.5;
        o.accessibleName = QStringLiteral("气泡") + shape.label;
        o.key = measureKey("appearance-bubble-", shape.radius);
        shapes.push_back(o);
    }
    m_bubbleOptions.apply(std::move(shapes));

    emit workingChanged();
}

bool AppearancePageController::backdropOn() const
{
    return m_backdrop != u"off";
}

// The setting is a fraction and the slider works in percent, so 0.1 becomes 10. Only the slider
// value is clamped; brightnessText formats the unclamped number.
double AppearancePageController::brightnessValue() const
{
    return std::clamp(m_background.brightness * 100, -20.0, 20.0);
}

QString AppearancePageController::brightnessText() const
{
    return percentText(m_background.brightness * 100);
}

// Transparency is the complement of the stored opacity: 0.75 gives 25, and 1.0 gives 0. The slider
// ends at 50, so an opacity below 0.5 also gives 50.
double AppearancePageController::transparencyValue() const
{
    return std::clamp((1 - m_cardOpacity) * 100, 0.0, 50.0);
}

QString AppearancePageController::transparencyText() const
{
    return percentText((1 - m_cardOpacity) * 100);
}

// With silent auto sync the icon counts as synced whatever currentIcon holds. Otherwise the keys
// are compared, so choosing another accent can turn this false without a new status read.
bool AppearancePageController::iconSynced() const
{
    return m_iconStatus.silentAutoSync ||
           m_iconStatus.currentIcon == AppIconService::iconKeyFor(m_accent, shownBrightness());
}

QString AppearancePageController::iconHint() const
{
    return m_iconStatus.silentAutoSync ? QStringLiteral("实时同步") : QStringLiteral("24 套主题图标");
}

QString AppearancePageController::iconTitle() const
{
    return m_accent.label() + QStringLiteral(" · ") + (m_dark ? QStringLiteral("深色") : QStringLiteral("浅色"));
}

QString AppearancePageController::iconSubtitle() const
{
    if (m_iconStatus.silentAutoSync)
        return QStringLiteral("Dock 图标随外观自动同步");
    return iconSynced() ? QStringLiteral("主屏图标已同步") : QStringLiteral("点击右侧同步主屏图标");
}

// A running sync takes precedence over the synced state, which still describes the icon from
// before the request.
QString AppearancePageController::syncPillLabel() const
{
    if (m_syncing.busy())
        return QStringLiteral("同步中…");
    return iconSynced() ? QStringLiteral("已同步") : QStringLiteral("同步到桌面");
}

// Choosing scheduled enables the night hours and returns before the theme mode is touched. A name
// that themeModeFromName does not know is ignored.
void AppearancePageController::chooseMode(const QString &id)
{
    if (!mounted())
        return;
    if (id == u"scheduled") {
        if (auto *night = ref().notifier(nightModeSettingsProvider))
            night->setEnabled(true);
        return;
    }
    const auto mode = themeModeFromName(id);
    if (!mode)
        return;
    if (auto *theme = ref().notifier(themeModeProvider))
        theme->setMode(*mode);
}

// Times are passed as minutes after midnight: 22:30 becomes 22 * 60 + 30 = 1350. Start and end are
// set separately and not compared here, so a span over midnight, such as 1320 to 420, goes through
// as it is.
void AppearancePageController::pickNightStart(int hour, int minute)
{
    if (mounted())
        if (auto *night = ref().notifier(nightModeSettingsProvider))
            night->setStartMinutes(hour * 60 + minute);
}

void AppearancePageController::pickNightEnd(int hour, int minute)
{
    if (mounted())
        if (auto *night = ref().notifier(nightModeSettingsProvider))
            night->setEndMinutes(hour * 60 + minute);
}

// The entry's dark flag picks the slot: night is passed as (nullopt, night) and day as (day,
// nullopt). Unknown ids stop before the notifier is reached.
void AppearancePageController::chooseStyle(const QString &id)
{
    if (!mounted())
        return;
    const auto entry = std::find_if(styleEntries().begin(), styleEntries().end(),
                                    [&](const StyleEntry &e) { return id == QLatin1String(e.id); });
    if (entry == styleEntries().end())
        return;
    if (auto *styles = ref().notifier(themeStyleProvider)) {
        if (entry->dark)
            styles->set(std::nullopt, id);
        else
            styles->set(id, std::nullopt);
    }
}

void AppearancePageController::chooseAccent(const QString &id)
{
    if (mounted())
        if (auto *accent = ref().notifier(accentPresetProvider))
            accent->setPresetId(id);
}

// The commit hands over the whole background, preset and brightness together, so a brightness
// dragged but not yet committed is stored along with the new wallpaper.
void AppearancePageController::chooseWallpaper(const QString &id)
{
    m_background = m_background.copyWith(id, std::nullopt).normalized();
    patchWorkingRows();
    commitBrightness();
}

void AppearancePageController::dragBrightness(double value)
{
    if (!std::isfinite(value))
        return;
    // Takes percent, so 10 becomes 0.1. Normalizing before the comparison means that a movement
    // which ends in the same stored value emits nothing.
    const ChatBackgroundSettings next = m_background.copyWith(std::nullopt, value / 100).normalized();
    if (next.presetId == m_background.presetId && next.brightness == m_background.brightness)
        return;
    m_background = next;
    emit workingChanged();
}

void AppearancePageController::commitBrightness()
{
    if (mounted())
        if (auto *background = ref().notifier(chatBackgroundProvider))
            background->update(m_background);
}

// copyWith takes the radius first and the font size second; nullopt marks the one not being
// changed. The copy and its rows are updated here because no listener brings bubble style changes
// back to the page.
void AppearancePageController::chooseFontSize(double size)
{
    m_bubbleStyle = m_bubbleStyle.copyWith(std::nullopt, size).normalized();
    patchWorkingRows();
    if (mounted())
        if (auto *bubbles = ref().notifier(chatBubbleStyleProvider))
            bubbles->update(m_bubbleStyle);
}

void AppearancePageController::chooseBubbleRadius(double radius)
{
    m_bubbleStyle = m_bubbleStyle.copyWith(radius, std::nullopt).normalized();
    patchWorkingRows();
    if (mounted())
        if (auto *bubbles = ref().notifier(chatBubbleStyleProvider))
            bubbles->update(m_bubbleStyle);
}

void AppearancePageController::chooseBackdrop(const QString &id)
{
    if (mounted())
        if (auto *backdrop = ref().notifier(ambientBackdropProvider))
            backdrop->setModeId(id);
}

void AppearancePageController::dragTransparency(double value)
{
    if (!std::isfinite(value))
        return;
    // Inverse of transparencyValue: a slider at 25 stores an opacity of 0.75. Nothing reaches the
    // provider until commitTransparency.
    const double next = 1 - value / 100;
    if (next == m_cardOpacity)
        return;
    m_cardOpacity = next;
    emit workingChanged();
}

void AppearancePageController::commitTransparency()
{
    if (mounted())
        if (auto *opacity = ref().notifier(cardOpacityProvider))
            opacity->set(m_cardOpacity);
}

// Returns false without starting when the page is unmounted or the status does not report support,
// which includes the time before the status has loaded if its default says unsupported.
bool AppearancePageController::syncIcon()
{
    if (!mounted() || !m_iconStatus.supported)
        return false;
    return runAction(m_syncing, this, &AppearancePageController::applyIcon, &AppearancePageController::onIconApplied,
                     m_accent, shownBrightness());
}

// Accent and brightness are taken by value, so a change of theme during the wait does not alter
// the request. A failure message made only of spaces counts as missing and gives the fallback
// text.
QCoro::Task<IconApplyResult> AppearancePageController::applyIcon(AccentPreset accent, Brightness brightness)
{
    auto applying = m_icons.apply(accent, brightness);
    IconApplyResult result = co_await applying;
    // A failed switch is told through the error toast; "unsupported" says nothing.
    if (result.status == u"failed")
        throw ApiException(QStringLiteral("APP_ICON_FAILED"), result.message && !result.message->trimmed().isEmpty()
                                                                  ? *result.message
                                                                  : QStringLiteral("切换桌面图标失败，请稍后再试。"));
    co_return result;
}

// Records the new key without reading the status again. If the accent changed during the sync,
// iconSynced compares this key with the one for the new accent, so the page does not claim a match
// by mistake. Other results leave the status as it was.
void AppearancePageController::onIconApplied(IconApplyResult result)
{
    if (result.status == u"applied" || result.status == u"unchanged") {
        m_iconStatus.currentIcon = result.iconKey;
        emit iconChanged();
    }
}

QCoro::Task<> AppearancePageController::loadIconStatus()
{
    QPointer<AppearancePageController> self(this);
    auto reading = m_icons.status();
    const AppIconStatus status = co_await reading;
    // The page may have been closed during the wait, so members are reached through the guarded
    // pointer, and only after this check.
    if (!self || !self->mounted())
        co_return;
    self->m_iconStatus = status;
    emit self->iconChanged();
}

// Resets each setting through its notifier. The followed ones come back through follow, while the
// working copies need the extra step below.
void AppearancePageController::reset()
{
    if (!mounted())
        return;
    const Ref &r = ref();
    if (auto *accent = r.notifier(accentPresetProvider))
        accent->reset();
    if (auto *night = r.notifier(nightModeSettingsProvider))
        night->reset();
    if (auto *background = r.notifier(chatBackgroundProvider))
        background->reset();
    if (auto *bubbles = r.notifier(chatBubbleStyleProvider))
        bubbles->reset();
    if (auto *styles = r.notifier(themeStyleProvider))
        styles->reset();
    if (auto *backdrop = r.notifier(ambientBackdropProvider))
        backdrop->reset();
    if (auto *opacity = r.notifier(cardOpacityProvider))
        opacity->reset();
    // No listener refreshes these three, so they are put back by hand. The values must agree with
    // what the notifiers reset to, or the page would show something other than the stored
    // settings. An opacity of 1.0 reads as 0% transparency.
    m_background = ChatBackgroundSettings{};
    m_bubbleStyle = ChatBubbleStyle{};
    m_cardOpacity = 1.0;
    patchWorkingRows();
    if (auto *theme = r.notifier(themeModeProvider))
        theme->setMode(ThemeMode::system);
}

} // namespace orvane::settings
