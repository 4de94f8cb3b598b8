#include "shared/widgets/avatar/avatar_image_cache.h"
#include "core/actions/action_state.h"

#include "core/media/media_bridge.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <map>
#include <vector>

#include <qcoro/qcorosignal.h>

namespace orvane {

namespace {

struct Flight {
    std::vector<AvatarImageCache::Callback> waiters;
};

struct CacheState {
    std::map<QString, QString> ready;
    std::map<QString, std::shared_ptr<Flight>> pending;
    std::map<QString, qint64> failedAt;
    std::shared_ptr<MediaBridge> bridge;
    quint64 generation = 0; // a reset makes late downloads change nothing
};

CacheState &cache()
{
    static CacheState state;
    return state;
}

void finish(const QString &reference, const std::shared_ptr<Flight> &flight, const std::optional<QString> &file)
{
    CacheState &c = cache();
    auto it = c.pending.find(reference);
    if (it != c.pending.end() && it->second == flight)
        c.pending.erase(it);
    for (auto &waiter : flight->waiters) {
        if (waiter)
            waiter(file);
    }
}

QCoro::Task<> download(QString reference, QUrl address, std::shared_ptr<Flight> flight, quint64 generation)
{
    std::optional<QString> file;
    try {
        const QString path = AvatarImageCache::cachePathFor(reference);
        const QFileInfo info(path);
        if (!(info.exists() && info.isFile() && info.size() > 0)) {
            auto bridge = cache().bridge;
            if (!bridge)
                bridge = std::make_shared<MediaBridge>();
            cache().bridge = bridge;
            auto fetch = bridge->download(address, path);
            co_await fetch;
        }
        file = path;
    } catch (...) {
        file.reset();
    }
    CacheState &c = cache();
    if (generation != c.generation)
        co_return;
    if (file) {
        c.ready[reference] = *file;
        c.failedAt.erase(reference);
    } else {
        c.failedAt[reference] = Clock::instance().monotonicMs();
    }
    finish(reference, flight, file);
}

class Waiter : public QObject {
    Q_OBJECT
public:
    std::optional<QString> result;
    bool done = false;
signals:
    void finished();
};

} // namespace

QString AvatarImageCache::cachePathFor(const QString &reference)
{
    const QByteArray digest = QCryptographicHash::hash(reference.toUtf8(), QCryptographicHash::Sha256).toHex();
    return AppPaths::appSupportDirectory() + QStringLiteral("/avatars/") + QString::fromLatin1(digest) +
           QStringLiteral(".jpg");
}

std::optional<QString> AvatarImageCache::peek(const QString &reference)
{
    const auto &ready = cache().ready;
    auto it = ready.find(reference);
    if (it == ready.end())
        return std::nullopt;
    return it->second;
}

bool AvatarImageCache::isPending(const QString &reference)
{
    return cache().pending.count(reference) > 0;
}

void AvatarImageCache::load(const QString &reference, const QUrl &address, Callback callback)
{
    CacheState &c = cache();
    if (auto ready = peek(reference)) {
        callback(ready);
        return;
    }
    if (auto failed = c.failedAt.find(reference); failed != c.failedAt.end()) {
        if (Clock::instance().monotonicMs() - failed->second < failurePauseMs) {
            callback(std::nullopt);
            return;
        }
    }
    if (auto pending = c.pending.find(reference); pending != c.pending.end()) {
        pending->second->waiters.push_back(std::move(callback));
        return;
    }
    auto flight = std::make_shared<Flight>();
    flight->waiters.push_back(std::move(callback));
    c.pending[reference] = flight;
    spawnDetached(nullptr, download(reference, address, flight, c.generation), "download an avatar image");
}

QCoro::Task<std::optional<QString>> AvatarImageCache::loadAsync(QString reference, QUrl address)
{
    auto waiter = std::make_unique<Waiter>();
    QPointer<Waiter> guard(waiter.get());
    load(reference, address, [guard](const std::optional<QString> &file) {
        if (!guard)
            return;
        guard->result = file;
        guard->done = true;
        emit guard->finished();
    });
    if (!waiter->done) {
        auto signal = qCoro(waiter.get(), &Waiter::finished);
        co_await signal;
    }
    co_return waiter->result;
}

void AvatarImageCache::setBridge(std::shared_ptr<MediaBridge> bridge)
{
    cache().bridge = std::move(bridge);
}

MediaBridge &AvatarImageCache::bridge()
{
    auto &b = cache().bridge;
    if (!b)
        b = std::make_shared<MediaBridge>();
    return *b;
}

void AvatarImageCache::resetForTesting()
{
    CacheState &c = cache();
    c.ready.clear();
    c.pending.clear();
    c.failedAt.clear();
    c.bridge.reset();
    ++c.generation;
}

} // namespace orvane

#include "avatar_image_cache.moc"
