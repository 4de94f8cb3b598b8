#pragma once

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "features/previews/domain/link_preview.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace orvane::previews {

// Previews of links from the service, for the running client: a memory cache
// (300 entries; 24 h for ready previews, 10 min for failures), at most 20
// preview requests started in any 60 s, and the preview images downloaded
// once into the signed-in user's own folder, over http(s) only, at most
// `maxImageBytes`, kept only when they read as an image, and evicted beyond
// `maxImageFiles`. `fetch` and `image` never fail.
class LinkPreviewRepository {
public:
    static constexpr int maxEntries = 300;
    static constexpr int maxRequestsPerMinute = 20;
    static constexpr qint64 readyTtlUs = 86'400'000'000LL;
    static constexpr qint64 failedTtlUs = 600'000'000LL;
    static constexpr qint64 maxImageBytes = 5 * 1024 * 1024;
    static constexpr int maxImageFiles = 200;

    // `imageFolder` empty: no images (no signed-in user).
    LinkPreviewRepository(std::shared_ptr<ApiClient> api, QString apiBase, QString imageFolder,
                          QNetworkAccessManager *network = nullptr);

    QCoro::Task<LinkPreview> fetch(QString url);
    std::optional<LinkPreview> peek(const QString &url);
    // The local file of an absolute image URL, or none.
    QCoro::Task<std::optional<QString>> image(QString imageUrl);
    std::optional<QString> absoluteImageUrl(const LinkPreview &preview) const;
    // The file an image URL is kept in (whether or not it exists yet).
    QString imageFilePath(const QString &imageUrl) const;
    int downloadsStarted() const;

private:
    // What answers still on their way write to: shared with them, so that
    // they outlive the repository safely.
    struct State;
    static QCoro::Task<std::optional<QString>> download(QString imageUrl, QString path, QString folder,
                                                        QNetworkAccessManager *network, std::shared_ptr<State> state);

    std::shared_ptr<ApiClient> m_api;
    QString m_apiBase;
    QString m_imageFolder;
    QNetworkAccessManager *m_network = nullptr;
    std::shared_ptr<State> m_state;
};

// Built per signed-in user: the image folder is the user's.
extern const Provider<LinkPreviewRepository> linkPreviewRepositoryProvider;

} // namespace orvane::previews
