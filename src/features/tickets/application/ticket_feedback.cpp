#include "core/logging/app_logger.h"
#include "core/media/media_bridge.h"
#include "core/networking/latch.h"
#include "core/platform/worker.h"
#include "core/storage/app_paths.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/tickets/application/ticket_style.h"
#include "shared/design/motion/haptics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <qcoro/qcorosignal.h>

#include <exception>
#include <stdexcept>

namespace orvane::tickets {

namespace {

QString assetPath(const QString &name)
{
    return QStringLiteral(":/assets/sfx/ticket/") + name + QStringLiteral(".wav");
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// On a worker: the asset's bytes at folder/name.wav, unless a file of the
// same content is there already. A new copy is written beside the target
// and renamed over it, so a player never opens a half-written sound.
QString copySound(const QString &name, const QString &folder)
{
    QFile asset(assetPath(name));
    if (!asset.open(QIODevice::ReadOnly))
        throw std::runtime_error("no sound asset " + name.toStdString());
    const QByteArray bytes = asset.readAll();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    const QString target = folder + u'/' + name + QStringLiteral(".wav");
    QFile existing(target);
    if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly)) {
        if (sha256(existing.readAll()) == sha256(bytes))
            return target;
        existing.close();
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw std::runtime_error("cannot write " + target.toStdString() + ": " + out.errorString().toStdString());
    return target;
}

} // namespace

// The copy of one sound while it is being written, shared by its waiters.
struct TicketFeedback::Copy {
    Latch done;
    std::optional<QString> path;
};

TicketFeedback::TicketFeedback(MediaBridge *bridge) : m_bridge(bridge) {}

TicketFeedback::TicketFeedback(std::shared_ptr<MediaBridge> bridge) : m_keep(std::move(bridge)), m_bridge(m_keep.get())
{}

TicketFeedback::~TicketFeedback() = default;

void TicketFeedback::tick(const TicketStyleSettings &s) const
{
    if (s.haptics)
        Haptics::play(Haptics::Kind::selectionClick);
}

void TicketFeedback::light(const TicketStyleSettings &s) const
{
    if (s.haptics)
        Haptics::play(Haptics::Kind::lightImpact);
}

void TicketFeedback::medium(const TicketStyleSettings &s) const
{
    if (s.haptics)
        Haptics::play(Haptics::Kind::mediumImpact);
}

void TicketFeedback::heavy(const TicketStyleSettings &s) const
{
    if (s.haptics)
        Haptics::play(Haptics::Kind::heavyImpact);
}

QString TicketFeedback::fileName(TicketEra era, TicketCue cue)
{
    if (cue == TicketCue::tuck)
        return ticketCueName(cue);
    return ticketEraTexts(era).soundPrefix + u'_' + ticketCueName(cue);
}

QString TicketFeedback::soundFolder()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/sfx");
}

QCoro::Task<std::optional<QString>> TicketFeedback::ensure(QString name)
{
    if (const auto known = m_paths.constFind(name); known != m_paths.constEnd()) {
        const QString path = *known;
        co_return path;
    }
    if (const std::shared_ptr<Copy> running = m_copying.value(name)) {
        if (!running->done.isSet()) {
            auto finished = qCoro(&running->done, &Latch::fired);
            co_await finished;
        }
        // A copy: co_return moves from an lvalue, and the result is shared.
        const std::optional<QString> shared = running->path;
        co_return shared;
    }

    const std::weak_ptr<int> alive = m_alive;
    const auto copy = std::make_shared<Copy>();
    m_copying.insert(name, copy);
    try {
        const QString folder = soundFolder();
        auto writing = runOnWorker([name, folder] { return copySound(name, folder); });
        copy->path = co_await writing;
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("音效准备失败：") + name, QString::fromStdString(e.what()));
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("音效准备失败：") + name);
    }
    if (!alive.expired()) {
        m_copying.remove(name);
        if (copy->path)
            m_paths.insert(name, *copy->path);
    }
    copy->done.set();
    const std::optional<QString> path = copy->path;
    co_return path;
}

QCoro::Task<> TicketFeedback::play(TicketStyleSettings s, TicketCue cue)
{
    if (!s.sound)
        co_return;
    const std::weak_ptr<int> alive = m_alive;
    const std::shared_ptr<MediaBridge> keep = m_keep;
    MediaBridge *bridge = m_bridge;
    auto ensuring = ensure(fileName(s.era, cue));
    const std::optional<QString> path = co_await ensuring;
    if (!path || alive.expired() || !bridge)
        co_return;
    auto playing = bridge->playSfx(*path);
    co_await playing;
}

QCoro::Task<> TicketFeedback::preload(TicketStyleSettings s)
{
    if (!s.sound)
        co_return;
    const std::weak_ptr<int> alive = m_alive;
    const std::shared_ptr<MediaBridge> keep = m_keep;
    MediaBridge *bridge = m_bridge;
    QStringList paths;
    for (const TicketCue cue : allTicketCues()) {
        auto ensuring = ensure(fileName(s.era, cue));
        const std::optional<QString> path = co_await ensuring;
        if (alive.expired())
            co_return;
        if (path)
            paths.append(*path);
    }
    if (paths.isEmpty() || !bridge)
        co_return;
    auto loading = bridge->loadSfx(paths);
    co_await loading;
}

const Provider<TicketFeedback> ticketFeedbackProvider{
    QStringLiteral("ticketFeedback"),
    [](Ref &ref) { return std::make_shared<TicketFeedback>(ref.watch(mediaBridgeProvider)); }};

} // namespace orvane::tickets
