/*
 * Talks to the service about character cards: it lists, creates, edits and deletes them and moves
 * their cover pictures. A call that changes a card goes through the API client and then has the
 * client forget the cached list. A cover upload asks for a ticket, sends the picture to the
 * ticket's URL, reports completion and hands the bytes to the cover cache. Pictures travel through
 * the media bridge when there is one and through plainHttpRequest otherwise. The coroutines copy
 * the shared pointers they need into locals before they first wait, so a request does not depend
 * on the repository outliving it.
 */
#include "features/character_cards/api/character_card_repository.h"

#include "core/config/app_config.h"
#include "core/crypto/sha256.h"
#include "core/errors/api_exception.h"
#include "core/errors/client_errors.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/media/media_bridge.h"
#include "core/time/clock.h"
#include "features/attachments/api/api_path.h"
#include "features/character_cards/data/character_card_cover_ticket.h"
#include "features/character_cards/data/plain_http.h"

#include <QDir>
#include <QFile>

#include <boost/json.hpp>

namespace orvane::charactercards {

namespace {

// Both limits cover a whole exchange from sending to the finished reply, not the pause between two
// packets, and apply only when there is no media bridge.
constexpr qint64 kDirectUploadTimeoutMs = 60'000;
constexpr qint64 kDirectDownloadTimeoutMs = 30'000;

// Passes the UTF-8 size explicitly, so a NUL inside the text is kept instead of ending it.
boost::json::string str(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

QString cardsPath()
{
    return apiPath({PathPart("character-cards")});
}

QString cardPath(const QString &id)
{
    return apiPath({"character-cards", PathPart::id(id)});
}

QString coverPath(const QString &id)
{
    return apiPath({"character-cards", PathPart::id(id), "cover"});
}

QString completePath(const QString &id, const QString &coverId)
{
    return apiPath({"character-cards", PathPart::id(id), "cover", PathPart::id(coverId), "complete"});
}

// The members in the order the service documents; an absent preset or card
// document is left out.
boost::json::value fieldsBody(const CharacterCardFields &f)
{
    boost::json::object b;
    b["name"] = str(f.name);
    b["description"] = str(f.description);
    // Also used for PATCH: without a preset the member is missing from the body, which is not the
    // same as sending null.
    if (f.avatarPreset)
        b["avatarPreset"] = str(*f.avatarPreset);
    b["roleTag"] = str(f.roleTag);
    b["systemPrompt"] = str(f.systemPrompt);
    if (f.cardMetadata)
        b["cardMetadata"] = *f.cardMetadata;
    return boost::json::value(std::move(b));
}

CharacterCard readCard(const JsonBody &body)
{
    return parseApiObject(body.value(), &CharacterCard::fromJson);
}

// The match is exact, and a type other than these two, an empty one included, ends as "jpg".
QString extensionFor(const QString &contentType)
{
    if (contentType == QLatin1String("image/png"))
        return QStringLiteral("png");
    if (contentType == QLatin1String("image/webp"))
        return QStringLiteral("webp");
    return QStringLiteral("jpg");
}

// A reversible file-name form of an id: its UTF-8 bytes in lower-case hex.
QString hexName(const QString &id)
{
    // The id "a/1" becomes "612f31", so neither a path separator nor ".." from an id can reach the
    // file name.
    return QString::fromLatin1(id.toUtf8().toHex());
}

// The uploaded bytes in a new file of the temporary folder, readable by this
// user only; its path.
QString writeScratchFile(const QString &cardId, const QByteArray &bytes, const QString &contentType)
{
    // The time keeps apart uploads of one card; the attempt number below separates two that fall
    // in the same millisecond, as in "-1.png" after the first name was taken.
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
    const QString stem =
        QDir::tempPath() + QStringLiteral("/card-cover-") + hexName(cardId) + QLatin1Char('-') + QString::number(ms);
    const QString extension = QLatin1Char('.') + extensionFor(contentType);
    for (int attempt = 0;; ++attempt) {
        const QString path =
            attempt == 0 ? stem + extension : stem + QLatin1Char('-') + QString::number(attempt) + extension;
        QFile file(path);
        // NewOnly makes the open fail when the name exists, so another upload's file is not
        // overwritten. The permissions are given at creation, which leaves no moment with wider
        // ones.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            // Only a taken name leads to another try; a missing folder or a refused write fails at
            // once. Attempts 0 to 100 allow 101 names before giving up.
            if (file.exists() && attempt < 100)
                continue;
            throw FileSystemException(QStringLiteral("Cannot create file: ") + file.errorString(), path);
        }
        // The flush belongs to the check: QFile buffers, so a full disk may show only there. The
        // partial file is removed here because the caller gets no path to remove.
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!written) {
            QFile::remove(path);
            throw FileSystemException(QStringLiteral("Cannot write file"), path);
        }
        return path;
    }
}

// A relative upload URL is resolved against the API base (RFC 3986). Only
// web URLs are used: a ticket must never make the upload touch a local path.
QUrl resolveUploadUrl(const std::shared_ptr<const AppConfig> &config, const QString &text)
{
    QUrl url(text);
    // With a base path of "/v1/" the text "up/7" becomes "/v1/up/7"; with "/v1" the last segment
    // is replaced and the result is "/up/7".
    if (url.isValid() && url.scheme().isEmpty()) {
        const QUrl base(config ? config->apiBase() : QStringLiteral("http://127.0.0.1/"));
        url = base.resolved(url);
    }
    // Tested after resolving, so a base without a host is refused too. The error has the same form
    // as that of a malformed ticket.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw invalidResponseFrom(JsonFormatException(QStringLiteral("字段 upload.url 应为 http 或 https 链接")));
    return url;
}

QCoro::Task<> putDirectly(QUrl url, QByteArray bytes, HttpHeaders headers)
{
    PlainHttpAnswer answer;
    // Turns the two transport exceptions into ApiException with a code and a message for the user;
    // other exceptions pass through unchanged.
    try {
        auto sending = plainHttpRequest("PUT", url, bytes, headers, kDirectUploadTimeoutMs);
        answer = co_await sending;
    } catch (const TimeoutException &) {
        throw ApiException(QStringLiteral("NETWORK_TIMEOUT"), QStringLiteral("上传卡面图超时"));
    } catch (const HttpClientException &) {
        throw ApiException(QStringLiteral("NETWORK_UNREACHABLE"), QStringLiteral("网络不可用，上传卡面图失败"),
                           std::nullopt, std::nullopt, std::nullopt, true);
    }
    // Redirects are not followed, so a 302 also ends here, as "HTTP_302".
    if (answer.status < 200 || answer.status > 299) {
        const QString status = QString::number(answer.status);
        throw ApiException(QStringLiteral("HTTP_") + status,
                           QStringLiteral("上传卡面图失败（HTTP ") + status + QStringLiteral("）"), answer.status);
    }
}

// Each step waits for the one before, and an exception skips the rest, so completion is reported
// only after the transfer ended without an error. The parameters are taken by value because they
// must live across the waits. The scratch file stays the caller's to remove.
QCoro::Task<CharacterCard> uploadCover(std::shared_ptr<ApiClient> api, std::shared_ptr<const AppConfig> config,
                                       std::shared_ptr<MediaBridge> media, QString cardId, QByteArray bytes,
                                       QString contentType, QString scratch)
{
    // Size and hash come from the same bytes that were written to the scratch file, so they
    // describe what is sent on either route.
    boost::json::object request;
    request["byteSize"] = bytes.size();
    request["sha256"] = str(Sha256::hex(bytes));
    request["contentType"] = str(contentType);
    auto asking = api->post(coverPath(cardId), boost::json::value(std::move(request)));
    const JsonBody answer = co_await asking;
    CharacterCardCoverTicket ticket;
    try {
        ticket = CharacterCardCoverTicket::fromJson(answer.value());
    } catch (const JsonFormatException &e) {
        throw invalidResponseFrom(e);
    }
    const QUrl url = resolveUploadUrl(config, ticket.uploadUrl);
    // Headers from the ticket replace the default as a whole; the content type is not merged into
    // them.
    HttpHeaders headers = ticket.uploadHeaders.value_or(HttpHeaders{{QStringLiteral("content-type"), contentType}});
    // The bridge sends the scratch file, the direct route the bytes in memory.
    if (media) {
        auto sending = media->upload(url, scratch, std::move(headers));
        co_await sending;
    } else {
        auto sending = putDirectly(url, bytes, std::move(headers));
        co_await sending;
    }
    auto completing = api->post(completePath(cardId, ticket.coverId));
    const JsonBody completed = co_await completing;
    CharacterCard card = readCard(completed);
    // Filed under the id in the completed card, which is the one later loads ask for, and saves
    // downloading the picture just sent. A failed cache write is swallowed by primeBytes and does
    // not fail the upload.
    if (card.coverImageId)
        CharacterCardCoverCache::primeBytes(*card.coverImageId, bytes);
    auto forgetting = api->forgetCached(cardsPath());
    co_await forgetting;
    co_return card;
}

} // namespace

// The client must not be null, as requests use it unchecked. Without a configuration coverUrl has
// no base, and without a bridge covers go over plain HTTP.
CharacterCardRepository::CharacterCardRepository(std::shared_ptr<ApiClient> api,
                                                 std::shared_ptr<const AppConfig> config,
                                                 std::shared_ptr<MediaBridge> media)
    : m_api(std::move(api)), m_config(std::move(config)), m_media(std::move(media))
{}

QCoro::Task<CharacterCardLibrary> CharacterCardRepository::list() const
{
    const auto api = m_api;
    auto asking = api->get(cardsPath());
    const JsonBody body = co_await asking;
    co_return parseApiObject(body.value(), &CharacterCardLibrary::fromJson);
}

// Awaits nothing, unlike list(): an absent or none body gives nullopt. The lambda does its object
// check inside parseCached, together with the rest of the parsing.
std::optional<CharacterCardLibrary> CharacterCardRepository::peekList() const
{
    const auto body = peekSafely([&] { return m_api->peek(cardsPath()); });
    if (!body || body->isNone())
        return std::nullopt;
    return parseCached(body->value(),
                       [](JsonValue data) { return CharacterCardLibrary::fromJson(jsonMap(data, "characterCards")); });
}

QCoro::Task<CharacterCard> CharacterCardRepository::create(CharacterCardFields fields) const
{
    const auto api = m_api;
    auto sending = api->post(cardsPath(), fieldsBody(fields));
    const JsonBody body = co_await sending;
    CharacterCard card = readCard(body);
    auto forgetting = api->forgetCached(cardsPath());
    co_await forgetting;
    co_return card;
}

// Sends the full set of fields, not a difference: name, description, role tag and prompt go out
// even when empty.
QCoro::Task<CharacterCard> CharacterCardRepository::update(QString id, CharacterCardFields fields) const
{
    const auto api = m_api;
    auto sending = api->patch(cardPath(id), fieldsBody(fields));
    const JsonBody body = co_await sending;
    CharacterCard card = readCard(body);
    auto forgetting = api->forgetCached(cardsPath());
    co_await forgetting;
    co_return card;
}

QCoro::Task<> CharacterCardRepository::remove(QString id) const
{
    const auto api = m_api;
    auto sending = api->del(cardPath(id));
    co_await sending;
    auto forgetting = api->forgetCached(cardsPath());
    co_await forgetting;
}

QCoro::Task<CharacterCard> CharacterCardRepository::uploadCoverBytes(QString cardId, QByteArray bytes,
                                                                     QString contentType) const
{
    const auto api = m_api;
    const auto config = m_config;
    const auto media = m_media;
    // Stands before the try block: if this throws, there is no scratch file left to remove.
    const QString scratch = writeScratchFile(cardId, bytes, contentType);
    std::exception_ptr failure;
    CharacterCard card;
    try {
        auto uploading = uploadCover(api, config, media, cardId, bytes, contentType, scratch);
        card = co_await uploading;
    } catch (...) {
        // Kept until after the removal below, so the scratch file goes away on success and on
        // failure alike.
        failure = std::current_exception();
    }
    QFile::remove(scratch);
    if (failure)
        std::rethrow_exception(failure);
    co_return card;
}

// Leaves the cover cache alone, since its entries are keyed by cover id and not by card.
QCoro::Task<CharacterCard> CharacterCardRepository::removeCover(QString cardId) const
{
    const auto api = m_api;
    auto sending = api->del(coverPath(cardId));
    const JsonBody body = co_await sending;
    CharacterCard card = readCard(body);
    auto forgetting = api->forgetCached(cardsPath());
    co_await forgetting;
    co_return card;
}

QString CharacterCardRepository::coverUrl(const QString &coverId) const
{
    // Without a configuration the result has no scheme, which downloadCoverBytes detects and
    // answers with nullopt.
    QString base = m_config ? m_config->apiBase() : QString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // One path segment whatever the id holds ("/" and the like are encoded;
    // "." and ".." are spelt out so that they never read as path steps).
    QByteArray segment = QUrl::toPercentEncoding(coverId);
    // Percent-encoding leaves dots as they are, so these two ids need it by hand: ".." becomes
    // "%2E%2E", while "a/b" is already "a%2Fb" and "a.b" may stay.
    if (coverId == QLatin1String(".") || coverId == QLatin1String(".."))
        segment.replace('.', "%2E");
    return base + QStringLiteral("/character-card-covers/") + QString::fromLatin1(segment);
}

// Failures of the fetch come back as nullopt rather than as an exception, so a caller cannot tell
// a missing cover from a network error.
QCoro::Task<std::optional<QByteArray>> CharacterCardRepository::downloadCoverBytes(QString coverId) const
{
    const auto media = m_media;
    const QUrl url(coverUrl(coverId));
    if (!url.isValid() || url.scheme().isEmpty())
        co_return std::nullopt;
    try {
        if (media) {
            // Concurrent callers share one download, and within 30 seconds of a failure load()
            // answers nullopt without trying again.
            auto loading = CharacterCardCoverCache::load(coverId, url, media);
            const std::optional<QString> file = co_await loading;
            if (!file)
                co_return std::nullopt;
            QFile f(*file);
            if (!f.open(QIODevice::ReadOnly))
                co_return std::nullopt;
            QByteArray bytes = f.readAll();
            if (bytes.isEmpty())
                co_return std::nullopt;
            co_return bytes;
        }
        // This route does not touch the cover cache, so each call fetches the picture anew.
        auto fetching = plainHttpRequest("GET", url, QByteArray(), HttpHeaders(), kDirectDownloadTimeoutMs);
        const PlainHttpAnswer answer = co_await fetching;
        if (answer.status < 200 || answer.status > 299 || answer.body.isEmpty())
            co_return std::nullopt;
        co_return answer.body;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace orvane::charactercards
