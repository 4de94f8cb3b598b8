/*
 * Builds the requests that go to a model provider and turns the replies into deltas, model
 * options, a file id or a compacted session. The two chat methods and the compaction prepare their
 * messages differently, then meet in dispatchStream, which runs one SseCall. Listing, probing and
 * uploading each run a PlainCall and check its outcome in a fixed order: timeout, transport error,
 * HTTP status, then the body. Failures found here leave as a thrown LocalDirectLlmError, which the
 * awaiting coroutine receives. The methods are const and share only the settings, so the key, HTTP
 * client and session travel as arguments.
 */
#include "features/local_direct_bots/api/local_direct_llm_client.h"

#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_endpoints.h"
#include "features/local_direct_bots/domain/local_direct_reply_accumulator.h"

#include <QHttpPart>
#include <QRegularExpression>
#include <boost/json.hpp>

#include <cmath>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace orvane::localdirect {

namespace json = boost::json;

namespace {

// 8 MiB, or 8388608 bytes, for a successful model list. Error replies are cut to the separate
// kMaxErrorBodyBytes before their message is extracted.
constexpr qsizetype kMaxListBody = 8 * 1024 * 1024;
using Header = QPair<QByteArray, QByteArray>;

// Being noreturn, it may stand as the last statement of a function that owes a result, as at the
// end of uploadDeepSeekFile. Inside a coroutine the exception is kept in the task and surfaces at
// the caller's co_await.
[[noreturn]] void fail(LocalDirectLlmError::Kind kind, const QString &message, int status = 0)
{
    throw LocalDirectLlmError(kind, message, status);
}

// The key is judged after trimming, so one made only of spaces counts as missing. The streaming
// methods call this before dispatchStream, so a missing key fails without any network traffic.
void requireKey(const LocalDirectBot &bot)
{
    if (bot.apiKey.trimmed().isEmpty())
        fail(LocalDirectLlmError::Kind::config, llmtext::missingKey);
}

QString qstr(const json::string &s)
{
    // Boost.JSON strings hold UTF-8. Passing the size keeps text after an embedded null character,
    // which a plain C string conversion would drop.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool ok(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

// A hand-kept list, so a new model appears only when it is added here. Each window is 1048576
// tokens, that is 1024 * 1024.
QList<LocalDirectModelOption> vertexExpressFixedModels()
{
    return {{"gemini-2.5-pro", "Gemini 2.5 Pro", 1048576},
            {"gemini-2.5-flash", "Gemini 2.5 Flash", 1048576},
            {"gemini-2.5-flash-lite", "Gemini 2.5 Flash-Lite", 1048576},
            {"gemini-2.0-flash", "Gemini 2.0 Flash", 1048576},
            {"gemini-2.0-flash-lite", "Gemini 2.0 Flash-Lite", 1048576}};
}

// Keys are tried in the order written, and a missing, non-numeric or out-of-range value passes the
// turn to the next key. For example, context_window 0 with context_length 131072 gives 131072.
std::optional<qint64> extractDeclaredContextWindow(const json::object &entry)
{
    for (const char *key : {"context_window", "context_length", "max_context_length", "input_token_limit",
                            "inputTokenLimit", "max_input_tokens"}) {
        const json::value *v = entry.if_contains(key);
        if (!v || !v->is_number())
            continue;
        const double d = v->to_number<double>();
        // A non-finite value must not reach the cast to qint64 below, whose result would be
        // undefined.
        if (!std::isfinite(d))
            continue;
        // The fraction is dropped before the range check, so 8192.7 counts as 8192 and a value
        // just above the maximum, such as 2000000.5, still passes.
        const double t = std::trunc(d);
        if (t >= double(kMinContextWindow) && t <= double(kMaxContextWindow))
            return qint64(t);
    }
    return std::nullopt;
}

// Only a body that is not JSON throws. Valid JSON of an unexpected shape merely adds no entries
// and ends in the default-model fallback, so the returned list is never empty.
QList<LocalDirectModelOption> parseModelOptions(LocalDirectProvider provider, const QByteArray &body)
{
    boost::system::error_code ec;
    // With the error_code overload a syntax error lands in ec instead of throwing Boost's own
    // exception, so callers still see a LocalDirectLlmError of kind format.
    const json::value root = json::parse(json::string_view(body.constData(), size_t(body.size())), ec);
    if (ec)
        fail(LocalDirectLlmError::Kind::format,
             QStringLiteral("模型列表不是有效的 JSON：") + QString::fromStdString(ec.message()));
    QList<LocalDirectModelOption> out;
    QSet<QString> seen;
    // Both reply shapes go through here. The first entry with a given id wins and later duplicates
    // are dropped, which keeps the provider's order. A blank display name falls back to the id,
    // and an unresolved window stays empty rather than being guessed.
    const auto add = [&](const QString &id, const QString &display, std::optional<qint64> declared) {
        if (id.isEmpty() || seen.contains(id))
            return;
        seen.insert(id);
        const auto window = resolveContextWindowStrict(id, std::nullopt, declared);
        out.append(
            {id, display.isEmpty() ? id : display, window ? std::optional<qint64>(window->tokens) : std::nullopt});
    };
    const bool google = provider == LocalDirectProvider::googleGemini || provider == LocalDirectProvider::googleVertex;
    if (google) {
        // Strips the resource path from a name: "models/gemini-2.5-flash" and
        // "publishers/google/models/gemini-2.5-flash" both become "gemini-2.5-flash". Since this
        // happens before the duplicate check, the two forms count as one model.
        static const QRegularExpression prefix(QStringLiteral("^(?:publishers/google/)?models/"));
        const json::value *models = root.is_object() ? root.get_object().if_contains("models") : nullptr;
        if (models && models->is_array()) {
            for (const json::value &e : models->get_array()) {
                if (!e.is_object())
                    continue;
                const json::object &o = e.get_object();
                // Entries that list their methods must include generateContent, which leaves out
                // embedding-only models, for instance. An entry without such an array is kept,
                // while one with an empty array is dropped.
                if (const json::value *methods = o.if_contains("supportedGenerationMethods");
                    methods && methods->is_array()) {
                    bool generates = false;
                    for (const json::value &m : methods->get_array())
                        generates = generates || (m.is_string() && m.get_string() == "generateContent");
                    if (!generates)
                        continue;
                }
                const json::value *name = o.if_contains("name");
                if (!name || !name->is_string())
                    continue;
                const QString id = qstr(name->get_string()).trimmed().remove(prefix);
                const json::value *display = o.if_contains("displayName");
                std::optional<qint64> declared;
                if (const json::value *limit = o.if_contains("inputTokenLimit"); limit && limit->is_number())
                    declared = usageCount(limit);
                add(id, display && display->is_string() ? qstr(display->get_string()).trimmed() : QString(), declared);
            }
        }
    } else {
        // Two shapes are accepted: a bare array of entries, or an object holding them under
        // "data". Anything else leaves list null and leads to the fallback below.
        const json::array *list = nullptr;
        if (root.is_array())
            list = &root.get_array();
        else if (root.is_object())
            if (const json::value *data = root.get_object().if_contains("data"); data && data->is_array())
                list = &data->get_array();
        if (list) {
            for (const json::value &e : *list) {
                if (!e.is_object())
                    continue;
                const json::object &o = e.get_object();
                const json::value *id = o.if_contains("id");
                if (!id || !id->is_string())
                    continue;
                const json::value *display = o.if_contains("display_name");
                add(qstr(id->get_string()).trimmed(),
                    display && display->is_string() ? qstr(display->get_string()).trimmed() : QString(),
                    extractDeclaredContextWindow(o));
            }
        }
    }
    // Reached when no usable entry was found, including a valid but empty list. The caller then
    // still has the provider's default model to offer.
    if (out.isEmpty()) {
        const QString id = providerDefaultModel(provider);
        out.append({id, id, lookupOfficialModelContextWindow(id)});
    }
    return out;
}

// ---- streaming ----

QCoro::Task<> LocalDirectLlmClient::dispatchStream(LocalDirectBot bot, QNetworkAccessManager *http,
                                                   QList<LocalDirectMessage> messages, QString systemPrompt,
                                                   DeltaSink sink, QPointer<LocalDirectStreamCancel> cancel) const
{
    // The common end of all streaming methods. It expects messages that are already trimmed or
    // assembled, and does not check the key itself.
    const LocalDirectHttpRequest request = buildStreamRequest(bot, messages, systemPrompt);
    messages.clear();
    auto call = std::make_unique<SseCall>(http, request, protocolOf(bot.provider), sink, m_settings.sendTimeout,
                                          m_settings.streamIdleTimeout);
    if (cancel) {
        // A cancel signal emitted before the connection below would never be heard, so the flag is
        // checked first. In that case the coroutine ends normally, with no request sent and no
        // exception.
        if (cancel->isCancelled())
            co_return;
        // The call is the receiver, so Qt drops this connection when the call is destroyed; a
        // cancel object that outlives the stream cannot reach a dead call.
        QObject::connect(cancel, &LocalDirectStreamCancel::cancelled, call.get(), &SseCall::cancel);
    }
    call->start();
    // A call that finishes inside start() has already emitted done(). Awaiting the signal then
    // would wait forever, hence the check; the plain calls below follow the same pattern.
    if (!call->isDone())
        co_await qCoro(call.get(), &SseCall::done);
    if (call->error())
        std::rethrow_exception(call->error());
}

QCoro::Task<> LocalDirectLlmClient::streamCompletion(LocalDirectBot bot, QNetworkAccessManager *http,
                                                     QList<LocalDirectMessage> messages, DeltaSink sink,
                                                     QPointer<LocalDirectStreamCancel> cancel) const
{
    requireKey(bot);
    // Trimming comes first, so normalization works on the messages that will really be sent and
    // can repair what the cut left at the edges.
    const QList<LocalDirectMessage> prepared = normalizeMessagesForLlm(
        trimHistoryForContext(messages, m_settings.maxHistoryMessages, m_settings.maxHistoryChars));
    const QString system = bot.personaPrompt.trimmed();
    co_await dispatchStream(bot, http, prepared, system, sink, cancel);
}

QCoro::Task<> LocalDirectLlmClient::streamSessionCompletion(LocalDirectBot bot, QNetworkAccessManager *http,
                                                            LocalDirectMessage newMessage,
                                                            LocalDirectSessionRecord session, DeltaSink sink,
                                                            QPointer<LocalDirectStreamCancel> cancel) const
{
    // Unlike streamCompletion, this applies no history limits from the settings: the session
    // record and the new message go straight to the assembly, and the system text comes from
    // buildStableSystemPrompt rather than the persona alone.
    requireKey(bot);
    const QList<LocalDirectMessage> prepared = assembleSessionMessages(session, newMessage);
    const QString system = buildStableSystemPrompt(bot);
    co_await dispatchStream(bot, http, prepared, system, sink, cancel);
}

QCoro::Task<LocalDirectCompactionResult>
LocalDirectLlmClient::compactSessionHotPrefix(LocalDirectBot bot, QNetworkAccessManager *http, qint64 contextWindow,
                                              LocalDirectSessionRecord session, double thresholdRatio) const
{
    // Asks the model to summarize the session, then returns a copy holding that summary and only
    // the newest turns. With fewer than two turns there is nothing worth folding, so the session
    // comes back unchanged, without a request or a key check.
    if (session.turns.size() < 2)
        co_return LocalDirectCompactionResult{session};
    LocalDirectMessage instruction;
    instruction.id = generateLocalDirectId();
    instruction.role = QStringLiteral("user");
    instruction.content = kCompactionInstruction;
    instruction.createdAt = localDirectNow();
    const QList<LocalDirectMessage> prepared = assembleSessionMessages(session, instruction);
    // Only this request runs with reasoning off and a capped reply: a limit of 8192 becomes 4096,
    // while 2000 stays 2000. The system prompt below is still built from the unmodified bot, as in
    // an ordinary session turn.
    LocalDirectBot summaryBot = bot.copyWith({.reasoningEffort = BotByokReasoningEffort::off,
                                              .maxOutputTokens = std::min<qint64>(bot.maxOutputTokens, 4096)});
    requireKey(summaryBot);
    // The sink holds a second reference to the accumulator, so copies of the sink stay valid, and
    // the text and usage can be read here once the stream has ended.
    auto collected = std::make_shared<LocalDirectReplyAccumulator>();
    const QString system = buildStableSystemPrompt(bot);
    const DeltaSink sink = [collected](const LocalDirectStreamDelta &d) { collected->add(d); };
    co_await dispatchStream(summaryBot, http, prepared, system, sink);
    const QString summary = collected->text().trimmed();
    // This must come before any turn is dropped. Without a summary the older turns would be lost
    // with nothing in their place, so the method throws and the caller's session stays as it was.
    if (summary.isEmpty())
        fail(LocalDirectLlmError::Kind::provider, llmtext::emptySummary);

    // Kept turns may use 12% of the window, but at least 1024 tokens: a window of 128000 allows
    // 15360, while 8192 would give 983 and is raised to 1024.
    const qint64 budget = std::max<qint64>(qint64(std::floor(double(contextWindow) * 0.12)), 1024);
    const QList<LocalDirectMessage> &turns = session.turns;
    qsizetype first = turns.size();
    qint64 total = 0;
    // Walks from the newest turn back and stops at the first that does not fit, so the kept turns
    // are an unbroken tail. The newest two are kept whatever their size. With a budget of 1024 and
    // weights 300, 500, 400, 200 from oldest to newest, 200 and 400 are taken, 500 would make
    // 1100, and first ends at 2; the 300 is not tried.
    for (qsizetype i = turns.size() - 1; i >= 0; --i) {
        const qint64 weight = turns[i].estimatedTokens();
        const bool newestTwo = i >= turns.size() - 2;
        if (!newestTwo && total + weight > budget)
            break;
        total += weight;
        first = i;
    }
    // If everything fits, nothing would be removed and the compaction would only add a summary.
    // With three or more turns just the last two are kept, so five turns give first = 3; with
    // exactly two, both remain.
    if (first == 0 && turns.size() >= 3)
        first = turns.size() - 2;
    QList<LocalDirectMessage> kept = turns.mid(first);
    // The tail may begin with a reply whose question was cut off. Leading assistant messages are
    // removed so that the kept part does not open with an answer; if it holds nothing else, it
    // becomes empty.
    while (!kept.isEmpty() && kept.first().isAssistant())
        kept.removeFirst();

    // An estimate, not the provider's count, because the new context has not been sent yet. A
    // summary of 900 characters gives ceil(346.15) + 64 = 411, to which the kept turns are added.
    qint64 used = qint64(std::ceil(double(summary.size()) / 2.6)) + 64;
    for (const LocalDirectMessage &m : std::as_const(kept))
        used += m.estimatedTokens();
    const std::optional<BotRuntimeMetrics> &previous = session.metrics;
    BotRuntimeMetrics metrics;
    metrics.contextUsedTokens = used;
    metrics.contextWindowTokens = contextWindow;
    metrics.compactionThresholdRatio = thresholdRatio;
    metrics.ringProgress = computeCompactionRingProgress(used, contextWindow, thresholdRatio);
    // The lower bound of 1 avoids division by zero for an unknown window, and the clamp holds the
    // ratio at 1.0 when the estimate exceeds the window.
    metrics.contextRatio = std::clamp(double(used) / double(std::max<qint64>(contextWindow, 1)), 0.0, 1.0);
    if (collected->usage()) {
        const LocalDirectTurnUsage &u = *collected->usage();
        // Only the last cache hit ratio is taken from the merged metrics. The totals are copied
        // unchanged below, so the summary request counts neither as a turn nor towards the
        // cumulative tokens.
        metrics.lastCacheHitRatio =
            mergeBotRuntimeMetrics(u.cacheReadTokens, u.cacheCreationTokens, contextWindow, u.inputIncludesCacheRead,
                                   u.inputTokens, u.outputTokens, previous)
                .lastCacheHitRatio;
    } else if (previous) {
        metrics.lastCacheHitRatio = previous->lastCacheHitRatio;
    }
    if (previous) {
        metrics.cumulativeCacheHitRatio = previous->cumulativeCacheHitRatio;
        metrics.cumulativeInputTokens = previous->cumulativeInputTokens;
        metrics.cumulativeCacheReadTokens = previous->cumulativeCacheReadTokens;
        metrics.cumulativeOutputTokens = previous->cumulativeOutputTokens;
        metrics.turnCount = previous->turnCount;
    }
    // Read once, so the metrics and the session carry the same update time.
    const Instant now = localDirectNow();
    metrics.updatedAt = now;
    LocalDirectSessionRecord result = session;
    result.summaryAnchor = summary;
    result.turns = kept;
    result.metrics = metrics;
    result.updatedAt = now;
    co_return LocalDirectCompactionResult{result};
}

// ---- model list ----

QCoro::Task<QList<LocalDirectModelOption>>
LocalDirectLlmClient::probeVertexExpressAndListModels(QString apiKey, QString baseUrl,
                                                      QNetworkAccessManager *http) const
{
    // Tests the key with the smallest useful request, one word in and at most one token out. The
    // answer's text is ignored: a 2xx status is enough to offer the fixed list, and any other
    // status becomes an error with the provider's message.
    const QUrl url = resolveGoogleVertexGenerateUri(baseUrl, QStringLiteral("gemini-2.5-flash"), false);
    const QByteArray body =
        R"({"contents":[{"role":"user","parts":[{"text":"ping"}]}],"generationConfig":{"maxOutputTokens":1}})";
    auto call =
        std::make_unique<PlainCall>(http, PlainCall::Method::post, url,
                                    QList<QPair<QByteArray, QByteArray>>{{"content-type", "application/json"},
                                                                         {"accept", "application/json"},
                                                                         {"x-goog-api-key", apiKey.trimmed().toUtf8()}},
                                    body, m_settings.listTimeout, kMaxErrorBodyBytes);
    call->start();
    if (!call->isDone())
        co_await qCoro(call.get(), &PlainCall::done);
    // The status and body are looked at only after the timeout and transport checks, since without
    // an HTTP answer they say nothing about the key.
    if (call->timedOut())
        fail(LocalDirectLlmError::Kind::timeout, llmtext::connectTimeout);
    if (call->transportError())
        fail(call->transportKind(), *call->transportError());
    if (!ok(call->status()))
        fail(LocalDirectLlmError::Kind::http, extractErrorMessage(call->body(), call->status()), call->status());
    co_return vertexExpressFixedModels();
}

QCoro::Task<QList<LocalDirectModelOption>> LocalDirectLlmClient::fetchModelOptions(QString apiKey, QString baseUrl,
                                                                                   LocalDirectProvider provider) const
{
    // The trimmed key is used for the checks and the header alike. Both checks run before the HTTP
    // client exists, so an empty or mismatched key is not sent to a provider.
    const QString key = apiKey.trimmed();
    if (key.isEmpty())
        fail(LocalDirectLlmError::Kind::config, llmtext::listMissingKey);
    assertLocalDirectKeyMatchesProvider(provider, key);
    const QUrl url = resolveModelsEndpoint(provider, baseUrl);
    QList<QPair<QByteArray, QByteArray>> headers{{"accept", "application/json"}};
    // The key goes into a different header for each provider family. Anthropic also requires a
    // version header, and every provider not named here gets the bearer form.
    if (provider == LocalDirectProvider::anthropic) {
        headers.append(Header("x-api-key", key.toUtf8()));
        headers.append(Header("anthropic-version", "2023-06-01"));
    } else if (provider == LocalDirectProvider::googleGemini || provider == LocalDirectProvider::googleVertex) {
        headers.append(Header("x-goog-api-key", key.toUtf8()));
    } else {
        headers.append(Header("authorization", "Bearer " + key.toUtf8()));
    }
    // Its own HTTP client, closed on every path with this frame.
    auto http = std::make_unique<QNetworkAccessManager>();
    // Declared after http, so it is destroyed first; it holds a plain pointer to that manager, and
    // the reverse order would leave the pointer dangling.
    auto call = std::make_unique<PlainCall>(http.get(), PlainCall::Method::get, url, headers, QByteArray(),
                                            m_settings.listTimeout, kMaxListBody);
    call->start();
    if (!call->isDone())
        co_await qCoro(call.get(), &PlainCall::done);
    if (call->timedOut())
        fail(LocalDirectLlmError::Kind::timeout, llmtext::listTimeout);
    if (call->transportError())
        fail(call->transportKind(), *call->transportError());
    // Must stand before the general status check, which would turn this 404 into an error. For
    // Vertex it leads to the probe, which decides whether the key works; the same HTTP client is
    // reused and outlives the awaited probe.
    if (provider == LocalDirectProvider::googleVertex && call->status() == 404) {
        QList<LocalDirectModelOption> fixed = co_await probeVertexExpressAndListModels(key, baseUrl, http.get());
        co_return fixed;
    }
    if (!ok(call->status())) {
        const QByteArray body = call->body().left(kMaxErrorBodyBytes);
        fail(LocalDirectLlmError::Kind::http, extractErrorMessage(body, call->status()), call->status());
    }
    // Checked after the status, so an oversized error page is still reported by its HTTP status,
    // and before parsing, because a list cut at the cap would otherwise show up as broken JSON.
    if (call->tooLarge())
        fail(LocalDirectLlmError::Kind::format, llmtext::listTooLarge);
    co_return parseModelOptions(provider, call->body());
}

// ---- DeepSeek image upload ----

QCoro::Task<QString> LocalDirectLlmClient::uploadDeepSeekFile(LocalDirectBot bot, QByteArray bytes,
                                                              QString fileName) const
{
    // Sends the image as a multipart form and returns the id the provider gave the file. The
    // provider and key are checked first, so a bot of another provider cannot send its key to this
    // endpoint.
    if (bot.provider != LocalDirectProvider::deepseek)
        fail(LocalDirectLlmError::Kind::config, llmtext::uploadNotDeepSeek);
    const QString key = bot.apiKey.trimmed();
    if (key.isEmpty())
        fail(LocalDirectLlmError::Kind::config, llmtext::uploadMissingKey);
    const QUrl url = resolveDeepSeekFilesEndpoint(bot.baseUrl);

    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart purpose;
    purpose.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"purpose\""));
    purpose.setBody("user_data");
    multipart->append(purpose);
    QString name = fileName.trimmed().isEmpty() ? QStringLiteral("image.jpg") : fileName;
    // The name goes inside a quoted header value, where a quote would end it early and a line
    // break would end the header. So a"b.jpg is sent as a_b.jpg.
    name.replace(QLatin1Char('"'), QLatin1Char('_')).replace(QLatin1Char('\r'), QLatin1Char('_'));
    name.replace(QLatin1Char('\n'), QLatin1Char('_'));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"" + name.toUtf8() + "\"");
    file.setBody(bytes);
    multipart->append(file);
    // The form part shares the data and keeps it alive. Clearing drops this frame's reference,
    // which would otherwise last through the whole upload.
    bytes.clear();

    auto http = std::make_unique<QNetworkAccessManager>();
    auto call = std::make_unique<PlainCall>(http.get(), PlainCall::Method::post, url,
                                            QList<QPair<QByteArray, QByteArray>>{
                                                {"accept", "application/json"},
                                                {"x-api-key", key.toUtf8()},
                                                {"anthropic-version", "2023-06-01"},
                                                {"anthropic-beta", "files-api-2025-04-14"},
                                            },
                                            QByteArray(), m_settings.uploadTimeout, kMaxErrorBodyBytes, multipart);
    call->start();
    if (!call->isDone())
        co_await qCoro(call.get(), &PlainCall::done);
    if (call->timedOut())
        fail(LocalDirectLlmError::Kind::timeout, llmtext::uploadTimeout);
    if (call->transportError())
        fail(call->transportKind(), llmtext::uploadFailedPrefix + *call->transportError());
    if (!ok(call->status()))
        fail(LocalDirectLlmError::Kind::http,
             llmtext::uploadFailedPrefix + extractErrorMessage(call->body(), call->status()), call->status());
    // Broken JSON, a non-object, and a missing, non-string or blank id all fall through to the one
    // error at the end, so a returned id is never empty.
    boost::system::error_code ec;
    const json::value v = json::parse(json::string_view(call->body().constData(), size_t(call->body().size())), ec);
    if (!ec && v.is_object())
        if (const json::value *id = v.get_object().if_contains("id"); id && id->is_string()) {
            const QString trimmed = qstr(id->get_string()).trimmed();
            if (!trimmed.isEmpty())
                co_return trimmed;
        }
    fail(LocalDirectLlmError::Kind::format, llmtext::uploadNoFileId);
}

} // namespace orvane::localdirect
