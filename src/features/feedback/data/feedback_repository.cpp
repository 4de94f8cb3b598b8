/*
 * Sends feedback to the service in two kinds of call. A screenshot first asks for an upload ticket
 * by its byte size, then goes through the media bridge to the address in that ticket, and its id
 * is returned. The form itself is posted afterwards and refers to the screenshots by those ids, so
 * uploads must finish before submit is called.
 */
#include "features/feedback/data/feedback_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/networking/networking_providers.h"
#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"

#include <QUrl>
#include <boost/json.hpp>

namespace orvane::feedback {

namespace {

// The parts of the ticket answer that the upload needs, copied out of the parsed JSON into owned
// Qt strings.
struct Ticket {
    QString id;
    QString url;
    HttpHeaders headers;
};

} // namespace

QCoro::Task<QString> FeedbackRepository::uploadScreenshot(PreparedUpload upload) const
{
    // Members are copied into the coroutine before the first wait, so it can go on even if the
    // repository is released meanwhile.
    const auto api = m_api;
    const auto media = m_media;
    const QString base = m_apiBase;
    boost::json::object body;
    body["byteSize"] = upload.byteSize;
    const JsonBody answer =
        co_await api->post(QStringLiteral("/feedback/screenshots"), boost::json::value(std::move(body)));
    const Ticket ticket = parseApiObject(answer.value(), [](JsonObject o) {
        Ticket t;
        t.id = jsonString(field(o, "screenshotId"), "screenshotId");
        const JsonObject up = jsonMap(field(o, "upload"), "upload");
        t.url = jsonString(field(up, "url"), "upload.url");
        // Headers as text to text, whatever their JSON type.
        const JsonValue headers = field(up, "headers");
        // A null, absent or non-object value leaves the headers empty instead of failing the
        // upload.
        JsonObject h;
        if (!headers.isNull() && headers.element().get(h) == simdjson::SUCCESS) {
            for (auto [key, value] : h) {
                std::string_view text;
                const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
                // Text is taken without its JSON quotes; another type is written as compact JSON,
                // so the number 5 becomes "5".
                if (value.get(text) == simdjson::SUCCESS)
                    t.headers.set(name, QString::fromUtf8(text.data(), qsizetype(text.size())));
                else
                    t.headers.set(name, QString::fromStdString(simdjson::minify(value)));
            }
        }
        return t;
    });
    QUrl target(ticket.url);
    if (target.scheme().isEmpty())
        target = QUrl(base).resolved(target);
    // The id is returned after this wait, so a failed upload throws and yields no id to submit.
    co_await media->upload(target, upload.path, ticket.headers);
    co_return ticket.id;
}

QCoro::Task<> FeedbackRepository::submit(AppInfo app, QString category, QString contact, QString content,
                                         QStringList screenshotIds) const
{
    const auto api = m_api;
    boost::json::object body = feedbackBody(app, category, contact, content, screenshotIds);
    co_await api->post(QStringLiteral("/feedback"), boost::json::value(std::move(body)));
}

const Provider<FeedbackRepository> feedbackRepositoryProvider{
    QStringLiteral("feedbackRepository"), [](Ref &ref) {
        return std::make_shared<FeedbackRepository>(
            ref.watch(apiClientProvider), ref.watch(appConfigProvider)->apiBase(), ref.watch(mediaBridgeProvider));
    }};

} // namespace orvane::feedback
