// The REST calls of a space's shared-file area, members of AttachmentRepository.
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/attachments/api/api_path.h"
#include "features/attachments/api/attachment_repository.h"

#include <boost/json.hpp>

namespace orvane {

namespace {

QString filesPath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "files"});
}

// The before key is added only when a value is given: without one the query is just filter and
// limit=30, which is also what the peek sends.
QueryParams filesQuery(const QString &filter, const std::optional<QString> &before)
{
    QueryParams q{{QStringLiteral("filter"), filter}, {QStringLiteral("limit"), QStringLiteral("30")}};
    if (before)
        q.append({QStringLiteral("before"), *before});
    return q;
}

// A JsonFormatException from jsonMap or from the page parser goes to the shared helper, and other
// exceptions pass through unchanged. The catch block returns no page, so the helper has to leave
// by throwing.
OrvaneSharedFilePage readFilesPage(JsonValue body)
{
    try {
        return OrvaneSharedFilePage::fromJson(jsonMap(body, "orvaneFiles"));
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

} // namespace

QCoro::Task<OrvaneSharedFilePage> AttachmentRepository::listOrvaneFiles(QString orvaneId, QString filter,
                                                                        std::optional<QString> before) const
{
    // The coroutine holds its own reference to the client, so the client outlives the suspension
    // below even if the repository is replaced meanwhile. Nothing after the co_await touches a
    // member.
    auto api = m_apiClient;
    auto request = api->get(filesPath(orvaneId), filesQuery(filter, before));
    const JsonBody body = co_await request;
    co_return readFilesPage(body.value());
}

std::optional<OrvaneSharedFilePage> AttachmentRepository::peekListOrvaneFiles(const QString &orvaneId,
                                                                              const QString &filter) const
{
    return peekSafely([&]() -> std::optional<OrvaneSharedFilePage> {
        // Path and query must be built just as in listOrvaneFiles. With no before value, this can
        // only ask for the listing's first request, not for a later page.
        const JsonBody body = m_apiClient->peek(filesPath(orvaneId), filesQuery(filter, std::nullopt));
        // An absent body or a JSON null counts as nothing to show; a body that is present but
        // malformed throws from readFilesPage inside this lambda.
        if (body.isNone() || body.value().isNull())
            return std::nullopt;
        return readFilesPage(body.value());
    });
}

QCoro::Task<> AttachmentRepository::registerOrvaneFile(QString orvaneId, QString attachmentId,
                                                       QString description) const
{
    auto api = m_apiClient;
    boost::json::object body{{"attachmentId", attachmentId.toStdString()}, {"source", "MANUAL"}};
    const QString trimmed = description.trimmed();
    // A blank description leaves the key out instead of sending an empty string: "  plan " is sent
    // as "plan", while "   " sends no description.
    if (!trimmed.isEmpty())
        body["description"] = trimmed.toStdString();
    auto request = api->post(filesPath(orvaneId), boost::json::value(std::move(body)));
    co_await request;
}

QCoro::Task<> AttachmentRepository::deleteOrvaneFile(QString orvaneId, QString id) const
{
    auto api = m_apiClient;
    auto request = api->del(filesPath(orvaneId) + QLatin1Char('/') + pathSegment(id));
    co_await request;
}

} // namespace orvane
