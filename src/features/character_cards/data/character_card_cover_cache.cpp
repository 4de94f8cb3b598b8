#include "features/character_cards/api/character_card_repository.h"

#include "core/actions/action_state.h"
#include "core/media/media_bridge.h"
#include "core/networking/latch.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"

#include <QFileInfo>
#include <QHash>

#include <qcoro/qcorosignal.h>

namespace orvane::charactercards {

namespace {

constexpr qint64 kHoldOffMs = 30'000;

// One fetch of a cover, shared by every caller that asks while it runs.
struct CoverFetch {
    Latch done;
    std::optional<QString> file;
};

// What this process knows of the covers. `generation` moves on at every
// reset, so a fetch started before one leaves the new state alone.
struct CoverState {
    QHash<QString, QString> ready;   // cover id → file on disk, not empty
    QHash<QString, qint64> failedAt; // cover id → monotonic ms of the last failure
    QHash<QString, std::shared_ptr<CoverFetch>> pending;
    quint64 generation = 0;
};

CoverState &state()
{
    static CoverState s;
    return s;
}

QString coversDirectory()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/character_card_covers");
}

bool isNonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

QCoro::Task<> fetchCover(QString coverId, QUrl url, std::shared_ptr<MediaBridge> media,
                         std::shared_ptr<CoverFetch> fetch, quint64 generation)
{
    std::optional<QString> result;
    try {
        const QString file = CharacterCardCoverCache::fileFor(coverId);
        if (!isNonEmptyFile(file) && media) {
            QString error;
            if (ensurePrivateDir(coversDirectory(), &error)) {
                // Written through a partial file renamed over the cache file,
                // so the cache file is whole or absent.
                auto downloading = media->download(url, file);
                co_await downloading;
            }
        }
        if (isNonEmptyFile(file))
            result = file;
    } catch (...) {
        result.reset();
    }
    CoverState &s = state();
    if (s.generation == generation) {
        if (result) {
            s.ready.insert(coverId, *result);
            s.failedAt.remove(coverId);
        } else {
            s.failedAt.insert(coverId, Clock::instance().monotonicMs());
        }
        if (s.pending.value(coverId) == fetch)
            s.pending.remove(coverId);
    }
    fetch->file = result;
    fetch->done.set();
}

} // namespace

QString CharacterCardCoverCache::fileFor(const QString &coverId)
{
    return coversDirectory() + QLatin1Char('/') + QString::fromLatin1(coverId.toUtf8().toHex()) +
           QStringLiteral(".img");
}

std::optional<QString> CharacterCardCoverCache::peek(const QString &coverId)
{
    const CoverState &s = state();
    const auto it = s.ready.constFind(coverId);
    if (it == s.ready.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<std::optional<QString>> CharacterCardCoverCache::load(QString coverId, QUrl url,
                                                                  std::shared_ptr<MediaBridge> media)
{
    CoverState &s = state();
    if (const auto it = s.ready.constFind(coverId); it != s.ready.constEnd()) {
        std::optional<QString> file = *it;
        co_return file;
    }
    if (const auto it = s.failedAt.constFind(coverId);
        it != s.failedAt.constEnd() && Clock::instance().monotonicMs() - *it < kHoldOffMs)
        co_return std::nullopt;
    std::shared_ptr<CoverFetch> fetch = s.pending.value(coverId);
    if (!fetch) {
        // Entered before anything waits, so that every later caller shares it.
        fetch = std::make_shared<CoverFetch>();
        s.pending.insert(coverId, fetch);
        spawnDetached(nullptr, fetchCover(coverId, url, media, fetch, s.generation), "fetch card cover");
    }
    if (!fetch->done.isSet()) {
        auto finished = qCoro(&fetch->done, &Latch::fired);
        co_await finished;
    }
    std::optional<QString> file = fetch->file;
    co_return file;
}

void CharacterCardCoverCache::primeBytes(const QString &coverId, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    try {
        const QString file = fileFor(coverId);
        QString error;
        if (!ensurePrivateDir(coversDirectory(), &error) || !writeFileAtomically(file, bytes, &error))
            return;
        CoverState &s = state();
        s.ready.insert(coverId, file);
        s.failedAt.remove(coverId);
    } catch (...) {
        // No HOME: the cover shows once it is downloaded.
    }
}

void CharacterCardCoverCache::resetForTests()
{
    CoverState &s = state();
    s.ready.clear();
    s.failedAt.clear();
    s.pending.clear();
    ++s.generation;
}

} // namespace orvane::charactercards
