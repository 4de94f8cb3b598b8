/*
 * Answers the client's calls on the tray channel and runs the app's way out. Reports from the
 * client arrive in serve(), which checks them and hands them to show(), whose signals update the
 * bound properties. Quitting goes the other way: the client is asked, and its answer, its failure
 * or a timeout leads to readyToQuit.
 */
#include "app/desktop_tray.h"

#include "core/actions/action_state.h"
#include "core/keychain/install_fingerprint.h"
#include "core/logging/app_logger.h"
#include "core/platform/channel_values.h"
#include "core/platform/desktop_tray_channel.h"
#include "core/time/clock.h"

#include <QPointer>

#include <algorithm>

#include <memory>

namespace orvane {

namespace {

QCoro::Task<> askClientThenQuit(QPointer<DesktopTray> tray, int patienceMs)
{
    // Whichever comes first: the client's answer or the end of patience.
    auto done = std::make_shared<bool>(false);
    // The timer and the answer both call this, so they share one flag: an answer after the timeout
    // finds it set and emits nothing. The tray may also be gone by then.
    auto finish = [done, tray] {
        if (*done || !tray)
            return;
        *done = true;
        emit tray->readyToQuit();
    };
    auto patience = singleShot(patienceMs, [finish] {
        AppLogger::instance().warn(QStringLiteral("退出时本机引擎未及时停止"));
        finish();
    });
    // A failed call is logged and still reaches finish(), so an error in the client cannot hold up
    // the quit.
    try {
        co_await desktoptray::callClient(QStringLiteral("requestQuit"));
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("退出前停止本机引擎失败：%1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("退出前停止本机引擎失败"));
    }
    finish();
}

bool exactlyTrue(const QVariant &v)
{
    // toBool() alone would also take 1 or "true"; the type test rejects them.
    return v.typeId() == QMetaType::Bool && v.toBool();
}

QCoro::Task<QVariant> serve(QPointer<DesktopTray> tray, QString method, QVariantMap args)
{
    if (method == QLatin1String("getMachineId")) {
        const QString id = InstallFingerprintSources::current().machineId();
        co_return id.isEmpty() ? QVariant() : QVariant(id);
    }
    if (method == QLatin1String("setKeepAlive")) {
        if (tray) {
            // A missing or unreadable count becomes 0. The clamp keeps it within int: -3 gives 0,
            // and 1048576 is the ceiling.
            const qint64 bots = variantInteger(args.value(QStringLiteral("runningBots"))).value_or(0);
            tray->show(exactlyTrue(args.value(QStringLiteral("enabled"))),
                       exactlyTrue(args.value(QStringLiteral("online"))), int(std::clamp<qint64>(bots, 0, 1 << 20)));
        }
        co_return QVariant();
    }
    notImplemented(desktoptray::channelName(), method);
}

} // namespace

DesktopTray::DesktopTray(QObject *parent) : QObject(parent)
{
    QPointer<DesktopTray> self(this);
    ChannelRegistry::instance().setMethodHandler(desktoptray::channelName(), [self](QString method, QVariantMap args) {
        return serve(self, std::move(method), std::move(args));
    });
}

void DesktopTray::show(bool keepAlive, bool online, int runningBots)
{
    // Compared before the fields are overwritten; signals follow once all three are set, so a
    // listener sees the whole new state.
    const bool shownChanged = keepAlive != m_keepAlive;
    const bool textChanged = online != m_online || runningBots != m_runningBots;
    m_keepAlive = keepAlive;
    m_online = online;
    m_runningBots = runningBots;
    if (shownChanged)
        emit keepAliveChanged();
    if (textChanged)
        emit hostChanged();
}

DesktopTray::~DesktopTray()
{
    ChannelRegistry::instance().removeMethodHandler(desktoptray::channelName());
}

QString DesktopTray::tooltip() const
{
    if (!m_online)
        return QStringLiteral("岚驿 · 本机引擎未连接");
    return QStringLiteral("岚驿 · 本机引擎在线 · 运行中 %1 只 Bot").arg(m_runningBots);
}

void DesktopTray::quitWhenReady(int patienceMs)
{
    // A second call does nothing, even with another patience.
    if (m_quitting)
        return;
    m_quitting = true;
    emit quitting();
    spawnDetached(this, askClientThenQuit(QPointer<DesktopTray>(this), patienceMs), "quit after the client");
}

} // namespace orvane
