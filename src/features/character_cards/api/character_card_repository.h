#pragma once

// The service's character-card resource: the library, creating, changing and
// deleting cards, uploading and removing covers through tickets, and the
// covers themselves, cached on disk for every user of this computer. Every
// successful write drops the cached library reply; a failed one drops nothing.

#include "core/networking/api_client.h"
#include "core/networking/networking_providers.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/character_cards/api/character_card_records.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class AppConfig;
class MediaBridge;
} // namespace orvane

namespace orvane::charactercards {

// The members of a create or update body, sent in this order; an absent
// avatar preset or card document is left out (so an update cannot clear it).
struct CharacterCardFields {
    QString name;
    QString description;
    std::optional<QString> avatarPreset;
    QString roleTag;
    QString systemPrompt;
    SharedJsonObject cardMetadata;
    bool operator==(const CharacterCardFields &) const = default;
};

class CharacterCardRepository {
public:
    // The configuration gives the API base for cover URLs and relative upload
    // URLs; without the media bridge covers move by plain HTTP requests.
    CharacterCardRepository(std::shared_ptr<ApiClient> api, std::shared_ptr<const AppConfig> config = {},
                            std::shared_ptr<MediaBridge> media = {});

    QCoro::Task<CharacterCardLibrary> list() const;
    // The cached library reply at once; none when nothing readable is cached.
    std::optional<CharacterCardLibrary> peekList() const;
    QCoro::Task<CharacterCard> create(CharacterCardFields fields) const;
    QCoro::Task<CharacterCard> update(QString id, CharacterCardFields fields) const;
    QCoro::Task<> remove(QString id) const;
    // contentType: "image/png", "image/jpeg" or "image/webp". The uploaded
    // bytes are primed into the cover cache under the returned card's cover.
    QCoro::Task<CharacterCard> uploadCoverBytes(QString cardId, QByteArray bytes, QString contentType) const;
    QCoro::Task<CharacterCard> removeCover(QString cardId) const;

    // <API base without trailing slashes>/character-card-covers/<coverId>;
    // without a configuration the URL has no scheme.
    QString coverUrl(const QString &coverId) const;
    // The cover's bytes (through the cover cache when there is a media
    // bridge), or none on any failure. Never throws.
    QCoro::Task<std::optional<QByteArray>> downloadCoverBytes(QString coverId) const;

    const std::shared_ptr<MediaBridge> &mediaBridge() const { return m_media; }

private:
    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<const AppConfig> m_config;
    std::shared_ptr<MediaBridge> m_media;
};

// Covers on disk under <app support>/character_card_covers/, shared by every
// user of the app and kept across restarts. At most one fetch per cover is in
// flight; a failed cover is not fetched again for 30 seconds (on Clock).
class CharacterCardCoverCache {
public:
    // The file of a cover known to be on disk and not empty; no file access.
    static std::optional<QString> peek(const QString &coverId);
    // The cover's file, fetched into the cache when it is not there (or is
    // empty); none on failure, which is not reported. Concurrent callers of
    // one cover share its fetch.
    static QCoro::Task<std::optional<QString>> load(QString coverId, QUrl url, std::shared_ptr<MediaBridge> media);
    // Stores bytes just uploaded, so the cover shows without a download.
    // Written through a temporary file renamed over the cache file; any
    // failure is ignored, empty bytes do nothing.
    static void primeBytes(const QString &coverId, const QByteArray &bytes);
    // The cache file of a cover id (its name a reversible hex encoding of the id).
    static QString fileFor(const QString &coverId);
    // Forgets what this process knows (tests: a "new process").
    static void resetForTests();
};

inline const Provider<CharacterCardRepository> characterCardRepositoryProvider{
    "characterCardRepository", [](Ref &ref) {
        return std::make_shared<CharacterCardRepository>(ref.watch(apiClientProvider), ref.watch(appConfigProvider),
                                                         ref.watch(mediaBridgeProvider));
    }};

} // namespace orvane::charactercards
