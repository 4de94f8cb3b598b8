// The room's sending: the pending rows of the seven kinds of send, their
// delivery and its echo, the uploads, retries and the outbox on disk.
#include "features/chat/application/chat_room_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/latch.h"
#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_local_media.h"
#include "features/chat/application/chat_outbox.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/room/room_message_rules.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include <qcoro/qcorosignal.h>

#include <boost/json.hpp>

namespace orvane::chat {

namespace {

// The bounds sendVoice clamps a recording's length to. The lower one also serves in retry as the
// length of a restored voice row that carries none.
constexpr qint64 kVoiceMinMs = 500;
constexpr qint64 kVoiceMaxMs = 60000;

// The view points into the array's own bytes. Callers therefore keep the QByteArray in a named
// local until the JSON object, which copies the text, has been built.
boost::json::string_view jsonView(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

// Returns a copy on default storage, so a caller can change it without touching the message's body
// or depending on the memory that body lives in. A message without a body gives an empty object.
boost::json::object bodyOf(const ChatMessage &m)
{
    return m.body ? boost::json::object(*m.body, boost::json::storage_ptr()) : boost::json::object();
}

// The object is written out and parsed again because the message reader works on a JsonDocument,
// not on a boost object.
ChatMessage messageOfOutbox(const boost::json::object &object)
{
    const JsonDocument doc = JsonDocument::parse(writeJson(object));
    return ChatMessage::fromOutboxJson(jsonMap(doc.root(), "message"));
}

} // namespace

// The meeting point of one upload and whoever waits for it. By the time done is set, either
// attachmentId or error has been filled in. Uploader and waiter share it, since either may go away
// first.
struct ChatUploadRun {
    std::shared_ptr<Latch> done = std::make_shared<Latch>();
    std::optional<QString> attachmentId;
    std::exception_ptr error;
};

namespace {

// Runs one upload to its end; never throws (the outcome holds the failure).
QCoro::Task<> driveUpload(std::shared_ptr<ChatUploadRun> outcome, ChatUploadFn upload, PreparedUpload file)
{
    try {
        // A row restored from the outbox gets a job without an upload function. If its upload had
        // not finished before, it ends here. The code is not a network one, so the row is not sent
        // again by itself at a reconnect.
        if (!upload)
            throw ApiException(QStringLiteral("MEDIA_UNAVAILABLE"), QStringLiteral("原文件已不可用，请重新选择后发送"));
        QString id = co_await upload(file);
        outcome->attachmentId = id;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    // Comes after the outcome is stored, because the waiter reads it as soon as the latch fires,
    // and on both paths, because a failed upload would otherwise leave the waiter hanging.
    outcome->done->set();
}

} // namespace

// ---- sending ----

ChatMessage ChatRoomController::makePending(ChatMessageKind kind, boost::json::object body, QString preview,
                                            ChatUser sender, QStringList mentions, bool mentionAll,
                                            std::optional<ChatReplySummary> replyTo)
{
    // One key serves as the row's id until it is confirmed, as its name in the outbox and the maps
    // here, and as the key passed with each attempt to send it, retries included.
    const QString key = QStringLiteral("pending-") + ApiClient::newIdempotencyKey();
    ChatMessage m;
    m.id = key;
    m.pendingKey = key;
    m.conversationId = m_conversationId;
    m.kind = kind;
    m.body = std::move(body);
    m.mentions = mentions;
    m.mentionAll = mentionAll;
    m.preview = preview;
    if (replyTo)
        m.replyTo = *replyTo;
    m.sender = sender;
    // Zero marks a row the service has not numbered yet; setPinned, for one, refuses messages with
    // a seq below 1.
    m.seq = 0;
    // This is the device's own clock, which may differ from the service's; createdAfterRow allows
    // for that when it compares the two.
    m.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    m.madeHere = true;
    return m;
}

// Appends and saves the rows one by one, then publishes once for the batch. Each row must be in
// m_rows before saveOutbox, which looks it up by key, and the key is copied before the move
// empties the row.
void ChatRoomController::addPending(std::vector<ChatMessage> rows)
{
    for (ChatMessage &m : rows) {
        const QString key = *m.pendingKey;
        m_rows->appendPending(std::move(m));
        saveOutbox(key);
    }
    publishRows();
}

// Rebuilds the options of the first attempt from the row itself, so a retry, even of a row read
// back from disk, keeps its mentions and its quoted message.
ChatSendOptions ChatRoomController::optionsOf(const ChatMessage &row) const
{
    ChatSendOptions options;
    options.mentions = row.mentions;
    options.mentionAll = row.mentionAll;
    if (row.replyTo)
        options.replyToId = row.replyTo->messageId;
    return options;
}

// The row is shown and in the outbox before the request starts, so a text survives the room
// closing or the program ending while it is on its way. The user sees it as pending until
// recordDelivery confirms it or noteFailure marks it.
QCoro::Task<> ChatRoomController::sendText(QString text, ChatUser sender, QStringList mentions, bool mentionAll,
                                           std::optional<QString> replyToId, std::optional<ChatReplySummary> replyTo)
{
    if (!m_latest)
        co_return;
    const QByteArray utf8 = text.toUtf8();
    ChatMessage row = makePending(ChatMessageKind::text, boost::json::object{{"text", jsonView(utf8)}}, text, sender,
                                  mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    addPending({row});
    ChatSendOptions options{mentions, mentionAll, replyToId};
    co_await deliverText(key, text, options);
}

// Follows the same path as sendText. The body holds the sticker's key in text form, from which
// retry can read the sticker again.
QCoro::Task<> ChatRoomController::sendSticker(StickerRef sticker, ChatUser sender, bool mentionAll,
                                              QStringList mentions, std::optional<ChatReplySummary> replyTo,
                                              std::optional<QString> replyToId)
{
    if (!m_latest)
        co_return;
    const QByteArray wire = stickerRefKey(sticker).toUtf8();
    ChatMessage row =
        makePending(ChatMessageKind::sticker, boost::json::object{{"sticker", jsonView(wire)}},
                    QStringLiteral("[表情] ") + stickerRefLabel(sticker), sender, mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    addPending({row});
    ChatSendOptions options{mentions, mentionAll, replyToId};
    co_await deliverSticker(key, sticker, options);
}

// The time of the attempt is noted first, since adoptPending uses it to decide whether an echo may
// still belong to a row that has failed. A retry comes through here with the same key and renews
// that time.
QCoro::Task<> ChatRoomController::deliverText(QString key, QString text, ChatSendOptions options)
{
    m_lastAttemptMs.insert(key, Clock::instance().monotonicMs());
    co_await deliver(key, m_repo, m_repo->sendText(m_conversationId, text, key, options));
}

QCoro::Task<> ChatRoomController::deliverSticker(QString key, StickerRef sticker, ChatSendOptions options)
{
    m_lastAttemptMs.insert(key, Clock::instance().monotonicMs());
    co_await deliver(key, m_repo, m_repo->sendSticker(m_conversationId, sticker, key, options));
}

// Waits for a text or sticker request and settles its row. The repository is passed in just to
// stay alive while the request runs, whatever becomes of the room.
QCoro::Task<> ChatRoomController::deliver(QString key, std::shared_ptr<ChatRepository> repo,
                                          QCoro::Task<ChatMessage> sending)
{
    QPointer<ChatRoomController> self(this);
    // Copied before the wait, because the outbox entry must be settled under these two even after
    // the controller has been destroyed.
    const QString userId = m_userId.value_or(QString());
    const QString conversationId = m_conversationId;
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    // The outcome is only stored here; success and failure alike must first pass the check whether
    // the room still exists.
    try {
        ChatMessage answer = co_await std::move(sending);
        sent = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    repo.reset(); // held only while the request was under way
    if (!self) {
        // The room has gone: the answer still settles the outbox entry.
        ChatOutbox::settle(userId, conversationId, key, !failure, failure && isNetworkError(failure));
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        // False means the message arrived after all, so the caller hears of no failure.
        if (!self->noteFailure(key, failure))
            co_return;
        std::rethrow_exception(failure);
    }
    self->recordDelivery(key, *sent);
}

// Decides whether a failed attempt really counts. It returns false when an echo has already shown
// the message, and otherwise marks the row as failed and returns true, on which callers pass the
// error on.
bool ChatRoomController::noteFailure(const QString &key, std::exception_ptr error)
{
    if (m_adopted.remove(key))
        return false; // the echo already showed the message
    if (m_idOfKey.contains(key))
        return false; // delivered meanwhile (an echo of an earlier attempt)
    // Has to come before the row is saved: saveOutbox reads this set to write the entry's network
    // flag, which lets a restored row be sent again at a reconnect.
    if (isNetworkError(error))
        m_reconnectKeys.insert(key);
    if (m_disposed || !m_latest) {
        // Still remembered for the next time the room opens.
        if (ChatOutbox::contains(m_userId.value_or(QString()), m_conversationId, key)) {
            if (const ChatMessage *row = m_rows->findPending(key)) {
                ChatMessage failed = *row;
                failed.failed = true;
                m_rows->replacePending(failed);
                saveOutbox(key);
            }
        }
        return true;
    }
    markRowFailed(key);
    return true;
}

// Changes nothing if the row is no longer pending, for instance because it was discarded during
// the attempt.
void ChatRoomController::markRowFailed(const QString &key)
{
    const ChatMessage *row = m_rows->findPending(key);
    if (!row)
        return;
    ChatMessage failed = *row;
    failed.failed = true;
    m_rows->replacePending(failed);
    saveOutbox(key);
    publishRows();
}

// Settles a key with the service's answer, which outranks matches made by content. m_idOfKey and
// m_keyOfId are kept as inverses of each other, so before the new pair is written, an earlier pair
// naming this key or this message is undone.
void ChatRoomController::recordDelivery(const QString &key, ChatMessage sent)
{
    m_adopted.remove(key);
    m_reconnectKeys.remove(key);
    m_adoptedOriginal.remove(key);
    // A closed room shows nothing, so it is enough that the message will not be sent again.
    if (m_disposed || !m_latest) {
        dropOutbox(key);
        return;
    }
    // One id per key and one key per id. With two rows of equal content an
    // echo may have been taken by the other row: the answer says which.
    const QString earlier = m_idOfKey.value(key);         // what this row showed
    const QString previousKey = m_keyOfId.value(sent.id); // which row showed this message
    // Example: rows K1 and K2 both say "ok". The echo of message 8 went to K1 and that of 9 to K2,
    // but the answer for K1 says 9. Then earlier is 8 and previousKey is K2, so K2 receives 8 and
    // K1 receives 9.
    const bool crossed = !earlier.isEmpty() && earlier != sent.id && !previousKey.isEmpty() && previousKey != key;
    if (crossed) {
        // Each took the other's echo: they trade messages, both stay shown.
        m_keyOfId.insert(earlier, previousKey);
        m_idOfKey.insert(previousKey, earlier);
        m_rows->markAllChanged(); // a row elsewhere in the list takes another key
        m_adoptedOriginal.remove(previousKey);
    } else {
        if (!earlier.isEmpty() && earlier != sent.id) {
            // This row showed another message: it goes to the row of equal
            // content still waiting, or keeps its own id as its key.
            m_keyOfId.remove(earlier);
            m_rows->markAllChanged(); // the row that showed it goes back to its own key
            if (const ChatMessage *shown = m_rows->findConfirmed(earlier)) {
                // Message and key are copied before adoptInto, which changes the rows that shown
                // and row refer to. For the same reason the loop ends right after the call.
                const ChatMessage other = *shown;
                for (const ChatMessage &row : m_rows->pending()) {
                    if (*row.pendingKey != key && sameContent(row, other)) {
                        const QString otherKey = *row.pendingKey;
                        adoptInto(otherKey, other);
                        break;
                    }
                }
            }
        }
        if (!previousKey.isEmpty() && previousKey != key) {
            // This message was taken by another row, which is still being
            // sent: that row comes back as it was.
            m_idOfKey.remove(previousKey);
            m_adopted.remove(previousKey);
            const ChatMessage original = m_adoptedOriginal.take(previousKey);
            // take() gives an empty message if nothing was kept under the key; its missing
            // pendingKey shows that there is no row to bring back.
            if (original.pendingKey) {
                m_rows->appendPending(original);
                saveOutbox(previousKey);
            }
        }
    }
    // Written after the repairs above, so that this pair replaces whatever they left for the key
    // or the message.
    m_keyOfId.insert(sent.id, key);
    m_idOfKey.insert(key, sent.id);
    sent.madeHere = true;
    // Read before the message is moved into the rows; scheduleRead needs it afterwards.
    const qint64 seq = sent.seq;
    m_rows->confirmPending(key, std::move(sent));
    dropOutbox(key);
    pruneGaps();
    publishRows();
    scheduleRead(seq);
    markCacheDirty();
}

// Gives a message of the user's own to the pending row it came from, so that it does not appear
// twice. True means a row took it. A match by content can pick the wrong one of two equal rows;
// recordDelivery puts that right once an answer arrives.
bool ChatRoomController::adoptPending(const ChatMessage &message)
{
    if (!m_latest || !m_userId || !message.sender || message.sender->id != *m_userId)
        return false;
    if (m_keyOfId.contains(message.id))
        return false; // the answer came first; the merge replaces it by id
    // A key carried by the echo is decisive. If no pending row has it, the search by content is
    // skipped, since a row of equal content would be a different send.
    if (const auto key = echoedKey(message)) {
        if (!m_rows->findPending(*key))
            return false;
        adoptInto(*key, message);
        return true;
    }
    const qint64 now = Clock::instance().monotonicMs();
    for (const ChatMessage &row : m_rows->pending()) {
        if (!sameContent(row, message))
            continue;
        // A failed attempt may still have reached the service (an answer
        // lost on the way): its echo within the send window is that row.
        if (row.failed) {
            const auto at = m_lastAttemptMs.constFind(*row.pendingKey);
            // A failed row without a recorded attempt, such as one just restored from disk, is
            // passed over. An echo exactly kSendWindowMs after the attempt still counts, a later
            // one does not.
            if (at == m_lastAttemptMs.cend() || now - *at > kSendWindowMs)
                continue;
        }
        adoptInto(*row.pendingKey, message);
        return true;
    }
    return false;
}

// The row's time and the message's may come from different clocks, so a message dated up to
// kClockSlackMs before the row still counts as made after it.
bool ChatRoomController::createdAfterRow(const ChatMessage &row, const ChatMessage &message)
{
    return message.createdAt >= row.createdAt - std::chrono::milliseconds(kClockSlackMs);
}

// Finds the pending row a message belongs to without changing anything, and leaves the adopting to
// the caller. Unlike adoptPending it compares creation times, not the time since the last attempt,
// so it can also match a row that failed long ago.
std::optional<QString> ChatRoomController::pageMatchOf(const ChatMessage &message) const
{
    if (const auto key = echoedKey(message); key && m_rows->findPending(*key))
        return key;
    if (!m_userId || !message.sender || message.sender->id != *m_userId)
        return std::nullopt;
    // A row still being sent gets its answer; a failed one gets none, so a
    // message of the same content made after the row is that row's. A row
    // the reconnect is about to send again is settled by that send's answer.
    for (const ChatMessage &row : m_rows->pending()) {
        if (!row.failed || (m_retryAfterCatchUp && m_reconnectKeys.contains(*row.pendingKey)))
            continue;
        // Without the time check, an old "ok" in the history would be taken for a failed "ok"
        // written today, and that row would vanish unsent.
        if (sameContent(row, message) && createdAfterRow(row, message))
            return row.pendingKey;
    }
    return std::nullopt;
}

// Turns a pending row into the given message before any answer has come. The mark in m_adopted
// makes noteFailure ignore a later failure of the attempt, and the kept original lets
// recordDelivery bring the row back if the message proves to be another's. With publish false,
// showing the change is left to the caller.
void ChatRoomController::adoptInto(const QString &key, ChatMessage message, bool publish)
{
    const ChatMessage *row = m_rows->findPending(key);
    if (!row)
        return;
    // Must precede confirmPending, because row points into the pending rows that call changes.
    m_adoptedOriginal.insert(key, *row);
    m_keyOfId.insert(message.id, key);
    m_idOfKey.insert(key, message.id);
    m_adopted.insert(key);
    m_reconnectKeys.remove(key);
    message.madeHere = true;
    m_rows->confirmPending(key, std::move(message));
    dropOutbox(key);
    if (publish)
        publishRows();
}

// The error is thrown again to learn its type. Only the codes listed make a row wait for the next
// connection; other failures stay until the user retries.
bool ChatRoomController::isNetworkError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        static const QStringList codes{
            QStringLiteral("NETWORK_UNREACHABLE"), QStringLiteral("NETWORK_TIMEOUT"),
            QStringLiteral("NETWORK_DNS_FAILED"),  QStringLiteral("NETWORK_REFUSED"),
            QStringLiteral("NETWORK_TLS_FAILED"),  QStringLiteral("NETWORK_CLEARTEXT_BLOCKED"),
            QStringLiteral("NETWORK_LOOPBACK"),    QStringLiteral("OFFLINE_READ_ONLY")};
        return codes.contains(e.code());
    } catch (...) {
        return false;
    }
}

// Holds are counted because they nest: an image batch takes one and each of its jobs another, so
// the count goes 1, 2, 1 and so on. The keep-alive is taken at the first hold only.
void ChatRoomController::holdMedia()
{
    ++m_mediaHolds;
    if (m_mediaHolds == 1 && mounted())
        m_keepAlive = ref().keepAlive();
}

// The keep-alive ends with the last hold. The count stops at zero, so a surplus release cannot
// upset later holds.
void ChatRoomController::releaseMedia()
{
    m_mediaHolds = std::max(0, m_mediaHolds - 1);
    if (m_mediaHolds == 0)
        m_keepAlive.close();
}

// Sets up a job with the upload and the send as separate steps, shows the row and runs the job.
// The local path goes into the row's body, where retry finds it after a restart.
QCoro::Task<> ChatRoomController::sendFile(PreparedUpload file, ChatUser sender, bool mentionAll, QStringList mentions,
                                           std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId,
                                           ChatUploadFn upload)
{
    if (!m_latest)
        co_return;
    const QByteArray path = file.path.toUtf8();
    const QByteArray name = file.fileName.toUtf8();
    const QByteArray mime = file.mimeType.toUtf8();
    ChatMessage row = makePending(ChatMessageKind::file,
                                  boost::json::object{{"localPath", jsonView(path)},
                                                      {"fileName", jsonView(name)},
                                                      {"mimeType", jsonView(mime)},
                                                      {"byteSize", file.byteSize}},
                                  QStringLiteral("[文件] ") + file.fileName, sender, mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    const auto repo = m_repo;
    const QString id = m_conversationId;
    const ChatSendOptions options{mentions, mentionAll, replyToId};
    MediaJob job;
    job.file = file;
    job.upload = upload;
    // Captures the repository and plain values but not the controller, so the request does not
    // depend on the room. The attachment id is an argument because it exists only after the
    // upload.
    job.send = [repo, id, options](QString attachmentId, QString pendingKey) {
        return repo->sendFile(id, attachmentId, pendingKey, options);
    };
    // Kept under the row's key so that a later retry finds the job again, with its upload function
    // and however far it got.
    m_mediaJobs[key] = std::move(job);
    addPending({row});
    co_await runMediaJob(key);
}

QCoro::Task<> ChatRoomController::sendVoice(PreparedUpload recording, qint64 durationMs, ChatUser sender,
                                            bool mentionAll, QStringList mentions,
                                            std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId,
                                            ChatUploadFn upload)
{
    if (!m_latest)
        co_return;
    // A recording of 200 ms counts as 500 and one of 75000 ms as 60000. The row and the request
    // both use the clamped length.
    const qint64 duration = std::clamp(durationMs, kVoiceMinMs, kVoiceMaxMs);
    const QByteArray path = recording.path.toUtf8();
    ChatMessage row = makePending(ChatMessageKind::voice,
                                  boost::json::object{{"localPath", jsonView(path)}, {"durationMs", duration}},
                                  QStringLiteral("[语音]"), sender, mentions, mentionAll, replyTo);
    const QString key = *row.pendingKey;
    const auto repo = m_repo;
    const QString id = m_conversationId;
    const ChatSendOptions options{mentions, mentionAll, replyToId};
    MediaJob job;
    job.file = recording;
    job.upload = upload;
    job.send = [repo, id, duration, options](QString attachmentId, QString pendingKey) {
        return repo->sendVoice(id, attachmentId, duration, pendingKey, options);
    };
    m_mediaJobs[key] = std::move(job);
    addPending({row});
    co_await runMediaJob(key);
}

// Makes one row and one job per image and then hands the keys, in the order of the images, to
// sendImageBatch.
QCoro::Task<> ChatRoomController::sendImages(QList<PreparedUpload> images, ChatUser sender, bool mentionAll,
                                             QStringList mentions, std::optional<ChatReplySummary> replyTo,
                                             std::optional<QString> replyToId, ChatUploadFn upload)
{
    if (!m_latest || images.isEmpty())
        co_return;
    std::optional<QString> groupId;
    // Only two or more images form a group; a single one is sent without a group id.
    if (images.size() >= 2)
        groupId = QStringLiteral("g") + ApiClient::newIdempotencyKey().remove(QLatin1Char('-'));
    const auto repo = m_repo;
    const QString id = m_conversationId;
    std::vector<ChatMessage> rows;
    std::vector<QString> keys;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const PreparedUpload &image = images[i];
        // Mentions and the quoted message go with the last image only, so three images mention
        // someone once, with the third. The row and the options below follow the same rule, which
        // keeps a retry true to the first attempt.
        const bool last = i == images.size() - 1;
        const QByteArray path = image.path.toUtf8();
        boost::json::object body{{"localPath", jsonView(path)}};
        // The size is stored only when both sides are known.
        if (image.width && image.height) {
            body["width"] = *image.width;
            body["height"] = *image.height;
        }
        if (groupId) {
            const QByteArray g = groupId->toUtf8();
            body["groupId"] = jsonView(g);
        }
        ChatMessage row =
            makePending(ChatMessageKind::image, std::move(body), QStringLiteral("[图片]"), sender,
                        last ? mentions : QStringList(), last && mentionAll, last ? replyTo : std::nullopt);
        const QString key = *row.pendingKey;
        const ChatSendOptions options = last ? ChatSendOptions{mentions, mentionAll, replyToId} : ChatSendOptions{};
        MediaJob job;
        job.file = image;
        job.upload = upload;
        job.send = [repo, id, groupId, options](QString attachmentId, QString pendingKey) {
            return repo->sendImage(id, attachmentId, groupId, pendingKey, options);
        };
        m_mediaJobs[key] = std::move(job);
        keys.push_back(key);
        rows.push_back(std::move(row));
    }
    // The rows of the batch appear together, in one publish, before the first send.
    addPending(std::move(rows));
    co_await sendImageBatch(keys);
}

// Uploads run side by side while the sends go one after another, so a small image that is ready
// early still waits for the larger one before it. A failure does not stop the rest: if the second
// of three fails, the third is still sent, and the second's error is thrown at the end.
QCoro::Task<> ChatRoomController::sendImageBatch(std::vector<QString> keys)
{
    QPointer<ChatRoomController> self(this);
    // Held over the whole batch, so the count does not fall to zero between one image's job and
    // the next.
    holdMedia();
    // Every upload starts now; the sends go out in the order of the images.
    for (const QString &key : keys) {
        auto it = m_mediaJobs.find(key);
        // A job that already has an upload run, under way or finished, is not given a second one.
        if (it == m_mediaJobs.end() || it->second.underWay)
            continue;
        auto run = std::make_shared<ChatUploadRun>();
        it->second.underWay = run;
        spawnDetached(this, driveUpload(run, it->second.upload, it->second.file), "upload chat image");
    }
    std::exception_ptr first;
    for (const QString &key : keys) {
        if (!self)
            break;
        try {
            co_await self->runMediaJob(key);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (self)
        self->releaseMedia();
    if (first)
        std::rethrow_exception(first);
}

// Puts a hold around the job. The exception is kept until the hold has been released, so a failed
// job does not keep the room alive.
QCoro::Task<> ChatRoomController::runMediaJob(QString key)
{
    QPointer<ChatRoomController> self(this);
    holdMedia();
    std::exception_ptr failure;
    try {
        co_await runMediaJobHeld(key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->releaseMedia();
    if (failure)
        std::rethrow_exception(failure);
}

// Does the two stages of a media send, upload and then message. The job stores the attachment id
// after the first, so a retry after a failed send goes straight to the second.
QCoro::Task<> ChatRoomController::runMediaJobHeld(QString key)
{
    QPointer<ChatRoomController> self(this);
    auto it = m_mediaJobs.find(key);
    if (it == m_mediaJobs.end())
        co_return;
    if (!it->second.attachmentId) {
        // In a batch the upload has already been started by sendImageBatch and is joined here;
        // otherwise this starts it.
        std::shared_ptr<ChatUploadRun> run = it->second.underWay;
        if (!run) {
            run = std::make_shared<ChatUploadRun>();
            it->second.underWay = run;
            spawnDetached(this, driveUpload(run, it->second.upload, it->second.file), "upload chat media");
        }
        // Checked before waiting, because a signal emitted earlier would not come again and the
        // wait would never end.
        if (!run->done->isSet()) {
            auto finished = qCoro(run->done.get(), &Latch::fired);
            co_await finished;
        }
        if (!self)
            co_return;
        // Looked up afresh, since the map may have changed during the wait and the old iterator
        // may no longer be valid.
        auto job = self->m_mediaJobs.find(key);
        if (job == self->m_mediaJobs.end())
            co_return;
        if (run->error) {
            // Forgets the failed run, so that a retry starts a new upload and does not read the
            // old error again.
            job->second.underWay.reset();
            self->noteFailure(key, run->error);
            std::rethrow_exception(run->error);
        }
        job->second.attachmentId = run->attachmentId;
        ChatLocalMedia::remember(*run->attachmentId, job->second.file.path);
        // The attachment id is written into the row and to disk, which spares a second upload when
        // the row is restored and retried after a restart.
        if (const ChatMessage *row = self->m_rows->findPending(key); row && !self->m_disposed) {
            ChatMessage uploaded = *row;
            boost::json::object body = bodyOf(uploaded);
            const QByteArray attachment = run->attachmentId->toUtf8();
            body["attachmentId"] = jsonView(attachment);
            uploaded.body = std::move(body);
            self->m_rows->replacePending(uploaded);
            self->saveOutbox(key);
            self->publishRows();
        }
    }
    auto job = self->m_mediaJobs.find(key);
    if (job == self->m_mediaJobs.end())
        co_return;
    const QString attachmentId = *job->second.attachmentId;
    // A copy, because the map's entry may be gone before the request ends, while the function and
    // its captures must last as long as the request.
    auto send = job->second.send;
    // Taken when the send begins, not the upload, so that a long upload does not use up the time
    // in which an echo is accepted.
    self->m_lastAttemptMs.insert(key, Clock::instance().monotonicMs());
    const QString userId = self->m_userId.value_or(QString());
    const QString conversationId = self->m_conversationId;
    std::optional<ChatMessage> sent;
    std::exception_ptr failure;
    try {
        ChatMessage answer = co_await send(attachmentId, key);
        sent = answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        ChatOutbox::settle(userId, conversationId, key, !failure, failure && isNetworkError(failure));
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        if (!self->noteFailure(key, failure))
            co_return;
        std::rethrow_exception(failure);
    }
    // Only a delivered message gives up its job here. After a failed send it stays in the map,
    // attachment id included, for retry.
    self->m_mediaJobs.erase(key);
    self->recordDelivery(key, *sent);
}

// Has no pending row and no outbox entry: the card appears once the service has answered, and a
// failure goes straight to the caller.
QCoro::Task<> ChatRoomController::sendTaskCard(QString taskId, bool mentionAll, QStringList mentions,
                                               std::optional<QString> replyToId)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    // The options are a local: GCC 12 destroys temporaries of a co_await expression twice.
    ChatSendOptions options{mentions, mentionAll, replyToId};
    const QString conversationId = m_conversationId;
    ChatMessage sent = co_await repo->sendTaskCard(conversationId, taskId, options);
    if (!self || self->m_disposed || !self->m_latest)
        co_return;
    const qint64 seq = sent.seq;
    self->mergeMessages({sent});
    self->scheduleRead(seq);
    self->markCacheDirty();
}

// Sends a pending row again under its old key. The row held now is used, not the argument, which
// may be out of date; if it is no longer pending there is nothing to send.
QCoro::Task<> ChatRoomController::retry(ChatMessage row)
{
    if (!row.pendingKey)
        co_return;
    const QString key = *row.pendingKey;
    const ChatMessage *held = m_rows->findPending(key);
    if (!held)
        co_return;
    ChatMessage sending = *held;
    sending.failed = false;
    m_rows->replacePending(sending);
    saveOutbox(key);
    publishRows();
    // A job still in memory goes on from the stage it had reached, with its original upload
    // function.
    if (m_mediaJobs.count(key)) {
        co_await runMediaJob(key);
        co_return;
    }
    if (sending.kind == ChatMessageKind::image || sending.kind == ChatMessageKind::file ||
        sending.kind == ChatMessageKind::voice) {
        // A media row brought back from the outbox: sent again when its upload
        // had finished, else it needs its file picked again.
        MediaJob job;
        job.file.path = sending.localPath().value_or(QString());
        // With an id here runMediaJobHeld skips the upload. Without one it calls driveUpload,
        // which reports the file as unavailable because this job has no upload function.
        job.attachmentId = sending.bodyString("attachmentId");
        const auto repo = m_repo;
        const QString id = m_conversationId;
        const ChatSendOptions options = optionsOf(sending);
        const ChatMessageKind kind = sending.kind;
        const std::optional<QString> groupId = sending.bodyString("groupId");
        const qint64 duration = sending.voiceDurationMs().value_or(kVoiceMinMs);
        job.send = [repo, id, options, kind, groupId, duration](QString attachmentId, QString pendingKey) {
            if (kind == ChatMessageKind::image)
                return repo->sendImage(id, attachmentId, groupId, pendingKey, options);
            if (kind == ChatMessageKind::voice)
                return repo->sendVoice(id, attachmentId, duration, pendingKey, options);
            return repo->sendFile(id, attachmentId, pendingKey, options);
        };
        m_mediaJobs[key] = std::move(job);
        co_await runMediaJob(key);
        co_return;
    }
    const ChatSendOptions options = optionsOf(sending);
    if (sending.kind == ChatMessageKind::sticker) {
        std::optional<StickerRef> sticker;
        if (const auto s = sending.sticker())
            sticker = *s;
        else if (const auto e = sending.emoji())
            sticker = *e;
        if (sticker) {
            co_await deliverSticker(key, *sticker, options);
            co_return;
        }
    }
    co_await deliverText(key, sending.text(), options);
}

// The id is looked for among the pending rows first, then among the confirmed ones. Dropping the
// outbox entry keeps the row from coming back at the next opening.
void ChatRoomController::discard(const ChatMessage &row)
{
    if (m_rows->removePending(row.id) || m_rows->removeConfirmed(row.id)) {
        if (row.pendingKey)
            dropOutbox(*row.pendingKey);
        publishRows();
    }
}

// The counterpart of discard. A row with a key returns as pending and to the outbox, another is
// merged among the confirmed ones. A row that is already there is left alone, so calling this
// twice makes no duplicate.
void ChatRoomController::restore(const ChatMessage &row)
{
    if (m_rows->contains(row.id))
        return;
    if (row.pendingKey) {
        m_rows->appendPending(row);
        saveOutbox(*row.pendingKey);
    } else {
        m_rows->mergeOne(row);
    }
    publishRows();
}

void ChatRoomController::retryAfterReconnect()
{
    if (!m_latest || m_reconnectKeys.isEmpty())
        return;
    // The set is emptied before the retries start, because a retry that meets another network
    // failure puts its key back for the next connection.
    const QSet<QString> keys = std::exchange(m_reconnectKeys, {});
    QList<ChatMessage> rows;
    // The rows are copied out first, since each retry replaces its row in the list walked here. A
    // row not marked as failed is already being sent and is left out.
    for (const ChatMessage &m : m_rows->pending()) {
        if (m.failed && keys.contains(*m.pendingKey))
            rows.append(m);
    }
    for (const ChatMessage &m : rows)
        spawnDetached(this, retryQuietly(m), "resend chat message");
}

// Used for detached sends, where no caller could receive the exception.
QCoro::Task<> ChatRoomController::retryQuietly(ChatMessage row)
{
    try {
        co_await retry(row);
    } catch (...) {
        // The row shows the failure; a network failure waits for the next connection.
    }
}

// ---- outbox ----

void ChatRoomController::restoreOutbox()
{
    if (!m_userId)
        return;
    for (const OutboxEntry &entry : ChatOutbox::entries(*m_userId, m_conversationId)) {
        // Rows already pending, or delivered since this controller began, are skipped; adding them
        // again would show and perhaps send them twice.
        if (m_rows->findPending(entry.pendingKey) || m_idOfKey.contains(entry.pendingKey) || !entry.row)
            continue;
        try {
            ChatMessage row = messageOfOutbox(*entry.row);
            row.failed = entry.failed;
            row.madeHere = true;
            // Puts back the note that the last failure was a network one, so retryAfterReconnect
            // includes the row as it would have before the restart.
            if (entry.network)
                m_reconnectKeys.insert(entry.pendingKey);
            m_rows->appendPending(std::move(row));
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("待发送消息无法读取，已丢弃"),
                                       entry.pendingKey + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            // An entry that cannot be read is removed, or it would fail again at each opening.
            ChatOutbox::remove(*m_userId, m_conversationId, entry.pendingKey);
        }
    }
}

// Writes the row as it stands at this moment, so it has to be called after the row or its key in
// m_reconnectKeys has changed. Without a user or a pending row nothing is written.
void ChatRoomController::saveOutbox(const QString &key)
{
    if (!m_userId)
        return;
    const ChatMessage *row = m_rows->findPending(key);
    if (!row)
        return;
    OutboxEntry entry;
    entry.conversationId = m_conversationId;
    entry.pendingKey = key;
    entry.row = row->toOutboxJson();
    entry.failed = row->failed;
    entry.network = m_reconnectKeys.contains(key);
    ChatOutbox::put(*m_userId, entry);
}

// Needs only the key, not the row, so it also works after the row has been confirmed or removed.
void ChatRoomController::dropOutbox(const QString &key)
{
    if (m_userId)
        ChatOutbox::remove(*m_userId, m_conversationId, key);
}

} // namespace orvane::chat
