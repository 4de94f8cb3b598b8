/*
 * Sends and receives files directly, over an HTTP drop on the local network or a WebRTC engine,
 * and records the state in one session list. A sender hashes and hosts the file, then repeats its
 * invite until it is answered or the file is fetched. A receiver lists the invite and, once
 * accepted, downloads the file or starts an engine and repeats its accept until an offer comes.
 * Session changes pass through update, which leaves finished sessions alone. Coroutines check a
 * QPointer after waiting, before they touch the shared Impl again.
 */
#include "features/transfer/api/transfer_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_events.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/data/lan_download.h"
#include "features/transfer/data/lan_drop_server.h"
#include "features/transfer/data/local_addresses.h"
#include "features/transfer/data/realtime_transfer_signals.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "features/transfer/domain/drop_urls.h"
#include "features/transfer/domain/qr_transfer_payload.h"
#include "features/transfer/domain/transfer_engine.h"
#include "features/transfer/domain/transfer_messages.h"
#include "features/transfer/domain/transfer_names.h"
#include "features/transfer/domain/transfer_progress_tracker.h"

#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <boost/json/object.hpp>
#include <exception>
#include <map>
#include <stdexcept>

namespace orvane::transfer {

namespace {

// Attempts for one message, the first included. The first goes out at once, so with 3,000 ms
// between them the 20th follows about 57 s later, and the session then fails.
constexpr int maxSends = 20;
constexpr qint64 resendIntervalMs = 3'000;
// A face-to-face offer nobody fetches from is withdrawn after this long.
constexpr qint64 qrIdleLimitMs = 10 * 60 * 1'000;
// Used for a scanned offer; the download of an invited file keeps the request's default.
constexpr int qrConnectTimeoutMs = 4'000;
// How long a receiver whose download broke off mid-body waits for the
// sender's cancel before it tries WebRTC.
constexpr qint64 brokenBodyGraceMs = 2'000;

const QString inviteKind = QStringLiteral("transfer.invite");
const QString acceptKind = QStringLiteral("transfer.accept");
// The channel words carried in an accept. handleAccept compares with the first and treats any
// other word as a wish for WebRTC. What the user reads is the separate channel label.
const QString lanChannel = QStringLiteral("lan");
const QString webRtcChannel = QStringLiteral("webrtc");
const QString qrPeerName = QStringLiteral("面对面扫码");
const QString answerTimeoutText = QStringLiteral("等待对方回应超时，请确认对方在线后重试");
const QString senderUnreachableText = QStringLiteral("无法连接到发送端，请确认处于同一网络/热点");
const QString qrExpiredText = QStringLiteral("面对面快传码已过期，请重新生成");
const QString defaultErrorCode = QStringLiteral("TRANSFER_ERROR");
const QString genericFailureText = QStringLiteral("传输失败");

// Two hexadecimal digits per byte: 12 bytes make the 24 characters of a session id, 16 make a drop
// token of 32. The bytes come from the system's random source, and bounded(256) yields 0 to 255.
QString newHexToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// The text ends up on the card as the session's error, so an exception with an empty text gets the
// general one.
QString textOf(const std::exception &e)
{
    if (const auto *api = dynamic_cast<const ApiException *>(&e))
        return api->message();
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? genericFailureText : text;
}

} // namespace

// The state behind the controller. It has no locks, because its methods run on the one event loop.
// The pointer returned by find leads into sessions and holds only until the list changes, so copy
// what is needed before an update or a co_await.
struct TransferController::Impl {
    using MessageBuilder = std::function<std::optional<boost::json::object>()>;

    TransferController *q = nullptr;
    TransferControllerDeps deps;
    QList<TransferSession> sessions;
    std::unique_ptr<LocalHttpTransferServer> server;
    TransferProgressTracker tracker;
    // One resend timer per session id. Its callback holds the bare Impl pointer, so the map has to
    // own it, and erasing the entry is how a resend is stopped. The same goes for qrIdle.
    std::map<QString, std::unique_ptr<ClockTimer>> retries;
    std::map<QString, std::unique_ptr<ClockTimer>> qrIdle;
    std::map<QString, std::shared_ptr<WebRtcTransferEngine>> engines;
    // Ids that have ended or are just being ended. They stay after the session has left the list,
    // so that a repeated invite cannot bring it back; reset is what empties the set.
    QSet<QString> terminated;
    // Ids whose engine is being prepared and may not be in engines yet. Fetching the ICE servers
    // suspends, and a second acceptance in that gap would build a second engine.
    QSet<QString> starting;
    // Keys of files being hashed for sending, before there is a session that could show the send
    // is under way.
    QSet<QString> inFlightSends;
    EventSubscription subscription;

    // --- the list ---

    int indexOf(const QString &id) const
    {
        for (int i = 0; i < sessions.size(); ++i)
            if (sessions[i].id == id)
                return i;
        return -1;
    }
    const TransferSession *find(const QString &id) const
    {
        const int at = indexOf(id);
        return at < 0 ? nullptr : &sessions[at];
    }
    // A session that is gone (dismissed, or everything was reset) does no
    // further work either.
    bool isTerminated(const QString &id) const
    {
        if (terminated.contains(id))
            return true;
        const TransferSession *s = find(id);
        return !s || s->terminal();
    }
    void upsert(const TransferSession &session)
    {
        // A session already listed moves to the head: views see a removal and an insertion, but
        // one sessionsChanged for both.
        const int at = indexOf(session.id);
        if (at >= 0) {
            sessions.removeAt(at);
            emit q->sessionRemoved(session.id);
        }
        sessions.prepend(session);
        emit q->sessionInserted(session.id);
        emit q->sessionsChanged();
    }
    // A terminal session never changes again: whatever arrives after the
    // end (a late callback, a relabel) is dropped.
    void update(const QString &id, const TransferSessionChange &change)
    {
        const int at = indexOf(id);
        if (at < 0 || sessions[at].terminal())
            return;
        TransferSession next = sessions[at].copyWith(change);
        // A change that alters nothing is not announced.
        if (next == sessions[at])
            return;
        sessions[at] = std::move(next);
        emit q->sessionUpdated(id);
        emit q->sessionsChanged();
    }
    void remove(const QString &id)
    {
        const int at = indexOf(id);
        if (at < 0)
            return;
        sessions.removeAt(at);
        emit q->sessionRemoved(id);
        emit q->sessionsChanged();
    }
    void markTerminal(const QString &id, const TransferSessionChange &change)
    {
        // The shared end of a session. The id is recorded and its timers stopped before the
        // signals of update go out, so a slot that calls back in finds it ended. update looks at
        // the session's status and not at this set, so the final change still gets through for an
        // id that was put there earlier, as cancelTransfer does.
        terminated.insert(id);
        stopRetry(id);
        stopQrIdle(id);
        tracker.clear(id);
        update(id, change);
    }
    void reportProgress(const QString &id, qint64 bytes, const std::optional<QString> &channelLabel)
    {
        if (bytes < 0)
            return;
        const TransferSession *s = find(id);
        if (!s || s->terminal() || terminated.contains(id))
            return;
        // The tracker decides whether this report is worth showing; without a sample the list
        // stays as it is.
        const auto sample = tracker.sample(bytes, s->fileSize, id);
        if (!sample)
            return;
        TransferSessionChange change;
        change.status = TransferStatus::Transferring;
        // A label already set wins. The drop server reports every fetch as local network, yet a
        // face-to-face offer keeps the label it was created with.
        if (!s->channelLabel && channelLabel)
            change.channelLabel = channelLabel;
        change.transferredBytes = sample->bytes;
        change.bytesPerSecond = sample->bytesPerSecond;
        update(id, change);
    }

    // --- messages ---

    bool send(const boost::json::object &message) const { return deps.signalPort && deps.signalPort->send(message); }
    void stopRetry(const QString &id) { retries.erase(id); }
    void retryUntilAck(const QString &id, const QString &kind, MessageBuilder build)
    {
        // Drops an older resend for the same id, so a session repeats one message at a time. The
        // first attempt is made within this call. The builder runs again for each attempt and may
        // return nothing, which still uses up an attempt.
        stopRetry(id);
        retryTick(id, kind, std::move(build), 0);
    }
    // Runs inside the previous tick's timer, which the new entry replaces:
    // everything it needs is in its parameters.
    void retryTick(QString id, QString kind, MessageBuilder build, int count)
    {
        ++count;
        bool ok = false;
        if (deps.signalPort) {
            if (auto message = build())
                ok = send(*message);
        }
        // Attempts 1 to 19 arm the timer again whether or not the send worked, so a connection
        // that returns is used at the next tick. The 20th goes on to the end of the session.
        if (count < maxSends) {
            retries[id] =
                singleShot(resendIntervalMs, [this, id, kind, build, count] { retryTick(id, kind, build, count); });
            return;
        }
        retries.erase(id);
        AppLogger::instance().warn(QStringLiteral("快传信令重发 %1 次仍未送达 kind=%2 ok=%3 transferId=%4")
                                       .arg(count)
                                       .arg(kind, ok ? QStringLiteral("true") : QStringLiteral("false"), id));
        // Done before the lookup, so the file is withdrawn even when its session is gone.
        unhost(id);
        const TransferSession *s = find(id);
        if (!s || s->terminal())
            return;
        // The other party stops waiting too (an invite it holds stays
        // "incoming" otherwise).
        send(cancelMessage(id, s->peerUserId, timeoutCancelledReason));
        // While an accept is being repeated, its engine is already waiting for the offer.
        if (auto engine = takeEngine(id))
            disposeLater(std::move(engine));
        TransferSessionChange change;
        change.status = TransferStatus::Failed;
        change.errorMessage = answerTimeoutText;
        markTerminal(id, change);
    }

    // --- the drop server ---

    void unhost(const QString &id)
    {
        if (server)
            server->unhost(id);
    }
    QStringList safeHostFile(const QString &filePath, qint64 size, const QString &token, const QString &id)
    {
        // The server keeps these callbacks, so they hold a QPointer and the id and look the
        // session up afresh at each call.
        QPointer<TransferController> self(q);
        auto completed = [self, id] {
            if (!self)
                return;
            Impl &d = *self->d;
            if (d.isTerminated(id))
                return;
            // Not null: isTerminated has just found the session in the list.
            const TransferSession *s = d.find(id);
            TransferSessionChange change;
            change.status = TransferStatus::Completed;
            change.transferredBytes = s->fileSize;
            d.markTerminal(id, change);
            // Withdrawn once the server has left its callback.
            QMetaObject::invokeMethod(
                self.data(),
                [self, id] {
                    if (self)
                        self->d->unhost(id);
                },
                Qt::QueuedConnection);
        };
        auto progress = [self, id](qint64 served) {
            if (!self)
                return;
            Impl &d = *self->d;
            if (d.isTerminated(id))
                return;
            // The receiver is fetching: the invite has been answered.
            d.stopRetry(id);
            // Has an effect for face-to-face offers alone, as the others have no idle timer.
            d.touchQrIdle(id);
            d.reportProgress(id, served, lanChannelLabel);
        };
        try {
            return server->hostFile(filePath, size, std::move(completed), std::move(progress), token, id);
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("快传文件托管失败 transferId=%1").arg(id), textOf(e));
            // An empty list means no drop. sendFile still invites, and the receiver then goes to
            // WebRTC; startOfflineQrShare gives up, since it has no other way.
            return {};
        }
    }

    // --- face-to-face offers ---

    void stopQrIdle(const QString &id) { qrIdle.erase(id); }
    void touchQrIdle(const QString &id)
    {
        // Restarts the full ten minutes with each report of served bytes, so a slow but moving
        // fetch does not expire.
        auto it = qrIdle.find(id);
        if (it != qrIdle.end())
            it->second->start(qrIdleLimitMs);
    }
    void armQrIdle(const QString &id)
    {
        auto timer = Clock::instance().createTimer();
        timer->setSingleShot(true);
        timer->setCallback([this, id] { qrIdleExpired(id); });
        timer->start(qrIdleLimitMs);
        qrIdle[id] = std::move(timer);
    }
    void qrIdleExpired(QString id)
    {
        // Erasing the timer destroys its callback together with the id stored in it, which is why
        // this method takes the id by value.
        qrIdle.erase(id);
        unhost(id);
        if (isTerminated(id))
            return;
        TransferSessionChange change;
        change.status = TransferStatus::Failed;
        change.errorMessage = qrExpiredText;
        markTerminal(id, change);
    }

    // --- engines ---

    std::shared_ptr<WebRtcTransferEngine> takeEngine(const QString &id)
    {
        auto it = engines.find(id);
        if (it == engines.end())
            return nullptr;
        // Out of the map before anything is called on it: a final status the engine reports while
        // it is being cancelled or disposed then finds no entry, and the engine is not released a
        // second time.
        auto engine = std::move(it->second);
        engines.erase(it);
        return engine;
    }
    void forgetEngine(const QString &id, const std::shared_ptr<WebRtcTransferEngine> &engine)
    {
        // Compares the engine as well as the id, so an entry that was taken or replaced during a
        // wait is left alone.
        auto it = engines.find(id);
        if (it != engines.end() && it->second == engine)
            engines.erase(it);
    }
    // The engine of a transfer that ends otherwise than by its own
    // completion: a receiving one takes its partial file with it.
    void disposeLater(std::shared_ptr<WebRtcTransferEngine> engine)
    {
        spawnDetached(q, disposeEngine(std::move(engine)), "dispose transfer engine");
    }
    // The engine is passed by value, so the coroutine itself keeps it alive until the call has
    // finished, whatever happens to the map.
    static QCoro::Task<> disposeEngine(std::shared_ptr<WebRtcTransferEngine> engine) { co_await engine->dispose(); }
    static QCoro::Task<> cancelEngine(std::shared_ptr<WebRtcTransferEngine> engine) { co_await engine->cancel(); }

    void onEngineStatus(const QString &id, TransferStatus status, const std::optional<QString> &error,
                        const std::optional<QString> &savedPath)
    {
        TransferSessionChange change;
        change.status = status;
        change.localFilePath = savedPath;
        change.errorMessage = error;
        if (isTerminal(status)) {
            // The engine has released itself (and a failed or cancelled
            // receiving one has deleted its partial file); it is in its own
            // call, so it goes once that has returned.
            if (auto engine = takeEngine(id))
                QMetaObject::invokeMethod(
                    q, [engine] {}, Qt::QueuedConnection);
            // The last progress sample may lie below the end, so a completed session is set to its
            // full size.
            if (status == TransferStatus::Completed) {
                if (const TransferSession *s = find(id))
                    change.transferredBytes = s->fileSize;
            }
            markTerminal(id, change);
            return;
        }
        // While cancelTransfer waits for the engine, the id is already recorded but the session
        // still reads as running; an intermediate status must not show in that time.
        if (!terminated.contains(id))
            update(id, change);
    }

    std::shared_ptr<WebRtcTransferEngine> createEngine(const TransferSession &session, IceServersBundle ice,
                                                       qint64 resumeOffset)
    {
        // The callers' catch blocks turn this into a failed session with this text.
        if (!deps.webRtc)
            throw std::runtime_error(webRtcUnavailableMessage.toStdString());
        // The engine may report after the controller has gone, so its callbacks check this
        // pointer. Id and peer are copied because the session reference need not outlive this
        // call.
        QPointer<TransferController> self(q);
        const QString id = session.id;
        const QString peer = session.peerUserId;
        TransferEngineParams params;
        params.transferId = id;
        params.direction = session.direction;
        params.fileName = session.fileName;
        params.fileSize = session.fileSize;
        params.sha256 = session.sha256;
        // The receiving side gets no path here; it reports where it saved the file through
        // onStatus.
        if (session.direction == TransferDirection::Send)
            params.localFilePath = session.localFilePath;
        params.iceServers = std::move(ice);
        params.resumeOffset = resumeOffset;
        params.sendSignal = [self, id, peer](const QString &signalKind, const boost::json::object &payload) {
            if (self)
                self->d->send(signalMessage(id, peer, signalKind, payload));
        };
        params.onProgress = [self, id](qint64 bytes) {
            if (self)
                self->d->reportProgress(id, bytes, std::nullopt);
        };
        params.onStatus = [self, id](TransferStatus status, std::optional<QString> error,
                                     std::optional<QString> savedPath) {
            if (self)
                self->d->onEngineStatus(id, status, error, savedPath);
        };
        return deps.webRtc->createEngine(std::move(params));
    }

    QCoro::Task<IceServersBundle> fetchIce()
    {
        if (!deps.webRtc)
            throw std::runtime_error(webRtcUnavailableMessage.toStdString());
        // A local reference keeps the backend alive across the wait, even if the controller and
        // its deps go meanwhile.
        auto backend = deps.webRtc;
        co_return co_await backend->fetchIceServers();
    }

    // The receiving engine after the user's acceptance (no URL, or none
    // gave the file); the accept is repeated until the first offer.
    static QCoro::Task<> startReceivingEngine(QPointer<TransferController> self, QString id)
    {
        // The caller must pass a live controller. The coroutine is static and holds a QPointer
        // because the controller can go during a wait; after each one, self is checked and d and
        // the session are fetched again.
        Impl *d = self->d.get();
        if (d->isTerminated(id))
            co_return;
        TransferSessionChange relabel;
        relabel.channelLabel = webRtcChannelLabel;
        d->update(id, relabel);
        // Without drop URLs the session still reads as Incoming here, so this entry is what stops
        // a second click on accept.
        d->starting.insert(id);
        std::shared_ptr<WebRtcTransferEngine> engine;
        try {
            IceServersBundle ice = co_await d->fetchIce();
            if (!self)
                co_return;
            d = self->d.get();
            const TransferSession *s = d->find(id);
            if (!d->isTerminated(id) && s) {
                // Copied because the session pointer does not survive the wait below.
                const QString peer = s->peerUserId;
                engine = d->createEngine(*s, std::move(ice), 0);
                // Listed before it starts, so that a cancel or a signal arriving during the start
                // can find it.
                d->engines[id] = engine;
                co_await engine->startAsReceiver();
                if (!self)
                    co_return;
                d = self->d.get();
                // The transfer ended while the engine was starting; no accept may go out for it
                // any more.
                if (d->isTerminated(id)) {
                    d->forgetEngine(id, engine);
                    d->starting.remove(id);
                    co_await engine->dispose();
                    co_return;
                }
                // The accept goes out once the engine has started and is listed, so the offer it
                // brings about finds a receiver.
                d->retryUntilAck(id, acceptKind, [self, id, peer]() -> std::optional<boost::json::object> {
                    if (!self)
                        return std::nullopt;
                    return acceptMessage(id, peer, 0, webRtcChannel);
                });
            }
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            d = self->d.get();
            // The engine is null here when fetching the ICE servers or creating the engine threw.
            d->failEngineStart(id, engine, textOf(e));
        }
        if (self)
            self->d->starting.remove(id);
    }

    // The sending engine once the receiver asked for WebRTC.
    static QCoro::Task<> startSendingEngine(QPointer<TransferController> self, QString id, qint64 offset)
    {
        Impl *d = self->d.get();
        std::shared_ptr<WebRtcTransferEngine> engine;
        try {
            // The receiver has chosen WebRTC, so the drop is withdrawn before the engine is
            // prepared. handleAccept has already put the id into starting; this coroutine removes
            // it at its end.
            d->unhost(id);
            TransferSessionChange relabel;
            relabel.channelLabel = webRtcChannelLabel;
            d->update(id, relabel);
            IceServersBundle ice = co_await d->fetchIce();
            if (!self)
                co_return;
            d = self->d.get();
            const TransferSession *s = d->find(id);
            if (!d->isTerminated(id) && s) {
                // The offset is where the receiver wants the file to go on; handleAccept has
                // checked it against the file size.
                engine = d->createEngine(*s, std::move(ice), offset);
                d->engines[id] = engine;
                co_await engine->startAsSender();
                if (!self)
                    co_return;
                d = self->d.get();
                // Cancelled or ended during the start, so the engine goes without a change to the
                // session.
                if (d->isTerminated(id)) {
                    d->forgetEngine(id, engine);
                    d->disposeLater(engine);
                }
            }
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            d = self->d.get();
            d->failEngineStart(id, engine, textOf(e));
        }
        if (self)
            self->d->starting.remove(id);
    }

    void failEngineStart(const QString &id, const std::shared_ptr<WebRtcTransferEngine> &engine, const QString &text)
    {
        // The engine is released even when the session has ended meanwhile; that session then
        // keeps the status it ended with.
        if (engine) {
            forgetEngine(id, engine);
            disposeLater(engine);
        }
        if (isTerminated(id))
            return;
        TransferSessionChange change;
        change.status = TransferStatus::Failed;
        change.errorMessage = text;
        markTerminal(id, change);
    }

    // --- received messages ---

    void onSignal(const TransferSignalEnvelope &envelope)
    {
        // An exception stops here and does not reach the subscription that delivered the message;
        // the messages after it are handled as usual.
        try {
            dispatch(envelope);
        } catch (const std::exception &e) {
            AppLogger::instance().warn(
                QStringLiteral("快传信令处理失败 kind=%1 transferId=%2").arg(envelope.kind, envelope.transferId),
                textOf(e));
        }
    }

    // A message of the other party: it must name its sender, and for a
    // session that sender must be the session's peer. Face-to-face
    // sessions have no peer that could write.
    bool fromPeer(const ReceivedTransferMessage &message) const
    {
        if (!message.fromUserId || message.fromUserId->isEmpty())
            return false;
        const TransferSession *s = find(message.transferId);
        // With no session there is no peer to compare with; handlers that need a session look it
        // up themselves.
        if (!s)
            return true;
        return s->peerUserId != qrOfflinePeerId && s->peerUserId == *message.fromUserId;
    }

    void dispatch(const TransferSignalEnvelope &envelope)
    {
        auto message = readTransferMessage(envelope);
        if (!message)
            return;
        const QString id = message->transferId;
        if (id.isEmpty())
            return;
        // Handled before fromPeer, because an invite creates the session whose peer that check
        // compares with.
        if (auto *invite = std::get_if<ReceivedInvite>(&message->body)) {
            handleInvite(*message, *invite);
            return;
        }
        if (auto *error = std::get_if<ReceivedError>(&message->body)) {
            const TransferSession *s = find(id);
            if (s && s->peerUserId == qrOfflinePeerId)
                return;
            stopRetry(id);
            unhost(id);
            // Failed by the other side or the service: no partial file stays.
            if (auto engine = takeEngine(id))
                disposeLater(std::move(engine));
            TransferSessionChange change;
            change.status = TransferStatus::Failed;
            // The code itself becomes the text on the card.
            change.errorMessage = error->code.isEmpty() ? defaultErrorCode : error->code;
            markTerminal(id, change);
            return;
        }
        if (!fromPeer(*message))
            return;
        if (auto *accept = std::get_if<ReceivedAccept>(&message->body)) {
            handleAccept(id, *accept);
        } else if (std::get_if<ReceivedReject>(&message->body)) {
            stopRetry(id);
            unhost(id);
            TransferSessionChange change;
            change.status = TransferStatus::Rejected;
            markTerminal(id, change);
        } else if (std::get_if<ReceivedCancel>(&message->body)) {
            // For an id that is not listed yet, markTerminal below still records it, so an invite
            // that arrives after its own cancel opens no session.
            stopRetry(id);
            unhost(id);
            if (auto engine = takeEngine(id))
                spawnDetached(q, cancelEngine(std::move(engine)), "cancel transfer engine");
            TransferSessionChange change;
            change.status = TransferStatus::Cancelled;
            markTerminal(id, change);
        } else if (auto *signal = std::get_if<ReceivedSignal>(&message->body)) {
            // The offer is the answer to the repeated accept. Other signals do not stop the
            // resend.
            if (signal->signalKind == QStringLiteral("offer"))
                stopRetry(id);
            // Without an engine, or with the kind or payload missing, the signal is dropped.
            auto it = engines.find(id);
            if (it != engines.end() && signal->signalKind && signal->payload)
                it->second->handleRemoteSignal(*signal->signalKind, *signal->payload);
        }
    }

    void handleInvite(const ReceivedTransferMessage &message, const ReceivedInvite &invite)
    {
        const QString id = message.transferId;
        if (!message.fromUserId || message.fromUserId->isEmpty())
            return;
        // The sender repeats its invite every three seconds until it is answered, so duplicates
        // are normal. They must neither reset a running session nor revive one that was dismissed.
        if (terminated.contains(id) || find(id))
            return;
        // Zero is a valid size: an empty file can be sent.
        if (invite.fileSize < 0)
            return;
        TransferSession session;
        session.id = id;
        session.peerUserId = *message.fromUserId;
        session.direction = TransferDirection::Receive;
        session.status = TransferStatus::Incoming;
        // Absent is "file"; an empty name is a name, cleaned like any other.
        session.fileName = sanitizeTransferFileName(invite.fileName.value_or(QStringLiteral("file")));
        session.fileSize = invite.fileSize;
        session.sha256 = invite.sha256;
        // Only drop URLs of this transfer on a private address are ever fetched.
        session.localUrls = acceptableDropUrls(invite.localUrls, id);
        upsert(session);
    }

    void handleAccept(const QString &id, const ReceivedAccept &accept)
    {
        const TransferSession *s = find(id);
        // Only the side that offered the file is accepted.
        if (!s || s->direction != TransferDirection::Send || !deps.signalPort)
            return;
        // A local-network accept comes after the download and carries the file size as its offset,
        // so the range check below leaves it out. For WebRTC and a file of 100 bytes, 0 to 100
        // pass; 101 is ignored and the invite goes on repeating.
        const bool lan = accept.selectedChannel == lanChannel;
        // An offset past the file is no answer to this offer.
        if (!lan && (accept.offset < 0 || accept.offset > s->fileSize))
            return;
        stopRetry(id);
        if (isTerminated(id))
            return;
        if (lan) {
            // Just the label changes. Completion comes from the drop server's callback, and if
            // that was first, update drops this change.
            TransferSessionChange change;
            change.channelLabel = lanChannelLabel;
            update(id, change);
            return;
        }
        // The receiver repeats its accept until it sees an offer, so several can arrive for one
        // engine.
        if (engines.count(id) || starting.contains(id))
            return;
        // Recorded before the coroutine is started, so no second accept slips in while it waits
        // for the ICE servers.
        starting.insert(id);
        spawnDetached(q, startSendingEngine(QPointer<TransferController>(q), id, accept.offset),
                      "start sending transfer engine");
    }

    void reset()
    {
        // The subscription is made in the constructor alone, so after a reset this controller
        // receives no more messages.
        subscription.cancel();
        retries.clear();
        qrIdle.clear();
        starting.clear();
        inFlightSends.clear();
        terminated.clear();
        tracker.clearAll();
        if (server)
            server->dispose();
        // The map is emptied first, so an engine that reports while it is disposed finds no entry,
        // and the loop walks a map nobody else changes.
        auto running = std::exchange(engines, {});
        for (auto &[id, engine] : running)
            disposeLater(engine);
        // The list is already empty when the signals go out, so a slot that reads sessions() sees
        // the final state; the copy supplies the ids.
        const QList<TransferSession> gone = std::exchange(sessions, {});
        for (const TransferSession &s : gone)
            emit q->sessionRemoved(s.id);
        if (!gone.isEmpty())
            emit q->sessionsChanged();
    }
};

TransferController::TransferController(TransferControllerDeps deps) : d(std::make_unique<Impl>())
{
    d->q = this;
    d->deps = std::move(deps);
    d->server = std::make_unique<LocalHttpTransferServer>(d->deps.localAddresses ? d->deps.localAddresses
                                                                                 : systemLocalAddressProvider());
    // Without a port nothing arrives, and sendFile and acceptIncoming return at once. Face-to-face
    // offers need no port and still work.
    if (d->deps.signalPort) {
        QPointer<TransferController> self(this);
        d->subscription = d->deps.signalPort->subscribe([self](const TransferSignalEnvelope &envelope) {
            if (self)
                self->d->onSignal(envelope);
        });
    }
}

TransferController::~TransferController()
{
    // QObject clears QPointers in its own destructor, after d has gone, so the guards in the
    // callbacks do not protect this phase. Messages, timers and the drop server are therefore
    // ended first.
    d->subscription.cancel();
    d->retries.clear();
    d->qrIdle.clear();
    if (d->server)
        d->server->dispose();
}

const QList<TransferSession> &TransferController::sessions() const
{
    return d->sessions;
}

std::optional<TransferSession> TransferController::find(const QString &id) const
{
    // Returns a copy, which stays valid when the list changes.
    if (const TransferSession *s = d->find(id))
        return *s;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> TransferController::sendFile(QString filePath, QString peerName,
                                                                 QString targetUserId)
{
    if (!d->deps.signalPort)
        co_return std::nullopt;
    const QFileInfo info(filePath);
    if (!info.isFile())
        co_return std::nullopt;
    // Asking again for the same file and peer returns the running session. A finished one does not
    // match, so the file can be sent again.
    for (const TransferSession &s : std::as_const(d->sessions)) {
        if (s.direction == TransferDirection::Send && s.peerUserId == targetUserId && s.localFilePath == filePath &&
            !s.terminal() && !d->terminated.contains(s.id))
            co_return s.id;
    }
    // Covers the time before the session exists. With target "u1" and file "/tmp/a.zip" the key is
    // "u1::/tmp/a.zip"; a second call while the first is hashing returns nothing.
    const QString key = targetUserId + QStringLiteral("::") + filePath;
    if (d->inFlightSends.contains(key))
        co_return std::nullopt;
    d->inFlightSends.insert(key);

    QPointer<TransferController> self(this);
    const qint64 size = info.size();
    const QString name = sanitizeTransferFileName(filePath);
    // Id and token are drawn separately: the id names the transfer in messages, while the token
    // goes to the drop server along with the file.
    const QString id = newHexToken(12);
    const QString token = newHexToken(16);
    QString sha256;
    try {
        sha256 = co_await computeFileSha256(filePath);
    } catch (...) {
        // The key must go on failure too, or this file could not be sent to this peer again until
        // a reset.
        if (self)
            self->d->inFlightSends.remove(key);
        throw;
    }
    if (!self)
        co_return std::nullopt;
    // Removed before the session is listed, with no wait in between, so no other call can slip in
    // unseen.
    d->inFlightSends.remove(key);

    TransferSession session;
    session.id = id;
    session.peerUserId = targetUserId;
    if (!peerName.isEmpty())
        session.peerName = peerName;
    session.direction = TransferDirection::Send;
    session.status = TransferStatus::Inviting;
    session.fileName = name;
    session.fileSize = size;
    session.sha256 = sha256;
    session.localFilePath = filePath;
    // Hosted before the session is listed and the invite goes out, so the URLs in the invite can
    // be fetched from the start.
    session.localUrls = d->safeHostFile(filePath, size, token, id);
    d->upsert(session);
    d->retryUntilAck(id, inviteKind, [self, id]() -> std::optional<boost::json::object> {
        if (!self)
            return std::nullopt;
        // Looked up at each attempt, so the invite is built from the session as it is then, and
        // none goes out once it has been dismissed.
        const TransferSession *s = self->d->find(id);
        if (!s)
            return std::nullopt;
        return inviteMessage(*s);
    });
    co_return id;
}

QCoro::Task<> TransferController::acceptIncoming(QString id)
{
    const TransferSession *s = d->find(id);
    // The status check stops a second acceptance after a download has begun. The engine and
    // starting checks cover the WebRTC path, where the status stays Incoming for a while.
    if (!s || s->status != TransferStatus::Incoming || d->engines.count(id) || d->starting.contains(id) ||
        !d->deps.signalPort)
        co_return;
    QPointer<TransferController> self(this);
    if (!s->localUrls.isEmpty()) {
        // A copy, because the update below and the download that follows can change the list.
        const TransferSession session = *s;
        TransferSessionChange connecting;
        connecting.status = TransferStatus::Connecting;
        connecting.channelLabel = lanChannelLabel;
        d->update(id, connecting);

        LanDownloadRequest request;
        request.expectedSha256 = session.sha256;
        request.fileName = session.fileName;
        request.expectedSize = session.fileSize;
        request.urls = session.localUrls;
        // Lets the download see that the user or the sender has ended the transfer, or that the
        // controller has gone.
        request.cancelled = [self, id] { return !self || self->d->isTerminated(id); };
        // The most bytes an attempt got: a body cut short is most often the
        // sender cancelling, whose cut arrives straight and whose cancel
        // comes through the service a little later.
        auto received = std::make_shared<qint64>(0);
        request.progress = [self, id, received](qint64 bytes) {
            *received = std::max(*received, bytes);
            if (self)
                self->d->reportProgress(id, bytes, std::nullopt);
        };
        std::optional<QString> path;
        std::optional<QString> error;
        try {
            path = co_await downloadViaLocalHttp(std::move(request));
        } catch (const std::exception &e) {
            error = textOf(e);
        }
        // The session may have ended during the download; its final status then stands and no
        // accept is sent.
        if (!self || self->d->isTerminated(id))
            co_return;
        if (path) {
            // The accept is sent once the file is here. It tells the sender which way was taken,
            // with the full size as its offset.
            self->d->send(acceptMessage(id, session.peerUserId, session.fileSize, lanChannel));
            TransferSessionChange completed;
            completed.status = TransferStatus::Completed;
            completed.localFilePath = path;
            completed.transferredBytes = session.fileSize;
            self->d->markTerminal(id, completed);
            co_return;
        }
        // Applies to a body that broke off: 4 of 10 MB waits two seconds, while 0 or all 10 MB
        // does not. A cancel that arrives in that time ends the session as cancelled, and neither
        // a failure nor a WebRTC attempt follows.
        if (*received > 0 && *received < session.fileSize) {
            co_await sleepFor(brokenBodyGraceMs);
            if (!self || self->d->isTerminated(id))
                co_return;
        }
        // An exception from the download ends the transfer. With neither a path nor an error, none
        // of the URLs gave the file, and WebRTC is tried.
        if (error) {
            TransferSessionChange failed;
            failed.status = TransferStatus::Failed;
            failed.errorMessage = error;
            self->d->markTerminal(id, failed);
            co_return;
        }
    }
    co_await Impl::startReceivingEngine(self, id);
}

void TransferController::rejectIncoming(const QString &id)
{
    d->stopRetry(id);
    // Recorded before the message goes out, so that work still running for this id stops.
    d->terminated.insert(id);
    const TransferSession *s = d->find(id);
    if (!s)
        return;
    d->send(rejectMessage(id, s->peerUserId));
    TransferSessionChange change;
    change.status = TransferStatus::Rejected;
    d->markTerminal(id, change);
}

QCoro::Task<> TransferController::cancelTransfer(QString id)
{
    d->stopRetry(id);
    // Makes a running download see the cancel through its cancelled callback, and keeps late
    // progress off the card during the wait below.
    d->terminated.insert(id);
    const TransferSession *s = d->find(id);
    // The other party hears of it before its connection is cut, so that it
    // does not take the cut for a broken path.
    if (s && s->peerUserId != qrOfflinePeerId)
        d->send(cancelMessage(id, s->peerUserId, userCancelledReason));
    d->unhost(id);
    if (!s)
        co_return;
    QPointer<TransferController> self(this);
    // The engine may report its own cancellation during this wait and finish the session; the
    // markTerminal at the end then changes nothing.
    if (auto engine = d->takeEngine(id)) {
        co_await engine->cancel();
        if (!self)
            co_return;
    }
    TransferSessionChange change;
    change.status = TransferStatus::Cancelled;
    self->d->markTerminal(id, change);
}

void TransferController::dismissSession(const QString &id)
{
    // Takes the session off the list without a message to the other party. The id stays recorded,
    // so a repeated invite does not bring the card back.
    d->stopRetry(id);
    d->stopQrIdle(id);
    d->terminated.insert(id);
    d->tracker.clear(id);
    d->unhost(id);
    d->remove(id);
}

QCoro::Task<std::optional<TransferController::QrShare>> TransferController::startOfflineQrShare(QString filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        co_return std::nullopt;
    QPointer<TransferController> self(this);
    const qint64 size = info.size();
    const QString name = sanitizeTransferFileName(filePath);
    const QString id = newHexToken(12);
    const QString token = newHexToken(16);
    // A failed read throws to the caller; nothing has been hosted or listed at this point.
    const QString sha256 = co_await computeFileSha256(filePath);
    if (!self)
        co_return std::nullopt;
    const QStringList urls = d->safeHostFile(filePath, size, token, id);
    // The scanned code has nothing but these URLs to reach the sender by, so without one the offer
    // is useless and is withdrawn.
    if (urls.isEmpty()) {
        d->unhost(id);
        co_return std::nullopt;
    }
    TransferSession session;
    session.id = id;
    session.peerUserId = qrOfflinePeerId;
    session.peerName = qrPeerName;
    session.direction = TransferDirection::Send;
    session.status = TransferStatus::Inviting;
    session.fileName = name;
    session.fileSize = size;
    session.sha256 = sha256;
    session.localFilePath = filePath;
    session.localUrls = urls;
    session.channelLabel = qrChannelLabel;
    d->upsert(session);
    // No invite is sent and nothing answers, so this timer is what ends an offer that nobody
    // fetches.
    d->armQrIdle(id);

    QrTransferPayload payload;
    payload.id = id;
    payload.urls = urls;
    payload.name = name;
    payload.size = size;
    payload.sha256 = sha256;
    co_return QrShare{payload.encode(), session};
}

QCoro::Task<bool> TransferController::receiveFromQrPayload(QString text)
{
    const auto payload = QrTransferPayload::tryDecode(text);
    if (!payload || payload->size < 0)
        co_return false;
    const QString id = payload->id;
    // Only drop URLs of this offer on a private address are ever fetched.
    const QStringList urls = acceptableDropUrls(payload->urls, id);
    if (urls.isEmpty())
        co_return false;
    // Scanning the same code twice starts one download. An id that has ended stays refused until a
    // reset.
    if (d->find(id) || d->terminated.contains(id))
        co_return false;

    TransferSession session;
    session.id = id;
    session.peerUserId = qrOfflinePeerId;
    session.peerName = qrPeerName;
    session.direction = TransferDirection::Receive;
    // Scanning counts as the acceptance, so the session skips Incoming and Connecting.
    session.status = TransferStatus::Transferring;
    session.fileName = sanitizeTransferFileName(payload->name);
    session.fileSize = payload->size;
    session.sha256 = payload->sha256;
    session.localUrls = urls;
    session.channelLabel = qrChannelLabel;
    d->upsert(session);

    QPointer<TransferController> self(this);
    LanDownloadRequest request;
    request.expectedSha256 = session.sha256;
    request.fileName = session.fileName;
    request.expectedSize = session.fileSize;
    request.urls = urls;
    request.cancelled = [self, id] { return !self || self->d->isTerminated(id); };
    request.progress = [self, id](qint64 bytes) {
        if (self)
            self->d->reportProgress(id, bytes, std::nullopt);
    };
    request.connectTimeoutMs = qrConnectTimeoutMs;
    std::optional<QString> path;
    try {
        path = co_await downloadViaLocalHttp(std::move(request));
    } catch (const std::exception &e) {
        // A cancel can surface as an exception from the download; the session then keeps its
        // cancelled status.
        if (!self || self->d->isTerminated(id))
            co_return false;
        TransferSessionChange failed;
        failed.status = TransferStatus::Failed;
        failed.errorMessage = textOf(e);
        self->d->markTerminal(id, failed);
        co_return false;
    }
    if (!self || self->d->isTerminated(id))
        co_return false;
    TransferSessionChange change;
    // There is no signed-in peer to exchange WebRTC signals with, so unreachable URLs end the
    // transfer here.
    if (!path) {
        change.status = TransferStatus::Failed;
        change.errorMessage = senderUnreachableText;
        self->d->markTerminal(id, change);
        co_return false;
    }
    change.status = TransferStatus::Completed;
    change.localFilePath = path;
    change.transferredBytes = session.fileSize;
    self->d->markTerminal(id, change);
    co_return true;
}

void TransferController::resetAll()
{
    d->reset();
}

namespace detail {

std::shared_ptr<TransferController> buildTransferController(Ref &ref)
{
    TransferControllerDeps deps;
    // Watching rebuilds the controller when the realtime service changes. Without a service the
    // port stays null.
    if (auto service = ref.watch(realtimeServiceProvider))
        deps.signalPort = realtimeTransferSignalPort(service);
    // The factory as the application has set it when a connection is made.
    deps.webRtc =
        webRtcTransferBackend(ref.watch(transferIceRepositoryProvider), [](const QList<webrtc::IceServer> &iceServers) {
            // Read at each connection and not when the controller is built, so a factory set later
            // is still found.
            const PeerConnectionFactory &factory = transferPeerConnectionFactory();
            if (!factory)
                throw std::runtime_error(webRtcUnavailableMessage.toStdString());
            return factory(iceServers);
        });
    deps.localAddresses = systemLocalAddressProvider();
    auto controller = std::make_shared<TransferController>(std::move(deps));
    // The weak pointer keeps this callback from holding the controller alive; if someone else
    // still holds it, it is emptied.
    ref.onDispose([weak = std::weak_ptr<TransferController>(controller)] {
        if (auto c = weak.lock())
            c->resetAll();
    });
    return controller;
}

} // namespace detail

void registerTransferProviders(ProviderRegistry &registry)
{
    // A provider already registered under the name is left in place, so calling this again adds no
    // duplicate of these two.
    if (!registry.contains(transferControllerProvider.name()))
        registry.add(transferControllerProvider);
    if (!registry.contains(transferIceRepositoryProvider.name()))
        registry.add(transferIceRepositoryProvider);
    detail::registerTransferScreenProviders(registry);
}

} // namespace orvane::transfer
