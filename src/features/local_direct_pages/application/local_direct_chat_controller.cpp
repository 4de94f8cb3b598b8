/*
 * Runs the chat with one bot: it holds the thread, streams each reply into it and saves it. A send
 * appends the question and an empty placeholder, saves the question, then requests the reply.
 * Arriving pieces are gathered in two buffers, which a frame timer copies into the placeholder's
 * row until the reply finishes, fails or is stopped. m_replyGeneration rises with every start and
 * abort, so callbacks of an earlier reply are recognised and dropped. m_botGone marks a deleted
 * bot, whose thread must not be stored again.
 */
#include "features/local_direct_pages/application/local_direct_chat_controller.h"

#include "core/auth/auth_providers.h"
#include "core/logging/app_logger.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_http_calls.h"
#include "features/local_direct_pages/application/local_direct_bot_editor_controller.h"
#include "features/local_direct_pages/application/local_direct_bots_page_controller.h"

#include <vector>

namespace orvane::localdirect {

namespace {

const QString kNoContent = QStringLiteral("（模型未返回内容）");

// A missing id and an empty one both count as signed out; the thread then lives in memory only.
bool signedIn(const std::optional<QString> &user)
{
    return user && !user->isEmpty();
}

LocalDirectMessage newMessage(const QString &role, const QString &content, Instant now)
{
    LocalDirectMessage m;
    m.id = generateLocalDirectId();
    m.role = role;
    m.content = content;
    m.createdAt = now;
    return m;
}

// A save nobody waits for; it holds what it needs, never the page.
QCoro::Task<> saveThread(std::shared_ptr<LocalDirectBotStore> store, QString userId, QString botId,
                         QList<LocalDirectMessage> messages)
{
    co_await store->saveMessages(userId, botId, messages);
}

} // namespace

// What a row shows depends on its place as well as its message. For index 3 of 4, an assistant
// message with no text while the page streams, streaming and generating are true and the label
// reads "思考中…". With the first text generating ends and the label changes; copying and
// regenerating wait for the end of the stream.
LocalChatRow localChatRowOf(const LocalDirectMessage &message, int index, int count, bool pageStreaming,
                            bool reasoningOpen)
{
    LocalChatRow r;
    r.messageId = message.id;
    // Any role other than "assistant" is drawn as the user's, without reasoning or an error mark.
    r.isUser = message.role != QStringLiteral("assistant");
    r.content = message.content;
    r.reasoning = r.isUser ? QString() : message.reasoning;
    r.isError = !r.isUser && message.isError;
    const bool last = index == count - 1;
    r.streaming = pageStreaming && last && !r.isUser;
    r.reasoningOpen = reasoningOpen;
    r.reasoningLabel =
        r.streaming && message.content.isEmpty() ? QStringLiteral("思考中…") : QStringLiteral("深度思考过程");
    r.generating = r.streaming && message.content.isEmpty();
    // An error reply has text as well, so it can be copied and, when last, regenerated.
    r.canCopy = !r.isUser && !r.streaming && !message.content.isEmpty();
    r.canRegenerate = r.canCopy && last && !pageStreaming;
    return r;
}

// With "Hel" received and the error "timeout" the result is "Hel", a blank line and
// "[中断：timeout]"; with nothing received it is just "timeout".
QString interruptedReplyText(const QString &received, const QString &errorMessage)
{
    if (received.isEmpty())
        return errorMessage;
    return received + QStringLiteral("\n\n[中断：") + errorMessage + QStringLiteral("]");
}

LocalDirectChatController::LocalDirectChatController()
    : m_rows([](const LocalChatRow &r) { return r.messageId; },
             {{"row", [](const LocalChatRow &r) { return QVariant::fromValue(r); }}})
{
    // While pieces keep coming the reply is shown on a steady beat, one a
    // frame, however long each showing takes; the beat stops at the first
    // frame with nothing new.
    m_frame.setTimerType(Qt::PreciseTimer);
    m_frame.setInterval(frameIntervalMs);
    connect(&m_frame, &QTimer::timeout, this, &LocalDirectChatController::showReceived);
}

LocalDirectChatController::~LocalDirectChatController()
{
    abortReply();
}

QCoro::Task<quint64> LocalDirectChatController::build(Ref ref, QString botId)
{
    m_botId = botId;
    // Set before loadThread is spawned, which takes its store from this member.
    m_store = ref.read(localDirectBotStoreProvider);
    QPointer<LocalDirectChatController> self(this);
    ref.listen(
        localDirectBotsProvider,
        [self](const AsyncValue<LocalDirectBotList> &value) {
            if (self)
                self->followBots(value);
        },
        true);
    ref.onDispose([self] {
        if (self)
            self->stopStreaming(true);
    });
    // Remembered here because the save on dispose uses this copy instead of asking the provider.
    m_lastUserId = *ref.read(sessionUserIdProvider);
    spawnDetached(this, loadThread(botId), "load a standalone bot's thread");
    co_return ++m_revision;
}

QString LocalDirectChatController::botAvatar() const
{
    const QString preset = m_bot ? m_bot->avatarPreset.value_or(QString()).trimmed() : QString();
    return preset.isEmpty() ? kDefaultLocalBotAvatar : preset;
}

// Refreshes the remembered user while mounted; after that it answers with the last one known.
std::optional<QString> LocalDirectChatController::currentUser()
{
    if (mounted())
        m_lastUserId = *ref().read(sessionUserIdProvider);
    return m_lastUserId;
}

void LocalDirectChatController::followBots(const AsyncValue<LocalDirectBotList> &value)
{
    // A loading or failed state without a list changes nothing, so a reload is not taken for the
    // bot's removal.
    const LocalDirectBotList *bots = value.valueOrNull();
    if (!bots)
        return;
    std::optional<LocalDirectBot> found;
    for (const LocalDirectBot &bot : *bots) {
        if (bot.id == m_botId)
            found = bot;
    }
    // Only a bot that was seen before can count as gone; one not yet found leaves m_botGone alone.
    if (!found && m_bot) {
        // The bot left the list while the page was shown: a reply still
        // streaming stops without saving, so its thread does not come back.
        m_botGone = true;
        if (m_streaming) {
            abortReply();
            m_streaming = false;
            publish();
        }
    }
    // The list also changes for other bots; the signal is sent only when this one differs.
    if (found == m_bot)
        return;
    m_bot = found;
    emit botChanged();
}

QCoro::Task<> LocalDirectChatController::loadThread(QString botId)
{
    QPointer<LocalDirectChatController> self(this);
    const std::optional<QString> user = currentUser();
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    QList<LocalDirectMessage> loaded;
    if (signedIn(user)) {
        try {
            loaded = co_await store->loadMessages(*user, botId);
        } catch (...) {
            AppLogger::instance().error(QStringLiteral("读取端侧 Bot 对话失败"),
                                        describeException(std::current_exception()));
        }
    }
    // The page may have closed during the load, so the members are touched only after this check.
    if (!self || !mounted())
        co_return;
    m_messages = loaded;
    m_loading = false;
    publish();
    emit scrollToEndRequested();
}

bool LocalDirectChatController::send(const QString &text)
{
    return startSend(text, std::nullopt);
}

// Adds a question to baseHistory, or to the current thread when there is none, and starts the
// reply. A refused send returns false and leaves the thread as it was.
bool LocalDirectChatController::startSend(QString text, std::optional<QList<LocalDirectMessage>> baseHistory)
{
    text = text.trimmed();
    // Until the thread has loaded a send would save over it.
    if (text.isEmpty() || m_streaming || m_loading || !m_bot || m_botGone)
        return false;
    const Instant now = localDirectNow();
    const QList<LocalDirectMessage> history = baseHistory ? *baseHistory : m_messages;
    const LocalDirectMessage user = newMessage(QStringLiteral("user"), text, now);
    const LocalDirectMessage placeholder = newMessage(QStringLiteral("assistant"), QString(), now);
    m_messages = history;
    m_messages.append(user);
    m_messages.append(placeholder);
    m_placeholderId = placeholder.id;
    m_receivedText.clear();
    m_receivedReasoning.clear();
    m_streaming = true;
    // This number belongs to the new reply. runSend carries it through its waits and compares it
    // before it goes on.
    const quint64 generation = ++m_replyGeneration;
    publish();
    emit scrollToEndRequested();
    // The history passed on lacks the placeholder, so the empty reply is neither saved with the
    // question nor sent to the model.
    spawnDetached(this, runSend(history, user, placeholder.id, generation), "stream a standalone bot's reply");
    return true;
}

QCoro::Task<> LocalDirectChatController::runSend(QList<LocalDirectMessage> history, LocalDirectMessage user,
                                                 QString placeholderId, quint64 generation)
{
    QPointer<LocalDirectChatController> self(this);
    // Copied, because the bot list may replace or clear m_bot during the waits below; startSend
    // has checked that it is set.
    const LocalDirectBot bot = *m_bot;
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    const std::optional<QString> userId = currentUser();
    const QString botId = m_botId;
    QList<LocalDirectMessage> thread = history;
    thread.append(user);

    // The failure is held back until the check below, so a send that was stopped meanwhile neither
    // changes the thread nor reports an error.
    std::exception_ptr saveFailure;
    if (signedIn(userId)) {
        try {
            QCoro::Task<> saving = store->saveMessages(*userId, botId, thread);
            co_await std::move(saving);
        } catch (...) {
            saveFailure = std::current_exception();
        }
    }
    // A stop or a deletion during the save has raised the generation, and then no request is made.
    if (!self || !mounted() || generation != m_replyGeneration)
        co_return;
    if (saveFailure) {
        // No request without the saved question: the send ends, the failure is shown.
        AppLogger::instance().error(QStringLiteral("保存端侧 Bot 对话失败"), describeException(saveFailure));
        // Only the placeholder goes; the question stays on the page, where regenerateLast can send
        // it again.
        m_messages.removeIf([&](const LocalDirectMessage &m) { return m.id == placeholderId; });
        m_streaming = false;
        ++m_replyGeneration;
        publish();
        ActionFeedback::reportError(saveFailure);
        co_return;
    }

    // Each reply has a network manager of its own, so abortReply can drop it without touching
    // other requests.
    m_http = std::make_unique<QNetworkAccessManager>();
    m_cancel = new LocalDirectStreamCancel(this);
    QNetworkAccessManager *http = m_http.get();
    const QPointer<LocalDirectStreamCancel> cancel = m_cancel;
    const std::shared_ptr<LocalDirectLlmClient> client = ref().read(localDirectLlmClientProvider);
    // The sink and the call are made before the wait, not inside it.
    const DeltaSink sink = [self, generation](const LocalDirectStreamDelta &d) {
        if (self)
            self->onDelta(generation, d.text, d.reasoning);
    };
    // Stays empty when the stream ends normally, which is how finishReply tells success from
    // failure.
    std::optional<QString> error;
    try {
        QCoro::Task<> streaming = client->streamCompletion(bot, http, thread, sink, cancel);
        co_await std::move(streaming);
    } catch (const LocalDirectLlmError &e) {
        error = e.message();
    } catch (...) {
        error = describeException(std::current_exception());
    }
    if (!self || !mounted())
        co_return;
    // After a stop the generation no longer matches, so finishReply ignores however the cancelled
    // call ended.
    finishReply(generation, error);
}

// Searches from the end, where the placeholder is appended; -1 when it is no longer in the thread.
int LocalDirectChatController::placeholderIndex() const
{
    for (int i = static_cast<int>(m_messages.size()) - 1; i >= 0; --i) {
        if (m_messages[i].id == m_placeholderId)
            return i;
    }
    return -1;
}

void LocalDirectChatController::onDelta(quint64 generation, const QString &text, const QString &reasoning)
{
    if (generation != m_replyGeneration || !m_streaming)
        return;
    // Pieces go to the buffers only. The message lags behind until the next frame, so whoever ends
    // a reply must copy the buffers into it.
    m_receivedText += text;
    m_receivedReasoning += reasoning;
    // A growing reply is shown once a frame, however many pieces arrive.
    if (!m_frame.isActive())
        m_frame.start();
}

void LocalDirectChatController::showReceived()
{
    const int at = placeholderIndex();
    if (at < 0 || !m_streaming) {
        m_frame.stop();
        return;
    }
    LocalDirectMessage &m = m_messages[at];
    // The buffers only grow during a reply, so equal lengths mean that nothing new has arrived.
    if (m.content.size() == m_receivedText.size() && m.reasoning.size() == m_receivedReasoning.size()) {
        m_frame.stop();
        return;
    }
    // What arrived is only ever added to the end of what was shown.
    const auto shown = static_cast<int>(m.content.size());
    m.content = m_receivedText;
    m.reasoning = m_receivedReasoning;
    const int count = static_cast<int>(m_messages.size());
    LocalChatRow row = localChatRowOf(m, at, count, m_streaming, m_openReasoning.contains(m.id));
    // With 5 characters shown and 8 received this is 5, the place where the new text starts. If
    // only the reasoning grew it is -1.
    row.contentGrownFrom = m.content.size() > shown ? shown : -1;
    // Replaces this one row; publish would rebuild the rows of the whole thread on every frame.
    m_rows.replace(std::move(row));
    emit scrollToEndRequested();
}

void LocalDirectChatController::finishReply(quint64 generation, const std::optional<QString> &error)
{
    if (generation != m_replyGeneration || !m_streaming)
        return;
    // Pieces that came after the last frame are not lost: the full buffers are copied below.
    m_frame.stop();
    const int at = placeholderIndex();
    if (at >= 0) {
        LocalDirectMessage &m = m_messages[at];
        m.reasoning = m_receivedReasoning;
        if (!error) {
            // The notice stands in only when neither text nor reasoning came; a reply with
            // reasoning alone keeps an empty text.
            m.content = m_receivedText.isEmpty() && m_receivedReasoning.isEmpty() ? kNoContent : m_receivedText;
        } else {
            m.content = interruptedReplyText(m_receivedText, *error);
            // A reply broken off after some text is kept as a normal message with the interruption
            // noted; only one without text is marked as an error.
            m.isError = m_receivedText.isEmpty();
        }
    }
    // Cleared before publish, so that the finished row is drawn with its copy and regenerate
    // actions.
    m_streaming = false;
    abortReply();
    publish();
    persistDetached(m_messages);
}

// Ends the request and makes its callbacks stale. It leaves m_streaming and the messages to the
// caller, and may be called when no reply is running.
void LocalDirectChatController::abortReply()
{
    // Raised before the cancel, so a piece or an ending delivered during it is already stale.
    ++m_replyGeneration;
    m_frame.stop();
    if (m_cancel) {
        m_cancel->cancel();
        m_cancel->deleteLater();
    }
    m_cancel = nullptr;
    // Ownership passes to the event loop, because this may run inside a callback of the manager
    // being dropped.
    if (m_http)
        m_http.release()->deleteLater();
}

void LocalDirectChatController::stop()
{
    stopStreaming(false);
}

// Ends a running reply at the user's request or on dispose. On dispose nothing is published, and
// the save uses the remembered user and is not spawned on this controller, which is going away.
void LocalDirectChatController::stopStreaming(bool fromDispose)
{
    const bool wasStreaming = m_streaming;
    abortReply();
    if (!wasStreaming)
        return;
    // A stopped reply keeps exactly what had arrived, and is no error.
    const int at = placeholderIndex();
    if (at >= 0) {
        m_messages[at].content = m_receivedText;
        m_messages[at].reasoning = m_receivedReasoning;
    }
    m_streaming = false;
    if (fromDispose) {
        if (!m_botGone && signedIn(m_lastUserId))
            spawnDetached(nullptr, saveThread(m_store, *m_lastUserId, m_botId, m_messages),
                          "save a standalone bot's thread on close");
        return;
    }
    publish();
    persistDetached(m_messages);
}

void LocalDirectChatController::persistDetached(QList<LocalDirectMessage> messages)
{
    // Saving now would bring back the thread of a deleted bot.
    if (m_botGone)
        return;
    const std::optional<QString> user = currentUser();
    if (!signedIn(user))
        return;
    spawnDetached(this, saveThread(m_store, *user, m_botId, std::move(messages)), "save a standalone bot's thread");
}

// Asks the last question again. For question, answer, question, answer the count is 4 and k is 3:
// the text comes from index 2 and the first two messages are the history. startSend then appends
// the question anew, under a new id. If the thread ends with a question, k is the count and that
// question is sent again.
void LocalDirectChatController::regenerateLast()
{
    if (m_streaming || m_messages.isEmpty())
        return;
    const int count = static_cast<int>(m_messages.size());
    const int k = m_messages.last().role == QStringLiteral("assistant") ? count - 1 : count;
    // Refuses when no question stands directly before the reply, as with a lone assistant message,
    // where k is 0.
    if (k <= 0 || m_messages[k - 1].role == QStringLiteral("assistant"))
        return;
    startSend(m_messages[k - 1].content, m_messages.mid(0, k - 1));
}

void LocalDirectChatController::clearHistory()
{
    // Refused during a reply, whose placeholder has to stay in the thread.
    if (m_streaming || m_messages.isEmpty())
        return;
    runAction(m_clearing, this, &LocalDirectChatController::clearThread);
}

QCoro::Task<> LocalDirectChatController::clearThread()
{
    // The page is emptied before the stored thread is, so it does not wait for the save.
    m_messages.clear();
    m_openReasoning.clear();
    publish();
    const std::optional<QString> user = currentUser();
    if (!signedIn(user) || m_botGone)
        co_return;
    const std::shared_ptr<LocalDirectBotStore> store = m_store;
    co_await store->saveMessages(*user, m_botId, QList<LocalDirectMessage>{});
}

void LocalDirectChatController::toggleReasoning(const QString &messageId)
{
    // remove reports whether the id was in the set: an open entry is closed by it, a closed one is
    // inserted.
    if (!m_openReasoning.remove(messageId))
        m_openReasoning.insert(messageId);
    publish();
}

void LocalDirectChatController::botDeleted()
{
    // Set even when no reply is running, so that later sends and saves are refused. A running
    // reply is dropped without saving what had arrived.
    m_botGone = true;
    if (!m_streaming)
        return;
    abortReply();
    m_streaming = false;
    publish();
}

// Rebuilds every row, since each depends on its place, the thread's length and m_streaming. Call
// it after changing any of these, once the change is complete.
void LocalDirectChatController::publish()
{
    std::vector<LocalChatRow> rows;
    const int count = static_cast<int>(m_messages.size());
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const LocalDirectMessage &m = m_messages[i];
        rows.push_back(localChatRowOf(m, i, count, m_streaming, m_openReasoning.contains(m.id)));
    }
    m_rows.apply(std::move(rows));
    emit threadChanged();
}

// Registers the list page, the editor and the chat together.
void registerLocalDirectPageProviders(ProviderRegistry &registry)
{
    registry.add(localDirectBotsPageProvider);
    registry.add(localDirectBotEditorProvider);
    registry.add(localDirectChatProvider);
}

} // namespace orvane::localdirect
