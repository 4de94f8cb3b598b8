/*
 * Fetches link previews and their images and remembers both. fetch() goes through peek(), then the
 * request limit, then the service, and stores the outcome whether it succeeded or failed. image()
 * answers from memory, joins a download already under way, or starts download(), which writes into
 * the user's folder. Caches and running jobs live in the shared State, which coroutines hold for
 * themselves, so that they can finish after the repository is gone.
 */
#include "features/previews/data/link_preview_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/media/http_file_transfer.h"
#include "core/media/image_header.h"
#include "core/media/media_network.h"
#include "core/networking/latch.h"
#include "core/networking/networking_providers.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "core/wiring/api_client_provider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <deque>

#include <qcoro/qcorosignal.h>

namespace orvane::previews {

namespace {

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// Ages are in microseconds, like the limits, and an entry exactly as old as its limit is still
// fresh.
bool fresh(const LinkPreview &p, Instant now)
{
    const qint64 age = (now - p.fetchedAt).count();
    return age <= (p.status == LinkPreviewStatus::ready ? LinkPreviewRepository::readyTtlUs
                                                        : LinkPreviewRepository::failedTtlUs);
}

// Only web images with a host are fetched.
bool fetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

struct LinkPreviewRepository::State {
    // One download that several callers may wait for; result must be written before done is set.
    struct Job {
        Latch done;
        std::optional<QString> result;
    };
    QHash<QString, LinkPreview> previews;
    // Holds each key of previews once. Whatever removes a preview must remove its url here as
    // well.
    std::deque<QString> order; // insertion order of previews
    std::deque<Instant> fetchLog;
    QHash<QString, std::optional<QString>> images;
    QHash<QString, std::shared_ptr<Job>> jobs;
    int downloads = 0;

    // Replacing a stored preview leaves its place in the order unchanged. With trim set, the
    // entries inserted earliest go until maxEntries remain.
    void store(const QString &url, LinkPreview preview, bool trim)
    {
        if (!previews.contains(url))
            order.push_back(url);
        previews.insert(url, std::move(preview));
        while (trim && previews.size() > maxEntries && !order.empty()) {
            previews.remove(order.front());
            order.pop_front();
        }
    }
};

LinkPreviewRepository::LinkPreviewRepository(std::shared_ptr<ApiClient> api, QString apiBase, QString imageFolder,
                                             QNetworkAccessManager *network)
    : m_api(std::move(api)), m_apiBase(std::move(apiBase)), m_imageFolder(std::move(imageFolder)),
      m_network(network ? network : mediaNetworkAccessManager()), m_state(std::make_shared<State>())
{}

int LinkPreviewRepository::downloadsStarted() const
{
    return m_state->downloads;
}

std::optional<LinkPreview> LinkPreviewRepository::peek(const QString &url)
{
    State &s = *m_state;
    const auto it = s.previews.find(url);
    if (it == s.previews.end())
        return std::nullopt;
    if (fresh(*it, nowInstant()))
        return *it;
    s.previews.erase(it);
    // Were the url left in the order, storing it again would list it twice, and trimming at the
    // old place would throw out the newer preview.
    s.order.erase(std::remove(s.order.begin(), s.order.end(), url), s.order.end());
    return std::nullopt;
}

QCoro::Task<LinkPreview> LinkPreviewRepository::fetch(QString rawUrl)
{
    const QString url = rawUrl.trimmed();
    if (url.isEmpty())
        co_return LinkPreview::failed(url, nowInstant()); // nothing to ask about
    if (auto cached = peek(url))
        co_return *cached;
    const auto state = m_state;
    const Instant now = nowInstant();
    // Starts are logged in time order, so the oldest is at the front. One made exactly 60 seconds
    // ago still counts against the limit.
    while (!state->fetchLog.empty() && (now - state->fetchLog.front()).count() > 60'000'000LL)
        state->fetchLog.pop_front();
    // With 20 starts in the window the next call gets a failed preview at once. It is not stored,
    // so the link can be tried again as soon as a slot is free.
    if (int(state->fetchLog.size()) >= maxRequestsPerMinute)
        co_return LinkPreview::failed(url, now);
    state->fetchLog.push_back(now);
    boost::json::object body;
    const QByteArray u = url.toUtf8();
    body["url"] = boost::json::string(u.constData(), std::size_t(u.size()));
    const auto api = m_api;
    try {
        const JsonBody answer =
            co_await api->post(QStringLiteral("/link-previews"), boost::json::value(std::move(body)));
        // Parsing sits inside the try as well, so a malformed answer is remembered as a failure
        // just like a network error.
        LinkPreview preview =
            parseApiObject(answer.value(), [](JsonObject o) { return LinkPreview::fromJson(o, nowInstant()); });
        state->store(url, preview, true);
        co_return preview;
    } catch (...) {
        // Any failure is remembered for ten minutes.
    }
    LinkPreview failed = LinkPreview::failed(url, nowInstant());
    state->store(url, failed, false);
    co_return failed;
}

// Gives the image address in absolute form, or none when it is empty or invalid, or when it is
// relative and the API base is unusable.
std::optional<QString> LinkPreviewRepository::absoluteImageUrl(const LinkPreview &preview) const
{
    if (!preview.imageUrl || preview.imageUrl->isEmpty())
        return std::nullopt;
    const QUrl ref(*preview.imageUrl, QUrl::StrictMode);
    if (!ref.isValid())
        return std::nullopt;
    if (!ref.scheme().isEmpty())
        return *preview.imageUrl;
    const QUrl base(m_apiBase, QUrl::StrictMode);
    if (!base.isValid() || base.scheme().isEmpty())
        return std::nullopt;
    // Standard URL resolution applies: with a base path of "/v1/", "img/a.png" becomes
    // "/v1/img/a.png", but with "/v1" it becomes "/img/a.png".
    return base.resolved(ref).toString();
}

QString LinkPreviewRepository::imageFilePath(const QString &imageUrl) const
{
    return m_imageFolder + QLatin1Char('/') + fnv1a64Hex(imageUrl) + QStringLiteral(".img");
}

// Members are read before the first wait and only the shared state after it, so the repository
// need not outlive the download.
QCoro::Task<std::optional<QString>> LinkPreviewRepository::image(QString imageUrl)
{
    const auto state = m_state;
    const auto known = state->images.constFind(imageUrl);
    // A remembered "none" is returned too, so an image that failed is not tried again while this
    // state lives.
    if (known != state->images.constEnd())
        co_return *known;
    std::shared_ptr<State::Job> job = state->jobs.value(imageUrl);
    if (job) {
        // Awaiting a signal catches only a later emission, so a latch that is already set must not
        // be waited for.
        if (!job->done.isSet())
            co_await qCoro(&job->done, &Latch::fired);
        co_return job->result;
    }
    job = std::make_shared<State::Job>();
    // Registered before the download can suspend, so a second caller for the same image finds the
    // job and does not start another.
    state->jobs.insert(imageUrl, job);
    std::optional<QString> file = co_await download(imageUrl, imageFilePath(imageUrl), m_imageFolder, m_network, state);
    // No wait separates these steps, so a new caller finds either the job or the remembered
    // result. The result is in place before the latch wakes the waiters, which read it at once.
    state->images.insert(imageUrl, file);
    state->jobs.remove(imageUrl);
    job->result = file;
    job->done.set();
    co_return file;
}

QCoro::Task<std::optional<QString>> LinkPreviewRepository::download(QString imageUrl, QString path, QString folder,
                                                                    QNetworkAccessManager *network,
                                                                    std::shared_ptr<State> state)
{
    const QUrl url(imageUrl, QUrl::StrictMode);
    if (folder.isEmpty() || !fetchable(url))
        co_return std::nullopt;
    const QFileInfo existing(path);
    // A file kept from an earlier run is reused if its header still reads as an image; otherwise
    // it is downloaded again.
    if (existing.exists() && existing.size() > 0 && imageHeaderSize(path))
        co_return path;
    if (!QDir().mkpath(folder))
        co_return std::nullopt;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The transfer goes to a side file, so an incomplete download never stands under the final
    // name. The suffix also keeps it out of the "*.img" listing used for eviction.
    const QString part = path + QStringLiteral(".part");
    // Counted after the local checks, so a reused file or a refused address does not raise the
    // number.
    ++state->downloads;
    bool ok = false;
    try {
        co_await HttpFileTransfer::download(network, url, part, 30'000, maxImageBytes);
        // Kept only when it reads as an image.
        ok = QFileInfo(part).size() > 0 && imageHeaderSize(part).has_value();
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        QFile::remove(part);
        co_return std::nullopt;
    }
    // QFile::rename does not overwrite, so a leftover file that failed the check above has to go
    // first.
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        co_return std::nullopt;
    }
    // Oldest first; the newest maxImageFiles stay.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.img")}, QDir::Files, QDir::Time | QDir::Reversed);
    // With 203 files and a limit of 200, indexes 0 to 2 are removed.
    for (qsizetype i = 0; i + maxImageFiles < files.size(); ++i)
        QFile::remove(files.at(i).absoluteFilePath());
    co_return path;
}

const Provider<LinkPreviewRepository> linkPreviewRepositoryProvider{
    QStringLiteral("linkPreviewRepository"), [](Ref &ref) {
        // Watching the user id rebuilds the repository when the user changes, which brings a new
        // folder and empty memory caches.
        const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
        QString folder;
        if (userId && !userId->isEmpty()) {
            try {
                folder = AppPaths::userScopedPath(AppPaths::appSupportDirectory() + QStringLiteral("/link_previews/"),
                                                  *userId);
            } catch (const StateError &) {
                // An empty folder turns images off in download(), while preview texts go on
                // working.
                folder.clear();
            }
        }
        return std::make_shared<LinkPreviewRepository>(ref.watch(apiClientProvider),
                                                       ref.watch(appConfigProvider)->apiBase(), folder);
    }};

} // namespace orvane::previews
