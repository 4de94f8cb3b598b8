/*
 * Asks the host over a platform channel to switch the application icon to the one for an accent
 * and brightness, and reports what the host answered. The silent sync derives a key from the look,
 * stops when the process-wide state already knows that key as applied, in flight or failed, and
 * otherwise goes through applyIcon and files the key under its outcome. That state is plain
 * globals without a lock, so the sync and the reset belong on one thread.
 */
#include "core/media/app_icon_service.h"

#include "core/logging/app_logger.h"
#include "core/media/media_types.h"
#include "core/platform/platform_channels.h"

#include <QSet>
#include <exception>

namespace orvane {

namespace {

// Process-wide: repeated frames with the same look cost nothing.
std::optional<QString> g_lastApplied;
// Holds only the latest key sent: a sync for another look overwrites it while the earlier call is
// still waiting.
std::optional<QString> g_inFlight;
// Looks whose icon could not be applied: not tried again in this run, so a
// host without the icon channel costs one call and one log line per look,
// not one per frame.
QSet<QString> g_failed;

// Logs only when the key is new to the set, so two overlapping calls for one look that both fail
// leave a single line.
void rememberFailure(const QString &key, const QString &reason)
{
    if (g_failed.contains(key))
        return;
    g_failed.insert(key);
    AppLogger::instance().warn(QStringLiteral("应用图标同步失败"), key + QStringLiteral("：") + reason);
}

} // namespace

QString AppIconService::channelName()
{
    return QStringLiteral("orvane/app_icon");
}

QString AppIconService::iconKeyFor(AccentPreset accent, Brightness brightness)
{
    if (accent == AccentPreset::royal && brightness == Brightness::light)
        return QStringLiteral("AppIcon");
    return QStringLiteral("AppIcon_") + accent.name() + QLatin1Char('_') + brightnessName(brightness);
}

QCoro::Task<IconApplyResult> AppIconService::applyIcon(AccentPreset accent, Brightness brightness)
{
    IconApplyResult outcome;
    outcome.iconKey = iconKeyFor(accent, brightness);
    QVariantMap args{
        {QStringLiteral("accentId"), accent.name()},
        {QStringLiteral("isDark"), brightness == Brightness::dark},
        {QStringLiteral("hookHex"), qint64(accent.tone(brightness).main & 0xFFFFFFu)},
    };
    QVariant result;
    try {
        auto call = ChannelRegistry::instance().invokeMethod(channelName(), QStringLiteral("setAppIcon"), args);
        result = co_await call;
    } catch (const MissingPluginException &) {
        outcome.status = QStringLiteral("unsupported");
        co_return outcome;
    } catch (const PlatformException &e) {
        outcome.status = QStringLiteral("failed");
        outcome.message = e.message;
        co_return outcome;
    }
    const auto map = variantMap(result);
    // An answer that is not a map, or one without a usable status, counts as failed, so a
    // malformed reply is not taken for a successful switch.
    outcome.status =
        (map ? variantString(map->value(QStringLiteral("status"))) : std::nullopt).value_or(QStringLiteral("failed"));
    outcome.message = map ? variantString(map->value(QStringLiteral("message"))) : std::nullopt;
    co_return outcome;
}

QCoro::Task<AppIconStatus> AppIconService::getStatus()
{
    AppIconStatus status;
    QVariant result;
    try {
        auto call = ChannelRegistry::instance().invokeMethod(channelName(), QStringLiteral("getStatus"), {});
        result = co_await call;
    } catch (const MissingPluginException &) {
        co_return status;
    } catch (const PlatformException &) {
        co_return status;
    }
    if (const auto map = variantMap(result)) {
        // Accepts a real boolean only. The string "true" or the number 1, which QVariant::toBool
        // would convert to true, leaves the flag false.
        const auto exactlyTrue = [&](const char *name) {
            const QVariant v = map->value(QLatin1String(name));
            return v.typeId() == QMetaType::Bool && v.toBool();
        };
        status.supported = exactlyTrue("supported");
        status.silentAutoSync = exactlyTrue("silentAutoSync");
        status.currentIcon = variantString(map->value(QStringLiteral("currentIcon"))).value_or(status.currentIcon);
    }
    co_return status;
}

QCoro::Task<> AppIconService::syncSilentlyIfDesktop(AccentPreset accent, Brightness brightness)
{
    const QString key = iconKeyFor(accent, brightness);
    if (g_lastApplied == key || g_inFlight == key || g_failed.contains(key))
        co_return;
    // Set before the first suspension, so a frame that arrives while the host is still working
    // returns at the check above.
    g_inFlight = key;
    try {
        auto applying = applyIcon(accent, brightness);
        const IconApplyResult result = co_await applying;
        if (result.status == QLatin1String("applied") || result.status == QLatin1String("unchanged"))
            g_lastApplied = key;
        else
            rememberFailure(key,
                            result.message ? result.status + QStringLiteral(" ") + *result.message : result.status);
    } catch (const std::exception &e) {
        rememberFailure(key, QString::fromUtf8(e.what()));
    } catch (...) {
        rememberFailure(key, QStringLiteral("unknown error"));
    }
    // A newer look or resetSyncState may have changed the marker while this call waited; another
    // call's marker must stay.
    if (g_inFlight == key)
        g_inFlight.reset();
}

void AppIconService::resetSyncState()
{
    g_lastApplied.reset();
    g_inFlight.reset();
    g_failed.clear();
}

} // namespace orvane
