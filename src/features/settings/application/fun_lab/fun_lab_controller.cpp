/*
 * Shows two groups of stored settings, the storage chart's and the ticket style's, and sends each
 * choice back to the provider that owns it. A choice goes to the provider's notifier; the
 * listeners set up in build() run followChart() or followTicket(), which rebuild the option rows
 * and signal the switches that differ, so the page's fields follow the stored state and not the
 * tap. Plumpness goes its own way: build() copies it, dragPlumpness() moves the copy,
 * commitPlumpness() stores it and reset() puts it back. The notifier's own value stays 0, since
 * changes reach the page by signals and models.
 */
#include "features/settings/application/fun_lab/fun_lab_controller.h"

#include "core/auth/auth_providers.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/design/motion/haptics.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

using tickets::TicketEra;
using tickets::TicketStyleController;
using tickets::ticketStyleProvider;
using tickets::TicketStyleSettings;

void click()
{
    Haptics::play(Haptics::Kind::selectionClick);
}

// Absence has two levels here: the async state may hold no value, and a value it holds may be an
// empty optional. Both count as signed out.
bool signedInOf(const AsyncValue<std::optional<AuthSession>> &state)
{
    const auto *value = state.valueOrNull();
    return value && value->has_value();
}

} // namespace

// Each model tells its rows apart by the stored id and offers one role, "row", which carries the
// whole value, so a field added to a row type needs no new role here.
FunLabController::FunLabController()
    : m_skinStyles([](const FunSegmentRow &r) { return r.id; },
                   {{"row", [](const FunSegmentRow &r) { return QVariant::fromValue(r); }}}),
      m_stockingColors([](const FunStockingSwatchRow &r) { return r.id; },
                       {{"row", [](const FunStockingSwatchRow &r) { return QVariant::fromValue(r); }}}),
      m_eras([](const FunSegmentRow &r) { return r.id; },
             {{"row", [](const FunSegmentRow &r) { return QVariant::fromValue(r); }}})
{}

quint64 FunLabController::build(Ref &ref)
{
    // The slider starts from the stored plumpness and then follows only its
    // own drags and the reset: a change made elsewhere shows when the page
    // opens again.
    m_plumpness = ref.read(cacheStockingSettingsProvider).plumpness;

    // The listeners hold a QPointer, which turns null once the controller is destroyed, so a late
    // notification does nothing.
    QPointer<FunLabController> self(this);
    ref.listen(cacheStockingSettingsProvider, [self](const CacheStockingSettings &) {
        if (self)
            self->followChart();
    });
    ref.listen(ticketStyleProvider, [self](const TicketStyleSettings &) {
        if (self)
            self->followTicket();
    });
    ref.listen(authControllerProvider, [self](const AsyncValue<std::optional<AuthSession>> &state) {
        if (self)
            self->setSignedIn(signedInOf(state));
    });
    // A starting value, so it is assigned without a signal; later changes go through
    // setSignedIn(), which emits one.
    m_signedIn = signedInOf(ref.read(authControllerProvider));

    followChart();
    followTicket();
    return 0;
}

// Rebuilds both option lists in full, since a new choice changes the selected flag of two rows:
// the old one and the new one. The stored plumpness is not read here, so the write at the end of a
// drag does not come back to move the slider.
void FunLabController::followChart()
{
    if (!ref().mounted())
        return;
    const CacheStockingSettings s = ref().read(cacheStockingSettingsProvider);

    std::vector<FunSegmentRow> styles;
    for (StockingChartStyle style : allStockingChartStyles) {
        FunSegmentRow r;
        r.id = stockingChartStyleId(style);
        r.key = QStringLiteral("fun-lab-skin-") + r.id;
        r.label = stockingChartStyleLabel(style);
        r.accessibleName = r.label;
        r.selected = style == s.skinStyle;
        r.hasSwatch = true;
        r.swatch = QColor::fromRgb(stockingChartStyleSkinTone(style));
        styles.push_back(r);
    }
    m_skinStyles.apply(std::move(styles));

    std::vector<FunStockingSwatchRow> colors;
    for (StockingColorPreset preset : allStockingColorPresets) {
        FunStockingSwatchRow r;
        r.id = stockingColorPresetId(preset);
        r.label = stockingColorPresetLabel(preset);
        r.color = QColor::fromRgb(stockingColorPresetColor(preset));
        r.selected = preset == s.stockingColor;
        // White and glossy nude set both flags, opaque black sets outlinedWhenDark alone, and the
        // other presets set neither.
        r.lightSwatch = preset == StockingColorPreset::white || preset == StockingColorPreset::glossyNude;
        r.outlinedWhenDark = r.lightSwatch || preset == StockingColorPreset::opaqueBlack;
        r.accessibleName = QStringLiteral("丝袜款式 ") + r.label;
        colors.push_back(r);
    }
    m_stockingColors.apply(std::move(colors));

    // The lists report through their own models; the signal is for the switch alone and stays
    // silent when, say, only the colour changed.
    if (s.enabled != m_chartEnabled) {
        m_chartEnabled = s.enabled;
        emit chartChanged();
    }
}

void FunLabController::followTicket()
{
    if (!ref().mounted())
        return;
    const TicketStyleSettings s = ref().read(ticketStyleProvider);

    std::vector<FunSegmentRow> eras;
    for (TicketEra era : tickets::allTicketEras()) {
        const tickets::TicketEraTexts &texts = tickets::ticketEraTexts(era);
        FunSegmentRow r;
        r.id = texts.id;
        r.label = texts.label;
        r.accessibleName = QStringLiteral("票根时代 ") + texts.label;
        r.selected = era == s.era;
        eras.push_back(r);
    }
    m_eras.apply(std::move(eras));

    // The three switches share one signal. All are assigned before it is emitted, so a handler
    // that reads any of them finds the new values.
    if (s.enabled != m_ticketEnabled || s.sound != m_ticketSound || s.haptics != m_ticketHaptics) {
        m_ticketEnabled = s.enabled;
        m_ticketSound = s.sound;
        m_ticketHaptics = s.haptics;
        emit ticketChanged();
    }
}

void FunLabController::setSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    emit profileChanged();
}

// The clamp covers a stored plumpness outside 0 … 1: 1.2 shows as 100 on the slider, while
// plumpnessText() does not clamp and gives "120%".
double FunLabController::plumpnessValue() const
{
    return std::clamp(m_plumpness * 100, 0.0, 100.0);
}

QString FunLabController::plumpnessText() const
{
    return percentText(m_plumpness);
}

// Halves round away from zero: 0.334 gives "33%" and 0.125 gives "13%".
QString FunLabController::percentText(double plumpness)
{
    return QString::number(qint64(std::lround(plumpness * 100))) + QLatin1Char('%');
}

// m_chartEnabled is not touched here. It changes in followChart() when the provider reports the
// new settings, so the switch shows what the provider holds.
void FunLabController::setChartEnabled(bool enabled)
{
    click();
    if (mounted())
        if (auto *chart = ref().notifier(cacheStockingSettingsProvider))
            chart->change({.enabled = enabled});
}

void FunLabController::chooseSkinStyle(const QString &id)
{
    const auto style = std::find_if(allStockingChartStyles.begin(), allStockingChartStyles.end(),
                                    [&](StockingChartStyle s) { return stockingChartStyleId(s) == id; });
    // An id that matches no style ends here, before the click, so it gives neither feedback nor a
    // write.
    if (style == allStockingChartStyles.end())
        return;
    click();
    if (mounted())
        if (auto *chart = ref().notifier(cacheStockingSettingsProvider))
            chart->change({.skinStyle = *style});
}

void FunLabController::chooseStockingColor(const QString &id)
{
    const auto preset = std::find_if(allStockingColorPresets.begin(), allStockingColorPresets.end(),
                                     [&](StockingColorPreset p) { return stockingColorPresetId(p) == id; });
    if (preset == allStockingColorPresets.end())
        return;
    click();
    if (mounted())
        if (auto *chart = ref().notifier(cacheStockingSettingsProvider))
            chart->change({.stockingColor = *preset});
}

// Takes the slider's 0 … 100 and keeps 0 … 1: 33 becomes 0.33 and 140 becomes 1. NaN or an
// infinity falls back to the current plumpness and so ends at the comparison below.
void FunLabController::dragPlumpness(double value)
{
    // A value outside the slider's range is clamped like the slider's own.
    const double next = std::isfinite(value) ? std::clamp(value / 100, 0.0, 1.0) : m_plumpness;
    // Compared after the clamp, so dragging on past an end of the slider emits nothing more.
    if (next == m_plumpness)
        return;
    m_plumpness = next;
    emit plumpnessChanged();
}

// Must follow the last dragPlumpness() of a drag, because it stores whatever m_plumpness holds at
// that moment.
void FunLabController::commitPlumpness()
{
    if (mounted())
        if (auto *chart = ref().notifier(cacheStockingSettingsProvider))
            chart->change({.plumpness = m_plumpness});
}

void FunLabController::setTicketEnabled(bool enabled)
{
    click();
    if (mounted())
        if (auto *ticket = ref().notifier(ticketStyleProvider))
            ticket->change({.enabled = enabled});
}

void FunLabController::chooseEra(const QString &id)
{
    // One reference serves begin(), end() and the result, so the iterators compared below belong
    // to the same list.
    const QList<TicketEra> &all = tickets::allTicketEras();
    const auto era =
        std::find_if(all.begin(), all.end(), [&](TicketEra e) { return tickets::ticketEraTexts(e).id == id; });
    if (era == all.end())
        return;
    click();
    if (mounted())
        if (auto *ticket = ref().notifier(ticketStyleProvider))
            ticket->change({.era = *era});
}

void FunLabController::setTicketSound(bool sound)
{
    if (mounted())
        if (auto *ticket = ref().notifier(ticketStyleProvider))
            ticket->change({.sound = sound});
}

void FunLabController::setTicketHaptics(bool haptics)
{
    if (mounted())
        if (auto *ticket = ref().notifier(ticketStyleProvider))
            ticket->change({.haptics = haptics});
}

// The providers' resets bring the rows and switches back through the listeners. The slider has no
// such path, so its value is set by hand below.
void FunLabController::reset()
{
    click();
    if (!mounted())
        return;
    if (auto *chart = ref().notifier(cacheStockingSettingsProvider))
        chart->reset();
    if (auto *ticket = ref().notifier(ticketStyleProvider))
        ticket->reset();
    // The same 0.2 that m_plumpness starts with in the header; the two have to change together.
    // The signal is left out when the slider already stands there.
    if (m_plumpness != 0.2) {
        m_plumpness = 0.2;
        emit plumpnessChanged();
    }
}

} // namespace orvane::settings
