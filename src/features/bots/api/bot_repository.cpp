/*
 * Turns typed bot requests into JSON bodies, sends them through the API client and parses the
 * replies into models. The body builders decide which members leave the program: a member may be
 * sent with a value, sent as null or left out, and those mean different things. Calls that change
 * a bot share one order: send, parse, forget the cached bot list, return. Reads, connection probes
 * and interaction calls skip the forgetting, since they do not alter that list. The avatar upload
 * is the one call that chains several requests.
 */
#include "features/bots/api/bot_repository.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/networking/http_headers.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane::bots {

namespace {

// Converts to UTF-8. A null QString and an empty one both become "", never a JSON null.
boost::json::string str(const QString &text)
{
    return boost::json::string(text.toStdString());
}

// An empty list gives [], which in an update is not the same as leaving the member out.
boost::json::array strings(const QStringList &list)
{
    boost::json::array a;
    for (const QString &s : list)
        a.emplace_back(str(s));
    return a;
}

boost::json::array dutyWires(const QList<BotDuty> &duties)
{
    boost::json::array a;
    for (BotDuty d : duties)
        a.emplace_back(str(botDutyWire(d)));
    return a;
}

// Unset and empty count alike as not given. A text of blanks still counts as given, so the model
// names and keys below are trimmed separately.
bool given(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// tail is a single literal segment: "byok" gives orvanes, the space id, bots, the bot id, byok.
// Paths with an id after the tail call apiPath directly.
QString botPath(const QString &orvaneId, const QString &botId, const char *tail = nullptr)
{
    if (tail)
        return apiPath({"orvanes", PathPart::id(orvaneId), "bots", PathPart::id(botId), tail});
    return apiPath({"orvanes", PathPart::id(orvaneId), "bots", PathPart::id(botId)});
}

// Shared by both pending lists, whose replies wrap the entries in "items". The JsonObject is a
// view into the parsed document, so body must stay alive until the entries have been read.
QList<BotInteractionItem> readInteractionList(const JsonBody &body)
{
    const JsonObject o = jsonMap(body.value(), "botInteractions");
    return jsonObjectList(field(o, "items"), "botInteractions.items",
                          [](JsonObject item) { return BotInteractionItem::fromJson(item); });
}

} // namespace

// The plain members are sent even when empty; the optional ones are either sent with a value or
// left out, never null. A hostId of "" therefore produces no "hostId" member.
boost::json::object botCreateBody(const BotCreateRequest &r)
{
    boost::json::object o;
    o["name"] = str(r.name);
    o["description"] = str(r.description);
    o["personaPrompt"] = str(r.personaPrompt);
    o["duties"] = dutyWires(r.duties);
    o["dutyConfigs"] = r.dutyConfigs.toJson();
    o["overhearEnabled"] = r.overhearEnabled;
    o["scopes"] = strings(r.scopes);
    o["toolCategories"] = strings(r.toolCategories);
    if (r.bridgeMode)
        o["bridgeMode"] = str(botBridgeModeWire(*r.bridgeMode));
    if (given(r.hostId))
        o["hostId"] = str(*r.hostId);
    if (given(r.localEngine))
        o["localEngine"] = str(*r.localEngine);
    if (given(r.localWorkspacePath))
        o["localWorkspacePath"] = str(*r.localWorkspacePath);
    if (given(r.localWorkspaceAlias))
        o["localWorkspaceAlias"] = str(*r.localWorkspaceAlias);
    // " m1 " is sent as "m1" and a blank text is left out. botUpdateBody treats a blank
    // differently and sends null.
    if (r.localModel && !r.localModel->trimmed().isEmpty())
        o["localModel"] = str(r.localModel->trimmed());
    if (r.localReasoningEffort)
        o["localReasoningEffort"] = str(reasoningEffortWire(*r.localReasoningEffort));
    return o;
}

// A partial change: a member that is unset stays out of the body, and a request with nothing set
// gives {}. Empty values are still sent here, so a description of "" goes out as "", where
// botCreateBody drops its empty optional texts.
boost::json::object botUpdateBody(const BotUpdateRequest &r)
{
    boost::json::object o;
    if (r.name)
        o["name"] = str(*r.name);
    if (r.description)
        o["description"] = str(*r.description);
    if (r.personaPrompt)
        o["personaPrompt"] = str(*r.personaPrompt);
    if (r.duties)
        o["duties"] = dutyWires(*r.duties);
    if (r.dutyConfigs)
        o["dutyConfigs"] = r.dutyConfigs->toJson();
    if (r.overhearEnabled)
        o["overhearEnabled"] = *r.overhearEnabled;
    if (r.scopes)
        o["scopes"] = strings(*r.scopes);
    if (r.toolCategories)
        o["toolCategories"] = strings(*r.toolCategories);
    if (r.autoCompactThreshold)
        o["autoCompactThreshold"] = *r.autoCompactThreshold;
    if (r.status)
        o["status"] = str(botStatusWire(*r.status));
    // Three outcomes: null, a name, or no member at all. The clear flag wins, so clearLocalModel
    // with localModel "m1" sends null.
    if (r.clearLocalModel) {
        o["localModel"] = nullptr;
    } else if (r.localModel) {
        const QString model = r.localModel->trimmed();
        // A name of blanks only counts as a request to clear, the same as the flag.
        if (model.isEmpty())
            o["localModel"] = nullptr;
        else
            o["localModel"] = str(model);
    }
    // off is an effort with its own text, so null is needed to say that no effort is set. As
    // above, the flag wins over a value.
    if (r.clearLocalReasoningEffort)
        o["localReasoningEffort"] = nullptr;
    else if (r.localReasoningEffort)
        o["localReasoningEffort"] = str(reasoningEffortWire(*r.localReasoningEffort));
    return o;
}

// Unlike botUpdateBody this sends nearly the whole configuration each time. Only the key and the
// two context window members can be absent, so whatever default the request still holds is sent as
// a real setting.
boost::json::object byokUpsertBody(const BotByokUpsertRequest &r)
{
    boost::json::object o;
    o["enabled"] = r.enabled;
    o["provider"] = str(byokProviderWire(r.provider));
    o["baseUrl"] = str(r.baseUrl);
    o["model"] = str(r.model);
    // A blank key is left out instead of being sent as "". The configuration read back holds only
    // a mask, so a caller saving other settings may have no key to supply.
    if (r.apiKey && !r.apiKey->trimmed().isEmpty())
        o["apiKey"] = str(r.apiKey->trimmed());
    o["systemPrompt"] = str(r.systemPrompt);
    o["triggerOnMention"] = r.triggerOnMention;
    o["triggerOnTaskAssigned"] = r.triggerOnTaskAssigned;
    o["maxSteps"] = r.maxSteps;
    o["webSearchEnabled"] = r.webSearchEnabled;
    o["reasoningEffort"] = str(reasoningEffortWire(r.reasoningEffort));
    o["maxOutputTokens"] = r.maxOutputTokens;
    // The flag sends null and wins over a number; with neither, the member is absent. An override
    // of 0 is a set value and is sent as 0.
    if (r.clearContextWindowOverride)
        o["contextWindowOverride"] = nullptr;
    else if (r.contextWindowOverride)
        o["contextWindowOverride"] = *r.contextWindowOverride;
    if (r.apiDeclaredContextWindow)
        o["apiDeclaredContextWindow"] = *r.apiDeclaredContextWindow;
    o["safetyCheckEnabled"] = r.safetyCheckEnabled;
    o["safetyRules"] = str(r.safetyRules);
    return o;
}

// One body for both probes: the connection test passes a model, the model listing passes none.
// model is sent whenever it is set, even if empty, while a blank key or an empty bot id is left
// out. With key " " and bot id "b1" the body has "botId" and no "apiKey".
boost::json::object byokProbeBody(BotByokProvider provider, const QString &baseUrl, const std::optional<QString> &model,
                                  const std::optional<QString> &apiKey, const std::optional<QString> &botId)
{
    boost::json::object o;
    o["provider"] = str(byokProviderWire(provider));
    o["baseUrl"] = str(baseUrl);
    if (model)
        o["model"] = str(*model);
    if (apiKey && !apiKey->trimmed().isEmpty())
        o["apiKey"] = str(apiKey->trimmed());
    if (given(botId))
        o["botId"] = str(*botId);
    return o;
}

BotRepository::BotRepository(std::shared_ptr<ApiClient> api, AppConfig config, std::shared_ptr<MediaBridge> media,
                             bool secureKeys)
    : m_api(std::move(api)), m_config(std::move(config)), m_media(std::move(media)), m_secureKeys(secureKeys)
{}

// Decided when this source file is compiled: Qt's release configuration defines QT_NO_DEBUG. The
// setting of the code that calls it makes no difference.
bool BotRepository::defaultSecureKeys()
{
#ifdef QT_NO_DEBUG
    return true;
#else
    return false;
#endif
}

// Also the key under which the list is cached. list, peekList and each forgetCached must use this
// same path, or a change would leave an outdated list behind.
QString BotRepository::listPath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "bots"});
}

void BotRepository::requireSecureKeyTransport() const
{
    // QUrl lowers the scheme's case, so "HTTPS" passes. Everything else is refused, including
    // plain http on the local machine and a base without a scheme.
    if (m_secureKeys && QUrl(m_config.apiBase()).scheme() != QLatin1String("https"))
        throw ApiException(QStringLiteral("INSECURE_TRANSPORT"), QStringLiteral("连接未加密，已拒绝发送模型密钥"));
}

QCoro::Task<OrvaneBotList> BotRepository::list(QString orvaneId) const
{
    // The local copy keeps the client alive while the coroutine is suspended, even if the
    // repository is destroyed meanwhile. Nothing after the first co_await may use a member of this
    // object; the other coroutines here follow the same rule.
    const auto api = m_api;
    const JsonBody body = co_await api->get(listPath(orvaneId));
    // body stays a local until parsing is done, because the reader works on views into it.
    co_return parseApiObject(body.value(), &OrvaneBotList::fromJson);
}

// Works without suspending, so a caller can have the last known list at once and await list for a
// current one.
std::optional<OrvaneBotList> BotRepository::peekList(const QString &orvaneId) const
{
    return peekSafely([&]() -> std::optional<OrvaneBotList> {
        const JsonBody body = m_api->peek(listPath(orvaneId));
        // Nothing cached gives nullopt; a cached list without bots gives a value whose items are
        // empty. Callers can tell the two apart.
        if (body.isNone())
            return std::nullopt;
        return OrvaneBotList::fromJson(jsonMap(body.value(), "orvaneBots"));
    });
}

QCoro::Task<CreatedOrvaneBot> BotRepository::create(QString orvaneId, BotCreateRequest request) const
{
    const auto api = m_api;
    const QString path = listPath(orvaneId);
    const JsonBody body = co_await api->post(path, boost::json::value(botCreateBody(request)));
    CreatedOrvaneBot created = parseApiObject(body.value(), &CreatedOrvaneBot::fromJson);
    // Awaited, so a caller that lists again after create returns does so once the forgetting is
    // finished.
    co_await api->forgetCached(path);
    co_return created;
}

// The result is the bot as the service answered, not the request merged into a bot the caller
// already had.
QCoro::Task<OrvaneBot> BotRepository::update(QString orvaneId, QString botId, BotUpdateRequest request) const
{
    const auto api = m_api;
    const QString path = botPath(orvaneId, botId);
    const JsonBody body = co_await api->patch(path, boost::json::value(botUpdateBody(request)));
    OrvaneBot bot = parseApiObject(body.value(), &OrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

QCoro::Task<OrvaneBot> BotRepository::remove(QString orvaneId, QString botId) const
{
    const auto api = m_api;
    const JsonBody body = co_await api->del(botPath(orvaneId, botId));
    // This reply wraps the bot in "item", whereas update and deleteByok read it from the reply
    // itself.
    OrvaneBot bot = parseApiObject(
        body.value(), [](JsonObject o) { return OrvaneBot::fromJson(jsonMap(field(o, "item"), "removedBot.item")); });
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

// Posts without a body; the new token comes only from the reply. The cached list is dropped
// because its bots carry a tokenPrefix that may no longer match.
QCoro::Task<CreatedOrvaneBot> BotRepository::rotateToken(QString orvaneId, QString botId) const
{
    const auto api = m_api;
    const JsonBody body = co_await api->post(botPath(orvaneId, botId, "rotate-token"));
    CreatedOrvaneBot created = parseApiObject(body.value(), &CreatedOrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return created;
}

QCoro::Task<OrvaneBot> BotRepository::resetContext(QString orvaneId, QString botId) const
{
    const auto api = m_api;
    const JsonBody body = co_await api->post(botPath(orvaneId, botId, "reset-context"));
    OrvaneBot bot = parseApiObject(body.value(), &OrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

QCoro::Task<OrvaneBot> BotRepository::upsertByok(QString orvaneId, QString botId, BotByokUpsertRequest request) const
{
    // Runs before anything is built or sent, and regardless of whether the request holds a key:
    // over plain http even a change of the other settings is refused.
    requireSecureKeyTransport();
    const auto api = m_api;
    const JsonBody body =
        co_await api->put(botPath(orvaneId, botId, "byok"), boost::json::value(byokUpsertBody(request)));
    OrvaneBot bot = parseApiObject(body.value(), &OrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

// Needs no transport check, as no key is sent. The bot itself remains and is returned as the
// service now reports it.
QCoro::Task<OrvaneBot> BotRepository::deleteByok(QString orvaneId, QString botId) const
{
    const auto api = m_api;
    const JsonBody body = co_await api->del(botPath(orvaneId, botId, "byok"));
    OrvaneBot bot = parseApiObject(body.value(), &OrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

QCoro::Task<TestByokConnectionResult> BotRepository::testByokConnection(QString orvaneId, BotByokProvider provider,
                                                                        QString baseUrl, QString model,
                                                                        std::optional<QString> apiKey,
                                                                        std::optional<QString> botId) const
{
    requireSecureKeyTransport();
    const auto api = m_api;
    // The path names no bot, so a configuration can be tried before its bot exists; an existing
    // bot is named by "botId" in the body.
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "bots", "byok", "test"});
    const JsonBody body =
        co_await api->post(path, boost::json::value(byokProbeBody(provider, baseUrl, model, apiKey, botId)));
    co_return parseApiObject(body.value(), &TestByokConnectionResult::fromJson);
}

QCoro::Task<FetchByokModelsResult> BotRepository::fetchByokModels(QString orvaneId, BotByokProvider provider,
                                                                  QString baseUrl, std::optional<QString> apiKey,
                                                                  std::optional<QString> botId) const
{
    requireSecureKeyTransport();
    const auto api = m_api;
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "bots", "byok", "models"});
    // No model is passed, since the answer is the list of models to choose from.
    const JsonBody body =
        co_await api->post(path, boost::json::value(byokProbeBody(provider, baseUrl, std::nullopt, apiKey, botId)));
    co_return parseApiObject(body.value(), &FetchByokModelsResult::fromJson);
}

QUrl BotRepository::resolveUploadUrl(const QString &apiBase, const QString &url)
{
    const QUrl target(url);
    // An absolute URL is used as it stands. A relative one follows the usual URL rules: against a
    // base path of /api/v1, "/up/1" gives /up/1, while "up/1" replaces the last segment and gives
    // /api/up/1.
    if (!target.scheme().isEmpty())
        return target;
    return QUrl(apiBase).resolved(target);
}

// Three steps in a fixed order: ask for a ticket, send the file to the address in it, then report
// completion. An exception in one step ends the call, so completion is not reported for a file
// that failed to upload.
QCoro::Task<OrvaneBot> BotRepository::uploadAvatar(QString orvaneId, QString botId, PreparedUpload upload) const
{
    const auto api = m_api;
    const auto media = m_media;
    // Read before the first co_await, because the repository may be gone once the coroutine
    // resumes.
    const QString apiBase = m_config.apiBase();
    boost::json::object ticketBody;
    ticketBody["byteSize"] = upload.byteSize;
    ticketBody["sha256"] = str(upload.sha256);
    const QString ticketPath = botPath(orvaneId, botId, "avatar");
    const JsonBody ticket = co_await api->post(ticketPath, boost::json::value(ticketBody));

    // The ticket is a view into the reply. The id, address and headers are copied out of it before
    // the upload is awaited.
    const JsonObject t = jsonMap(ticket.value(), "botAvatarTicket");
    const QString avatarId = jsonString(field(t, "avatarId"), "botAvatarTicket.avatarId");
    const JsonObject target = jsonMap(field(t, "upload"), "botAvatarTicket.upload");
    const QString url = jsonString(field(target, "url"), "upload.url");
    HttpHeaders headers;
    // Headers are optional: if the member is missing or is not an object, the upload goes ahead
    // with none. The missing check comes first, so element() is not asked for a value that is not
    // there.
    JsonObject headerObject;
    if (const JsonValue h = field(target, "headers");
        !h.isMissing() && h.element().get(headerObject) == simdjson::SUCCESS) {
        for (auto [key, value] : headerObject) {
            std::string_view text;
            QString v;
            // Strings are taken without their quotes. Another kind of value becomes its compact
            // JSON text, so 42 gives "42" and true gives "true".
            if (value.get(text) == simdjson::SUCCESS)
                v = QString::fromUtf8(text.data(), qsizetype(text.size()));
            else
                v = QString::fromStdString(simdjson::minify(value));
            headers.set(QString::fromUtf8(key.data(), qsizetype(key.size())), v);
        }
    }
    // The file goes through the media bridge with just the ticket's headers, not through the API
    // client.
    co_await media->upload(resolveUploadUrl(apiBase, url), upload.path, headers);

    // avatarId ties the completion to the ticket from the first step. The cached list is left
    // alone until this request has succeeded.
    const QString completePath = apiPath(
        {"orvanes", PathPart::id(orvaneId), "bots", PathPart::id(botId), "avatar", PathPart::id(avatarId), "complete"});
    const JsonBody done = co_await api->post(completePath);
    OrvaneBot bot = parseApiObject(done.value(), &OrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

// Uses the same path as the ticket request, with DELETE in place of POST.
QCoro::Task<OrvaneBot> BotRepository::removeAvatar(QString orvaneId, QString botId) const
{
    const auto api = m_api;
    const JsonBody body = co_await api->del(botPath(orvaneId, botId, "avatar"));
    OrvaneBot bot = parseApiObject(body.value(), &OrvaneBot::fromJson);
    co_await api->forgetCached(listPath(orvaneId));
    co_return bot;
}

QCoro::Task<QList<BotInteractionItem>> BotRepository::listPendingInteractions(QString orvaneId) const
{
    const auto api = m_api;
    QueryParams query;
    // This endpoint is narrowed to waiting interactions by the query; the call across spaces below
    // has that in its path.
    query.append({QStringLiteral("status"), QStringLiteral("PENDING")});
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "bot-interactions"});
    const JsonBody body = co_await api->get(path, query);
    co_return readInteractionList(body);
}

QCoro::Task<QList<BotInteractionItem>> BotRepository::listAllPendingInteractions() const
{
    const auto api = m_api;
    const JsonBody body = co_await api->get(QStringLiteral("/bot-interactions/pending"));
    co_return readInteractionList(body);
}

QCoro::Task<BotInteractionItem> BotRepository::respondInteraction(QString id, QString idempotencyKey,
                                                                  boost::json::object response) const
{
    const auto api = m_api;
    boost::json::object body;
    // The caller's object is nested under "response", not sent as the body itself. The answer is a
    // single interaction, read without an "items" wrapper.
    body["response"] = std::move(response);
    const QString path = apiPath({"bot-interactions", PathPart::id(id), "respond"});
    const JsonBody answer = co_await api->post(path, boost::json::value(body), idempotencyKey);
    co_return parseApiObject(answer.value(), [](JsonObject o) { return BotInteractionItem::fromJson(o); });
}

} // namespace orvane::bots
