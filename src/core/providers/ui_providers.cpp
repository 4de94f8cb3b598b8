/*
 * Holds the interface settings: theme mode, night schedule, card opacity, chat bubble style and
 * chat background. The controllers build their state from UiPrefs, or from an initial value where
 * one is given; their setters bring the input into range, stop when nothing changes, then publish
 * the state and start a detached write to storage. Choosing a theme also switches the night
 * schedule off. The helpers before them work out when local night begins and ends across clock
 * changes, and hold the table of chat backgrounds.
 */
#include "core/providers/ui_providers.h"

#include "core/actions/action_state.h"

#include <QHashFunctions>
#include <algorithm>
#include <cmath>
#include <ctime>

namespace orvane {
namespace {

using std::chrono::seconds;

qint64 toSeconds(Clock::TimePoint t)
{
    // Rounds down rather than toward zero, so times before 1970 behave alike: -0.5 s becomes -1,
    // not 0.
    return std::chrono::floor<seconds>(t.time_since_epoch()).count();
}

Clock::TimePoint fromSeconds(qint64 s)
{
    return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(seconds(s)));
}

std::tm localFields(qint64 s)
{
    const std::time_t t = std::time_t(s);
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

qint64 utcOffsetAt(qint64 s)
{
    // Seconds east of UTC with daylight saving included: 7200 at UTC+2.
    return localFields(s).tm_gmtoff;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // the shifted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: y = -1 gives -400 / 400
    // = -1, and yoe becomes 399, within 0..399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Days since 1 March: March gives 2 / 5 = 0, April (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01, era is 4 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + qint64(doe) - 719468;
}

// The instant of a local wall-clock time, given as seconds of a naive
// calendar (days from 1970-01-01 × 86400 + seconds of the day). A time that
// exists once maps to that instant; one that the clocks pass twice (autumn)
// to the first; one that they skip (spring) is read with the offset before
// the change, so it lands as far after the change as it lay after its start.
qint64 instantOfLocal(qint64 naive)
{
    // The offsets a day to either side, so that a clock change near the wanted time lies between
    // the probes. The day's margin also covers naive seconds not being a true instant yet.
    const qint64 before = utcOffsetAt(naive - 86400);
    const qint64 after = utcOffsetAt(naive + 86400);
    const qint64 early = naive - before;
    // An offset is right only if it holds at the instant it produces. Leaving UTC+2 for UTC+1 at
    // 01:00 UTC, 02:30 gives early = 00:30 UTC, still at UTC+2, so the first passing wins.
    if (utcOffsetAt(early) == before)
        return early;
    const qint64 late = naive - after;
    if (utcOffsetAt(late) == after)
        return late;
    // Neither offset holds, so the time was skipped. Going from UTC+1 to UTC+2 at 01:00 UTC, 02:30
    // gives early = 01:30 UTC, which the clocks show as 03:30.
    return early;
}

double clampOr(double v, double lo, double hi, double fallback)
{
    // std::clamp would hand a NaN back, so non-finite values are sorted out first.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

QColor rgb(quint32 v)
{
    // The table's colours are written without alpha; this makes them opaque.
    return QColor::fromRgba(0xFF000000u | v);
}

} // namespace

QString themeModeLabel(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("浅色");
    case ThemeMode::dark:
        return QStringLiteral("深色");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("跟随系统");
}

std::optional<ThemeMode> themeModeFromName(const QString &name)
{
    for (ThemeMode m : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (name == themeModeName(m))
            return m;
    }
    return std::nullopt;
}

int normaliseMinutes(qint64 minutes)
{
    // The remainder keeps the sign of its operand, hence the second round: -30 stays -30, becomes
    // 1410 and ends as 1410, or 23:30. 1440 gives 0.
    return int(((minutes % 1440) + 1440) % 1440);
}

bool NightWindow::isNightAtMinute(int m) const
{
    // Equal ends mean night all day, not an empty window.
    if (startMinutes == endMinutes)
        return true;
    // The window crosses midnight. With 22:00 to 07:00 (1320 and 420), 23:00 passes the first test
    // and 06:00 the second, while 07:00 itself is day.
    if (endMinutes < startMinutes)
        return m >= startMinutes || m < endMinutes;
    return startMinutes <= m && m < endMinutes;
}

bool NightWindow::isNightAt(Clock::TimePoint time) const
{
    const std::tm f = localFields(toSeconds(time));
    return isNightAtMinute(f.tm_hour * 60 + f.tm_min);
}

std::optional<Clock::TimePoint> NightWindow::nextTransition(Clock::TimePoint now) const
{
    // Night all day has no end to wait for.
    if (startMinutes == endMinutes)
        return std::nullopt;
    const std::tm f = localFields(toSeconds(now));
    // Local midnight in the naive seconds instantOfLocal() takes; tm_year counts from 1900 and
    // tm_mon from 0.
    const qint64 today = daysFromCivil(f.tm_year + 1900, unsigned(f.tm_mon + 1), unsigned(f.tm_mday)) * 86400;
    std::optional<Clock::TimePoint> best;
    // Tomorrow matters once today's ends have passed: at 23:00 with 22:00 to 07:00, the answer is
    // tomorrow's 07:00.
    for (const qint64 day : {today, today + 86400}) {
        for (const int minutes : {startMinutes, endMinutes}) {
            const Clock::TimePoint t = fromSeconds(instantOfLocal(day + qint64(minutes) * 60));
            // Strictly later, so a call made exactly at a transition gets the following one
            // instead of the same instant again.
            if (t > now && (!best || t < *best))
                best = t;
        }
    }
    return best;
}

QString NightWindow::formatMinutes(qint64 minutes)
{
    const int m = normaliseMinutes(minutes);
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

NightModeSettings nightModeSettingsFrom(const NightModePrefs &prefs)
{
    NightModeSettings s;
    s.enabled = prefs.enabled;
    // An end that was not stored keeps the default of NightModeSettings.
    if (prefs.startMinutes)
        s.window.startMinutes = *prefs.startMinutes;
    if (prefs.endMinutes)
        s.window.endMinutes = *prefs.endMinutes;
    return s;
}

ChatBubbleStyle ChatBubbleStyle::normalized() const
{
    // Finite values go to the nearest bound, others to the default: a radius of 30 becomes 24, a
    // NaN radius 20.
    return {clampOr(radius, 6, 24, 20), clampOr(fontSize, 13, 19, 15.5)};
}

const std::vector<ChatBackgroundPreset> &ChatBackgroundPreset::all()
{
    using T = ChatBackgroundType;
    // Built on first use and not changed afterwards, so the references byId() returns stay valid
    // as long as the table.
    static const std::vector<ChatBackgroundPreset> table = [] {
        std::vector<ChatBackgroundPreset> t;
        // Must stay first, because byId() falls back to the front of the table. It has no colours
        // of its own; colorsFor() gives the caller's base instead.
        t.push_back(
            {QStringLiteral("canvas"), QStringLiteral("纯净"), T::solid, {}, {}, true, std::nullopt, std::nullopt});
        const auto pattern = [&](const char *id, const char *label, quint32 light, quint32 dark, quint32 lightInk,
                                 quint32 darkInk) {
            t.push_back({QString::fromLatin1(id),
                         QString::fromUtf8(label),
                         T::pattern,
                         {rgb(light)},
                         {rgb(dark)},
                         false,
                         rgb(lightInk),
                         rgb(darkInk)});
        };
        const auto gradient = [&](const char *id, const char *label, quint32 l1, quint32 l2, quint32 d1, quint32 d2,
                                  quint32 lightInk, quint32 darkInk) {
            t.push_back({QString::fromLatin1(id),
                         QString::fromUtf8(label),
                         T::gradient,
                         {rgb(l1), rgb(l2)},
                         {rgb(d1), rgb(d2)},
                         false,
                         rgb(lightInk),
                         rgb(darkInk)});
        };
        // The colours run light fill, dark fill, light ink, dark ink.
        pattern("doodle_mint", "薄荷", 0xD9F5EA, 0x0F2A22, 0xA9DEC8, 0x1E4A3C);
        pattern("doodle_sky", "天青", 0xDCE8FF, 0x101C33, 0xB1C6F2, 0x24375E);
        pattern("doodle_lavender", "薰衣草", 0xE8E0FF, 0x1B1533, 0xC9B9F5, 0x33285E);
        pattern("doodle_peach", "蜜桃", 0xFFE4D6, 0x2E1A12, 0xF5BFA3, 0x523122);
        pattern("doodle_lemon", "柠檬", 0xFFF4C7, 0x2A2410, 0xEBD889, 0x4C4220);
        pattern("doodle_sakura", "樱粉", 0xFFE0EC, 0x2E1420, 0xF2B3CB, 0x54263B);
        pattern("doodle_slate", "石板", 0xE9ECF1, 0x17191E, 0xD0D5DE, 0x2B2E36);
        pattern("doodle_night", "夜蓝", 0x1C2340, 0x141A31, 0x303C69, 0x283357);
        // Here two light stops and two dark stops come before the two inks.
        gradient("soft_dawn", "晨曦", 0xFFE3D3, 0xE7DDFF, 0x2B1B24, 0x1D1832, 0xEFC7C0, 0x3B2A42);
        gradient("soft_sea", "海风", 0xD6F5EC, 0xD9E6FF, 0x0E2427, 0x111C33, 0xB2DDD6, 0x203B47);
        gradient("soft_dusk", "暮光", 0xE6DDFF, 0xFFDDEB, 0x1C1733, 0x2B1526, 0xCFC0F2, 0x362A50);
        return t;
    }();
    return table;
}

const ChatBackgroundPreset &ChatBackgroundPreset::byId(const QString &id)
{
    const auto &table = all();
    for (const auto &p : table) {
        if (p.id == id)
            return p;
    }
    return table.front();
}

QList<QColor> ChatBackgroundPreset::colorsFor(QColor base, bool dark) const
{
    if (isPlain)
        return {base};
    const QList<QColor> &colors = dark ? darkColors : lightColors;
    // A preset without colours for this mode falls back to the base, so the list is never empty.
    return colors.isEmpty() ? QList<QColor>{base} : colors;
}

std::optional<QColor> ChatBackgroundPreset::inkFor(bool dark) const
{
    // A preset without dark ink uses its light ink; the plain one has neither and yields nullopt.
    if (dark && darkInk)
        return darkInk;
    return lightInk;
}

ChatBackgroundSettings ChatBackgroundSettings::normalized() const
{
    return {ChatBackgroundPreset::byId(presetId).id, clampOr(brightness, -0.2, 0.2, 0)};
}

bool operator==(const ChatBackgroundSettings &a, const ChatBackgroundSettings &b)
{
    // Brightness within 0.0001 counts as equal, so update() neither publishes nor writes for
    // rounding noise.
    return a.presetId == b.presetId && std::abs(a.brightness - b.brightness) < 0.0001;
}

size_t qHash(const ChatBackgroundSettings &s, size_t seed)
{
    return qHashMulti(seed, s.presetId, qint64(std::llround(s.brightness * 10000)));
}

// --- controllers ---

ThemeMode ThemeModeController::build(Ref &)
{
    return m_initial ? *m_initial : UiPrefs::readThemeMode();
}

void ThemeModeController::setMode(ThemeMode mode)
{
    if (!mounted())
        return;
    // Choosing a theme always ends the night schedule.
    if (auto *night = ref().notifier(nightModeSettingsProvider))
        night->setEnabled(false);
    // Tested only after the night schedule was switched off, so choosing the mode already in force
    // still ends the schedule.
    if (mode == state())
        return;
    setState(mode);
    spawnDetached(this, UiPrefs::writeThemeMode(mode), "store the theme mode");
}

void ThemeModeController::setModeName(const QString &name)
{
    // An unknown name changes nothing, the night schedule included.
    if (const auto mode = themeModeFromName(name))
        setMode(*mode);
}

NightModeSettings NightModeController::build(Ref &)
{
    return m_initial ? *m_initial : nightModeSettingsFrom(UiPrefs::readNightMode());
}

void NightModeController::store(NightModeSettings next)
{
    // The setters and reset() all end here. Equal settings are neither published nor written, so
    // setMode() may switch off a schedule that is already off.
    if (!mounted() || next == state())
        return;
    setState(next);
    spawnDetached(this, UiPrefs::writeNightMode(next.enabled, next.window.startMinutes, next.window.endMinutes),
                  "store the night mode");
}

void NightModeController::setEnabled(bool enabled)
{
    store(state().copyWith(enabled));
}

void NightModeController::setStartMinutes(int minutes)
{
    NightWindow w = state().window;
    // Minutes outside the day wrap instead of being clamped: 1500 becomes 60, or 01:00.
    w.startMinutes = normaliseMinutes(minutes);
    store(state().copyWith(std::nullopt, w));
}

void NightModeController::setEndMinutes(int minutes)
{
    NightWindow w = state().window;
    w.endMinutes = normaliseMinutes(minutes);
    store(state().copyWith(std::nullopt, w));
}

void NightModeController::reset()
{
    // Goes through store(), so the defaults also replace the stored preferences.
    store(NightModeSettings{});
}

double CardOpacityController::build(Ref &)
{
    return UiPrefs::readCardOpacity();
}

void CardOpacityController::set(double value)
{
    // NaN has to stop here: clamping would keep it, and as it equals nothing it would pass the
    // comparison below and be written. Infinities end at 0.5 or 1.0.
    if (!mounted() || std::isnan(value))
        return;
    const double next = std::clamp(value, 0.5, 1.0);
    if (next == state())
        return;
    setState(next);
    spawnDetached(this, UiPrefs::writeCardOpacity(next), "store the card opacity");
}

ChatBubbleStyle ChatBubbleStyleController::build(Ref &)
{
    // Both sources are normalised, because update() compares its normalised input with this state.
    if (m_initial)
        return m_initial->normalized();
    const ChatBubbleStylePrefs p = UiPrefs::readChatBubbleStyle();
    return ChatBubbleStyle{p.radius, p.fontSize}.normalized();
}

void ChatBubbleStyleController::update(ChatBubbleStyle style)
{
    if (!mounted())
        return;
    const ChatBubbleStyle next = style.normalized();
    // Compared after normalising: a radius of 30 while 24 is in force, with the same font size, is
    // no change.
    if (next == state())
        return;
    setState(next);
    spawnDetached(this, UiPrefs::writeChatBubbleStyle(next.radius, next.fontSize), "store the chat bubble style");
}

ChatBackgroundSettings ChatBackgroundController::build(Ref &)
{
    if (m_initial)
        return m_initial->normalized();
    const ChatBackgroundPrefs p = UiPrefs::readChatBackground();
    // A stored preset id that the table lacks becomes the plain preset here.
    return ChatBackgroundSettings{p.presetId, p.brightness}.normalized();
}

void ChatBackgroundController::update(ChatBackgroundSettings settings)
{
    if (!mounted())
        return;
    const ChatBackgroundSettings next = settings.normalized();
    if (next == state())
        return;
    setState(next);
    spawnDetached(this, UiPrefs::writeChatBackground(next.presetId, next.brightness), "store the chat background");
}

void registerUiProviders(ProviderRegistry &registry)
{
    // A second call on the same registry throws DuplicateProviderError at this line.
    registry.add(themeModeProvider);
    registry.add(nightModeSettingsProvider);
    registry.add(cardOpacityProvider);
    registry.add(chatBubbleStyleProvider);
    registry.add(chatBackgroundProvider);
}

} // namespace orvane
