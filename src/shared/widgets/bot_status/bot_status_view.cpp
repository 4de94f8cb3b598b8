/*
 * Holds the inputs of a bot's status display, derives the shown texts, colours and sizes from
 * them, and paints the context ring. Setters store a value and emit its input signal; that signal,
 * a theme change or a connectivity change runs publish(), which compares each group of derived
 * values with the last one and signals only the groups that differ. The getters compute on demand
 * through BotStatusRules and the current palette. BotContextRing is independent of this state and
 * repaints when one of its own properties changes.
 */
#include "shared/widgets/bot_status/bot_status_view.h"

#include "core/connectivity/app_connectivity.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {

namespace {
// Until a theme has been applied, a light palette built on first use stands in, so colours can be
// asked for at any time. The callers read the reference at once and do not keep it.
const AppV2Palette &currentPalette()
{
    static AppV2Tokens fallback = AppV2Tokens(AppV2Palette::of(Brightness::light, AccentPreset::royal));
    const auto &applied = AppTheme::appliedTokens().value();
    return applied ? applied->palette() : fallback.palette();
}

// A missing map key arrives as an invalid variant and, like null or text that is not a number,
// gives no value. That keeps "unknown" apart from a real 0: ratioText shows a dash for the one and
// "0%" for the other.
std::optional<double> optionalRatio(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString ratioText(const std::optional<double> &r)
{
    return r ? QString::number(BotStatusRules::percent(*r)) + u'%' : QStringLiteral("—");
}
} // namespace

BotStatusState::BotStatusState(QObject *parent) : QObject(parent)
{
    m_onlineToken = AppConnectivity::online().subscribe([this](const bool &) { publish(); });
    m_themeToken = AppTheme::appliedTokens().subscribe([this](const auto &) { publish(); });
    // Every input signal leads to the same publish(), so a new input needs its signal in this list
    // or the derived values will not be announced.
    for (auto input : {&BotStatusState::nameChanged, &BotStatusState::sizeChanged, &BotStatusState::metricsChanged,
                       &BotStatusState::bridgeModeChanged, &BotStatusState::flagsChanged})
        connect(this, input, this, &BotStatusState::publish);
    // Fills the stored groups, so that later calls have the first state to compare with.
    publish();
}

// Each list holds the values one signal speaks for. A value left out of its list can change
// without that signal being sent.
void BotStatusState::publish()
{
    const auto update = [this](QVariantList &last, QVariantList now, void (BotStatusState::*signal)()) {
        if (now == last)
            return;
        // Stored before the signal goes out, so a handler that sets an input and re-enters
        // publish() compares with the new values.
        last = std::move(now);
        emit(this->*signal)();
    };
    update(m_shownStatus, {appOnline(), dotColor(), statusWord(), accessibleLabel()}, &BotStatusState::statusChanged);
    update(m_shownRing, {hasMetrics(), measure(), measureColor(), ringWidth(), dotSize(), innerSize()},
           &BotStatusState::ringChanged);
    update(m_shownCachePill, {cachePillShown(), cachePillText(), cachePillColor()}, &BotStatusState::cachePillChanged);
    update(m_shownCard,
           {tokensText(), usageText(), measureText(), measuresUsage(), lastCacheText(), lastCacheColor(),
            cumulativeCacheText(), cumulativeCacheColor(), turnsText()},
           &BotStatusState::cardChanged);
}

BotStatusState::~BotStatusState()
{
    AppConnectivity::online().unsubscribe(m_onlineToken);
    AppTheme::appliedTokens().unsubscribe(m_themeToken);
}

void BotStatusState::setMetrics(std::optional<BotRuntimeMetrics> metrics)
{
    // No comparison with the old metrics here: metricsChanged is sent even for equal ones, and
    // publish() filters out what makes no visible difference.
    m_metrics = std::move(metrics);
    emit metricsChanged();
}

void BotStatusState::setBridgeMode(std::optional<BotBridgeMode> mode)
{
    m_mode = mode;
    emit bridgeModeChanged();
}

void BotStatusState::setMetricsMap(const QVariantMap &map)
{
    // Kept before setMetrics emits, so a handler of metricsChanged already finds the new map. An
    // empty map means no metrics at all.
    m_metricsMap = map;
    if (map.isEmpty()) {
        setMetrics(std::nullopt);
        return;
    }
    BotRuntimeMetrics m;
    m.contextUsedTokens = map.value(QStringLiteral("contextUsedTokens")).toLongLong();
    // Absent numbers become 0. Without a context window BotStatusRules::hasMetrics is therefore
    // false, though m_metrics is set and the cache ratios and turn count can still be shown.
    m.contextWindowTokens = map.value(QStringLiteral("contextWindowTokens")).toLongLong();
    m.compactionThresholdRatio = map.value(QStringLiteral("compactionThresholdRatio")).toDouble();
    m.ringProgress = map.value(QStringLiteral("ringProgress")).toDouble();
    m.contextRatio = map.value(QStringLiteral("contextRatio")).toDouble();
    m.lastCacheHitRatio = optionalRatio(map.value(QStringLiteral("lastCacheHitRatio")));
    m.cumulativeCacheHitRatio = optionalRatio(map.value(QStringLiteral("cumulativeCacheHitRatio")));
    m.turnCount = map.value(QStringLiteral("turnCount")).toInt();
    setMetrics(m);
}

void BotStatusState::setBridgeModeText(const QString &mode)
{
    // The text is kept as given, even when it names no known mode and the mode becomes empty.
    m_modeText = mode;
    setBridgeMode(botBridgeModeFromWire(mode));
}

bool BotStatusState::appOnline() const
{
    // Without the status display the app counts as online, so a lost connection does not change
    // this value.
    return m_showStatus ? AppConnectivity::isOnline() : true;
}

QColor BotStatusState::measureColor() const
{
    return BotStatusRules::colorOf(BotStatusRules::measureTone(measure()), currentPalette());
}

QColor BotStatusState::dotColor() const
{
    return BotStatusRules::colorOf(BotStatusRules::dotTone(appOnline(), m_enabled, isLive()), currentPalette());
}

bool BotStatusState::cachePillShown() const
{
    // Asks for the ratio itself and not for a context window. The pill's text and colour rely on
    // this check before they dereference m_metrics and the ratio.
    return m_showCache && m_metrics && m_metrics->lastCacheHitRatio.has_value();
}

QString BotStatusState::cachePillText() const
{
    return cachePillShown() ? QString::number(BotStatusRules::percent(*m_metrics->lastCacheHitRatio)) + u'%'
                            : QString();
}

QColor BotStatusState::cachePillColor() const
{
    if (!cachePillShown())
        return {};
    return BotStatusRules::colorOf(BotStatusRules::cacheTone(*m_metrics->lastCacheHitRatio), currentPalette());
}

QString BotStatusState::statusWord() const
{
    return BotStatusRules::statusWord(m_enabled, isLive(), m_mode);
}

QString BotStatusState::accessibleLabel() const
{
    // Passes m_live as it is, because the rule combines it with the online and enabled flags
    // itself.
    return BotStatusRules::accessibleLabel(m_name, m_showStatus, m_enabled, m_live, appOnline(), m_metrics, m_mode,
                                           m_showCache);
}

QString BotStatusState::tokensText() const
{
    if (!hasMetrics())
        return {};
    // For example, 12,345 used of 200,000 gives "12.3K / 200K".
    return BotRuntimeMetrics::formatTokensShort(m_metrics->contextUsedTokens) + QStringLiteral(" / ") +
           BotRuntimeMetrics::formatTokensShort(m_metrics->contextWindowTokens);
}

QString BotStatusState::usageText() const
{
    if (!hasMetrics())
        return {};
    return u'(' + BotStatusRules::usagePercentText(m_metrics->contextRatio) + QStringLiteral("%)");
}

QString BotStatusState::measureText() const
{
    if (!hasMetrics())
        return {};
    // Usage bots get the bare label. For the others a threshold of 0.8 and a measure of 0.5 give
    // "距 80% 压缩 50%".
    if (measuresUsage())
        return QStringLiteral("上下文占用");
    return QStringLiteral("距 ") + QString::number(BotStatusRules::percent(m_metrics->compactionThresholdRatio)) +
           QStringLiteral("% 压缩 ") + QString::number(BotStatusRules::percent(measure())) + u'%';
}

QString BotStatusState::lastCacheText() const
{
    return ratioText(m_metrics ? m_metrics->lastCacheHitRatio : std::nullopt);
}

QColor BotStatusState::lastCacheColor() const
{
    // An unknown ratio is shown as a dash and gets a neutral text colour, not the danger tone a
    // ratio of 0 would have.
    if (!m_metrics || !m_metrics->lastCacheHitRatio)
        return currentPalette().textTertiary;
    return BotStatusRules::colorOf(BotStatusRules::cacheTone(*m_metrics->lastCacheHitRatio), currentPalette());
}

QString BotStatusState::cumulativeCacheText() const
{
    return ratioText(m_metrics ? m_metrics->cumulativeCacheHitRatio : std::nullopt);
}

QColor BotStatusState::cumulativeCacheColor() const
{
    if (!m_metrics || !m_metrics->cumulativeCacheHitRatio)
        return currentPalette().textTertiary;
    return BotStatusRules::colorOf(BotStatusRules::cacheTone(*m_metrics->cumulativeCacheHitRatio), currentPalette());
}

QString BotStatusState::turnsText() const
{
    return m_metrics ? QString::number(m_metrics->turnCount) : QStringLiteral("—");
}

// ---- ring ----

BotContextRing::BotContextRing(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BotContextRing::setMeasure(double m)
{
    m = std::clamp(std::isfinite(m) ? m : 0.0, 0.0, 1.0);
    // qFuzzyCompare is relative and of no use near 0, which is a common value here; adding 1 to
    // both sides makes the comparison work there.
    if (qFuzzyCompare(m + 1, m_measure + 1))
        return;
    m_measure = m;
    emit measureChanged();
    update();
}

void BotContextRing::setRingWidth(double w)
{
    if (qFuzzyCompare(w, m_ringWidth))
        return;
    m_ringWidth = w;
    emit ringWidthChanged();
    update();
}

void BotContextRing::setTrackColor(const QColor &c)
{
    if (c == m_track)
        return;
    m_track = c;
    emit colorsChanged();
    update();
}

void BotContextRing::setArcColor(const QColor &c)
{
    if (c == m_arc)
        return;
    m_arc = c;
    emit colorsChanged();
    update();
}

void BotContextRing::paintRing(QPainter *painter, double side, double measure, double ringWidth, const QColor &track,
                               const QColor &arc)
{
    // The pen is centred on the circle, so the radius is shortened by half the stroke to keep the
    // outer edge inside the square. A side of 40 with a stroke of 2 gives radius 19 and a circle
    // from 1 to 39.
    const double radius = std::max(0.0, side / 2 - ringWidth / 2);
    const QRectF circle(side / 2 - radius, side / 2 - radius, radius * 2, radius * 2);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(track, ringWidth, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    if (measure <= 0)
        return;
    pen.setColor(arc);
    painter->setPen(pen);
    // From 0.999 up the ring is closed as a full ellipse. Below that an arc runs clockwise from
    // twelve o'clock, hence the negative span: 0.25 gives -1440 sixteenths, a quarter turn.
    if (measure >= 0.999) {
        painter->drawEllipse(circle);
        return;
    }
    // Qt measures angles counter-clockwise from three o'clock in 1/16 degrees.
    painter->drawArc(circle, 90 * 16, -static_cast<int>(std::lround(measure * 360 * 16)));
}

void BotContextRing::paint(QPainter *painter)
{
    ++m_paints;
    // The shorter side sets the ring's square, which starts at the item's top left corner: in an
    // item of 60 by 40 the ring fills the left 40.
    paintRing(painter, std::min(width(), height()), m_measure, m_ringWidth, m_track, m_arc);
}

} // namespace orvane
