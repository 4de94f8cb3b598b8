/*
 * Carries one file over a WebRTC data channel, as sender or receiver. The engine owns the peer
 * session and one role: start() installs the role, handleRemoteSignal() passes "ice" payloads to
 * the session and the rest to the role, and the role drives the channel. Channel signals change
 * the role's fields and wake m_wakeup, on which the sender's stream loop and the release pauses
 * wait. Failures meet in failAndDispose(), which acts once, reports the status and then tears
 * down. The disposed flag means the outcome is settled, m_released that resources are gone;
 * coroutines check disposed after their waits.
 */
#include "features/transfer/data/webrtc_transfer/webrtc_file_engine.h"

#include "core/actions/action_state.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/data/webrtc_transfer/clock_wakeup.h"
#include "features/transfer/data/webrtc_transfer/webrtc_peer_session.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvane::transfer {

// Both counts go in as plain digits, so the second arg() cannot hit a marker brought in by the
// first. A transfer of 100000 announced bytes that reached 131072 names these two numbers in this
// order.
QString verificationFailedMessage(qint64 expectedBytes, qint64 receivedBytes)
{
    return QStringLiteral("文件校验失败（期望 %1 字节，实际 %2 字节）").arg(expectedBytes).arg(receivedBytes);
}

namespace {

using webrtc::DataChannel;
using webrtc::DataChannelState;

// Reads what() as UTF-8, which matches the errors thrown here from toStdString(). An empty text
// gets a fixed fallback, so a failed status built from it carries some message.
QString errorText(const std::exception &e)
{
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("未知错误") : text;
}

// A control message of the channel, read once where it arrives. Anything that
// is not a JSON object reads as nothing.
struct ControlMessage {
    std::optional<double> ack; // a finite number
    bool eof = false;
    bool done = false;

    // Reads each field on its own: an ack of the wrong type, such as a string, leaves ack empty
    // while eof and done still count. Text that does not parse ends in the catch and gives
    // nullopt, so a malformed message is dropped by the callers instead of failing the transfer.
    static std::optional<ControlMessage> read(const QString &text)
    {
        try {
            const JsonDocument doc = JsonDocument::parse(text.toUtf8());
            JsonObject o;
            if (doc.root().element().get(o) != simdjson::SUCCESS)
                return std::nullopt;
            ControlMessage out;
            const JsonValue ack = field(o, "ack");
            // The three numeric types are asked for one by one because the parser keeps integers
            // and doubles apart: 262144 arrives as an int64 and 262144.0 as a double, and both
            // give the same ack.
            if (!ack.isNull()) {
                const simdjson::dom::element e = ack.element();
                if (e.is_int64())
                    out.ack = double(int64_t(e));
                else if (e.is_uint64())
                    out.ack = double(uint64_t(e));
                else if (e.is_double())
                    out.ack = double(e);
                if (out.ack && !std::isfinite(*out.ack))
                    out.ack.reset();
            }
            // A flag counts when it is a JSON true; 1 or "true" reads as false.
            const auto flag = [&o](std::string_view key) {
                const JsonValue v = field(o, key);
                return !v.isNull() && v.element().is_bool() && bool(v.element());
            };
            out.eof = flag("eof");
            out.done = flag("done");
            return out;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
};

class WebRtcFileEngine;

// One side of the transfer. The engine holds the role by shared_ptr and the role points back with
// a plain pointer, so a coroutine that can outlast the engine's own reference has to hold both, as
// streamFileOf() and finalizeOf() do.
class WebRtcRole : public std::enable_shared_from_this<WebRtcRole> {
public:
    explicit WebRtcRole(WebRtcFileEngine *engine) : m_engine(engine) {}
    virtual ~WebRtcRole() = default;
    virtual QCoro::Task<> start() = 0;
    virtual QCoro::Task<> handleSignal(QString kind, boost::json::object payload) = 0;
    // Releases what the role holds; every wait of the role ends.
    void dispose()
    {
        // Set before the notify, because pause() tests this flag when it is woken; in the other
        // order it would look, find false and go on waiting.
        m_released = true;
        m_wakeup.notify();
        release();
    }
    // Does nothing by default: the sender reads the user's own file, which has to stay. The
    // receiver overrides it to remove its part file.
    virtual void cleanupPartialFile() {}

protected:
    virtual void release() = 0;
    // A pause before the release that ends early when the role is released.
    QCoro::Task<> pause(qint64 ms)
    {
        co_await m_wakeup.until(ms, [this] { return m_released; });
    }

    bool m_released = false;
    WebRtcFileEngine *m_engine;
    // One wake-up serves all waits of the role. A notify does not say what happened, so each wait
    // brings its own condition, and code that changes something a condition reads has to notify
    // afterwards.
    ClockWakeup m_wakeup;
    QObject m_context; // receiver of the channel's signals: they go with the role
};

class WebRtcFileEngine final : public WebRtcTransferEngine, public std::enable_shared_from_this<WebRtcFileEngine> {
public:
    // The parameter hides the member of the same name and has been moved from when the body runs,
    // hence this->params in the session's arguments. Both callbacks hold a plain this.
    WebRtcFileEngine(TransferEngineParams params, PeerConnectionFactory makeConnection) : params(std::move(params))
    {
        // The session's callbacks run on the loop while the engine lives: the
        // session is the engine's and is released before it.
        peer = std::make_shared<WebRtcPeerSession>(
            this->params.transferId, this->params.direction, this->params.iceServers.iceServers,
            [this](const QString &kind, const boost::json::object &payload) { sendSignal(kind, payload); },
            [this](const QString &message) { failAndDispose(message); }, std::move(makeConnection));
    }
    ~WebRtcFileEngine() override
    {
        if (!m_released)
            release();
    }

    QCoro::Task<> startAsSender() override;
    QCoro::Task<> startAsReceiver() override;
    void handleRemoteSignal(const QString &signalKind, const boost::json::object &payload) override;
    QCoro::Task<> cancel() override;
    QCoro::Task<> dispose() override;

    // For the roles.
    void sendSignal(const QString &kind, const boost::json::object &payload)
    {
        if (!disposed && params.sendSignal)
            params.sendSignal(kind, payload);
    }
    // Not guarded by disposed, unlike sendSignal(): Failed, Cancelled and the receiver's Completed
    // are reported after the flag is set, and a guard here would swallow them.
    void reportStatus(TransferStatus status, std::optional<QString> error = std::nullopt,
                      std::optional<QString> savedPath = std::nullopt)
    {
        if (params.onStatus)
            params.onStatus(status, std::move(error), std::move(savedPath));
    }
    void reportProgress(qint64 bytes)
    {
        if (params.onProgress)
            params.onProgress(bytes);
    }
    void failAndDispose(const QString &message);
    // Releases the session and the role; keeps any part file.
    void release();
    void cleanupAndDispose();
    std::shared_ptr<WebRtcFileEngine> keepAlive() { return shared_from_this(); }

    TransferEngineParams params;
    std::shared_ptr<WebRtcPeerSession> peer;
    // Settles the outcome: once true, failAndDispose() and cancel() do nothing and no signal goes
    // out. It can be true before the resources are released; the sender sets it and then keeps the
    // channel open for its closing pause.
    bool disposed = false;

private:
    static QCoro::Task<> handleSignalOf(std::shared_ptr<WebRtcFileEngine> self, QString kind,
                                        boost::json::object payload);
    QCoro::Task<> start(std::shared_ptr<WebRtcRole> role);

    // Emptied by release(), so a later dispose() finds no role and does not touch the part file
    // again.
    std::shared_ptr<WebRtcRole> m_role;
    bool m_released = false;
    QObject m_context;
};

// --- the sending role ---

class WebRtcSender final : public WebRtcRole {
public:
    using WebRtcRole::WebRtcRole;

    QCoro::Task<> start() override
    {
        WebRtcPeerSession &peer = *m_engine->peer;
        webrtc::PeerConnection *pc = peer.open();
        // The channel has to exist before the offer is created, since an offer describes what the
        // connection holds at that moment; without a channel there would be no data section to
        // negotiate.
        m_channel = pc->createDataChannel(QString::fromLatin1(fileChannelLabel));
        QObject::connect(m_channel, &DataChannel::stateChanged, &m_context,
                         [this](DataChannelState state) { onChannelState(state); });
        QObject::connect(m_channel, &DataChannel::textReceived, &m_context,
                         [this](const QString &text) { onControlMessage(text); });
        QObject::connect(m_channel, &DataChannel::bufferedAmountLow, &m_context, [this] { m_wakeup.notify(); });
        // The connection can delete the channel on its own. Clearing the pointer keeps later code
        // off a dead object, and the notify ends a wait for buffer space, because channelHasRoom()
        // answers true without a channel.
        QObject::connect(m_channel, &QObject::destroyed, &m_context, [this] {
            m_channel = nullptr;
            m_wakeup.notify();
        });
        // False means the session was disposed meanwhile, so there is nothing left to report. A
        // failed offer arrives as an exception instead and leaves through the caller of
        // startAsSender().
        if (!co_await peer.createLocalDescription(webrtc::SdpType::Offer))
            co_return;
        const std::optional<QString> sdp = co_await peer.waitSdpWithCandidates();
        if (m_engine->disposed)
            co_return;
        if (!sdp) {
            m_engine->failAndDispose(noLocalSdpMessage);
            co_return;
        }
        boost::json::object offer;
        offer["sdp"] = sdp->toStdString();
        offer["type"] = "offer";
        // Kept so that every resend carries the identical SDP; the receiver answers a repeated
        // offer with its stored answer.
        m_offer = std::move(offer);
        m_offerTimer = Clock::instance().createTimer();
        m_offerTimer->setSingleShot(true);
        // Reads m_offerSends before sendOffer() raises it: at the first resend one offer is out,
        // so the log says resend 1.
        m_offerTimer->setCallback([this] {
            AppLogger::instance().info(QStringLiteral("快传 offer 重发第 %1 次 transferId=%2")
                                           .arg(m_offerSends)
                                           .arg(m_engine->params.transferId));
            sendOffer();
        });
        sendOffer();
    }

    QCoro::Task<> handleSignal(QString kind, boost::json::object payload) override
    {
        if (kind != QStringLiteral("answer"))
            co_return;
        const RemoteSdpSignal answer = RemoteSdpSignal::read(payload);
        if (!answer.sdp || !answer.type)
            co_return;
        // Stopped before the wait below, so that no further offer goes out while the answer is
        // being applied. A second answer does no harm to the state: the session takes one remote
        // description and ignores the rest.
        if (m_offerTimer)
            m_offerTimer->stop();
        co_await m_engine->peer->applyRemoteDescription(*answer.sdp, *answer.type);
    }

    void release() override
    {
        m_offerTimer.reset();
        // Taken out of the field first, which makes a second call find nothing, and disconnected
        // before close(), so the closing does not come back through onChannelState() as an
        // unexpected end.
        if (DataChannel *channel = std::exchange(m_channel, nullptr)) {
            QObject::disconnect(channel, nullptr, &m_context, nullptr);
            channel->close();
        }
    }

private:
    void sendOffer()
    {
        if (!m_offer || m_engine->disposed)
            return;
        m_engine->sendSignal(QStringLiteral("offer"), *m_offer);
        ++m_offerSends;
        // The first offer counts too: 15 sends are one at once and 14 resends, 5 seconds apart,
        // the last about 70 seconds after the first. After that the timer is not started again,
        // and the role goes on listening for an answer.
        if (m_offerSends >= maxOfferSends)
            return;
        m_offerTimer->start(offerResendIntervalMs);
    }

    void onChannelState(DataChannelState state)
    {
        AppLogger::instance().info(QStringLiteral("数据通道状态 transferId=%1 state=%2")
                                       .arg(m_engine->params.transferId, webrtc::dataChannelStateName(state)));
        // Comes before the disposed check, so a wait in streamFile() looks at its condition again
        // on any change of state.
        m_wakeup.notify();
        if (m_engine->disposed)
            return;
        // m_streaming lets one Open start one stream; a second loop would send the file twice over
        // the same channel. The coroutine gets shared pointers to role and engine, because
        // release() drops the engine's hold on the role while the loop may still be suspended.
        if (state == DataChannelState::Open && !m_streaming) {
            m_streaming = true;
            spawnDetached(
                &m_context,
                streamFileOf(std::static_pointer_cast<WebRtcSender>(shared_from_this()), m_engine->keepAlive()),
                "stream transfer file");
        } else if (state == DataChannelState::Closed && !m_engine->peer->connectionFailed()) {
            m_engine->failAndDispose(channelClosedMessage);
        }
    }

    void onControlMessage(const QString &text)
    {
        const std::optional<ControlMessage> message = ControlMessage::read(text);
        if (!message || m_engine->disposed)
            return;
        // An ack beyond m_handedBytes is ignored, not cut down. With 524288 bytes handed over,
        // 262144 moves the offset and 600000 changes nothing. The comparison is made on doubles,
        // so a huge value never reaches the cast to qint64, where it would not fit.
        if (message->ack && *message->ack >= 0) {
            // Never beyond what was handed to the channel.
            const double whole = std::floor(*message->ack);
            if (whole <= double(m_handedBytes)) {
                const qint64 n = qint64(whole);
                // Acks that repeat or go back are passed over, so the reported progress and the
                // send window only move forward.
                if (n > m_ackedOffset) {
                    m_ackedOffset = n;
                    m_engine->reportProgress(n);
                }
            }
        }
        if (message->done)
            m_remoteDone = true;
        m_wakeup.notify();
    }

    static QCoro::Task<> streamFileOf(std::shared_ptr<WebRtcSender> self, std::shared_ptr<WebRtcFileEngine> engine)
    {
        try {
            co_await self->streamFile();
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("发送文件流失败"), errorText(e));
            // Turns whatever std::exception the stream throws into a failed transfer with its
            // text. If the engine was disposed first, this call does nothing and the earlier
            // outcome stands.
            engine->failAndDispose(errorText(e));
        }
    }

    // Answers true when the channel is gone or no longer open, so that a wait for room ends at
    // once instead of running to its time limit. True is therefore no promise that a send will
    // work; the send checks for itself. False implies a live, open channel.
    bool channelHasRoom(qint64 bytes) const
    {
        return !m_channel || m_channel->state() != DataChannelState::Open ||
               m_channel->bufferedAmount() + bytes <= m_channel->maxBufferedAmount();
    }

    QCoro::Task<> streamFile()
    {
        WebRtcFileEngine *engine = m_engine;
        const TransferEngineParams &p = engine->params;
        if (!p.localFilePath || p.localFilePath->isEmpty()) {
            engine->failAndDispose(noSourcePathMessage);
            co_return;
        }
        const QString path = *p.localFilePath;
        if (!QFileInfo::exists(path)) {
            engine->failAndDispose(sourceMissingMessage);
            co_return;
        }
        engine->reportStatus(TransferStatus::Transferring);
        const qint64 size = p.fileSize;
        // The upper bound is raised to 0 first because std::clamp needs its bounds in order. With
        // size 1000 a resume offset of 5000 becomes 1000 and -3 becomes 0. For an empty file the
        // loop below does not run and the end-of-file message follows directly.
        qint64 offset = std::clamp<qint64>(p.resumeOffset, 0, std::max<qint64>(0, size));
        // Both counters start at the resume offset; left at 0, the skipped bytes would count as
        // unacknowledged and fill the window before anything is sent.
        m_ackedOffset = offset;
        m_handedBytes = offset;
        AppLogger::instance().info(
            QStringLiteral("开始发送文件流 transferId=%1 size=%2 offset=%3").arg(p.transferId).arg(size).arg(offset));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        if (offset > 0 && !file.seek(offset))
            throw std::runtime_error(file.errorString().toStdString());
        while (!engine->disposed && offset < size) {
            // From offset 0 without acks, 128 chunks make a gap of 4194304, which still passes.
            // After the 129th it is 4227072, and the loop waits until 32768 bytes are
            // acknowledged; a first ack of 262144 covers that. The wait comes before the read, so
            // no chunk is held meanwhile.
            if (offset - m_ackedOffset > unacknowledgedWindowBytes) {
                const bool reached = co_await m_wakeup.until(acknowledgementWaitMs, [this, engine, offset] {
                    return engine->disposed || m_ackedOffset >= offset - unacknowledgedWindowBytes;
                });
                if (engine->disposed)
                    break;
                if (!reached) {
                    engine->failAndDispose(noAcknowledgementMessage);
                    co_return;
                }
                continue;
            }
            const QByteArray bytes = file.read(fileChunkBytes);
            // No bytes and no error means the file is now shorter than announced. The loop ends
            // and the end-of-file message still goes out; the receiver's size check then rejects
            // the transfer.
            if (bytes.isEmpty()) {
                if (file.error() != QFileDevice::NoError)
                    throw std::runtime_error(file.errorString().toStdString());
                break;
            }
            if (!channelHasRoom(bytes.size())) {
                const qint64 n = bytes.size();
                // Woken once half the buffer has drained (and there is room).
                const qint64 max = m_channel->maxBufferedAmount();
                // A drain to half does not always make room. With a limit of 40000 and a chunk of
                // 32768, half is 20000, but the chunk fits only from 7232 down, so the smaller
                // value is taken. m_channel cannot be null here, since channelHasRoom() has just
                // said no.
                m_channel->setBufferedAmountLowThreshold(std::max<qint64>(0, std::min(max / 2, max - n)));
                const bool room = co_await m_wakeup.until(
                    acknowledgementWaitMs, [this, engine, n] { return engine->disposed || channelHasRoom(n); });
                if (engine->disposed)
                    break;
                if (!room) {
                    engine->failAndDispose(noAcknowledgementMessage);
                    co_return;
                }
            }
            // Checked again because the channel may have vanished during the wait above. The throw
            // ends in streamFileOf(), which fails the transfer.
            if (!m_channel || !m_channel->sendBinary(bytes))
                throw std::runtime_error("数据通道发送失败");
            offset += bytes.size();
            // Raised after the send succeeded: this is the limit up to which onControlMessage()
            // believes an ack.
            m_handedBytes = offset;
        }
        file.close();
        if (engine->disposed)
            co_return;
        if (!m_channel || !m_channel->sendText(QStringLiteral("{\"eof\":true}")))
            throw std::runtime_error("数据通道发送失败");
        // The receiver hashes the whole file before it answers, hence a longer limit than for a
        // plain acknowledgement. Having sent every byte is not success; without "done" the
        // transfer fails.
        co_await m_wakeup.until(remoteDoneWaitMs, [this, engine] { return engine->disposed || m_remoteDone; });
        if (engine->disposed)
            co_return;
        if (!m_remoteDone) {
            engine->failAndDispose(noDoneMessage);
            co_return;
        }
        engine->reportProgress(size);
        engine->reportStatus(TransferStatus::Completed, std::nullopt, path);
        // Set before the pause, so that the receiver closing its side meanwhile, or a late
        // connection failure, cannot turn the completed transfer into a failed one. A dispose()
        // during the pause ends it early, and the release() after it then finds no role left.
        engine->disposed = true;
        co_await pause(senderReleasePauseMs);
        engine->release();
    }

    DataChannel *m_channel = nullptr;
    qint64 m_ackedOffset = 0;
    qint64 m_handedBytes = 0;
    bool m_remoteDone = false;
    bool m_streaming = false;
    std::optional<boost::json::object> m_offer;
    std::unique_ptr<ClockTimer> m_offerTimer;
    int m_offerSends = 0;
};

// --- the receiving role ---

class WebRtcReceiver final : public WebRtcRole {
public:
    using WebRtcRole::WebRtcRole;

    QCoro::Task<> start() override
    {
        // open() throws when WebRTC is unavailable. Calling it before the files are allocated
        // means that such a failure leaves no part file behind.
        webrtc::PeerConnection *pc = m_engine->peer->open();
        m_files = allocateReceiveFiles(m_engine->params.fileName);
        m_stream = m_files.partFile.get();
        QObject::connect(pc, &webrtc::PeerConnection::dataChannelArrived, &m_context,
                         [this](DataChannel *channel) { onChannel(channel); });
        co_return;
    }

    QCoro::Task<> handleSignal(QString kind, boost::json::object payload) override
    {
        if (kind != QStringLiteral("offer"))
            co_return;
        const RemoteSdpSignal offer = RemoteSdpSignal::read(payload);
        if (!offer.sdp || !offer.type)
            co_return;
        // The sender repeats its offer until an answer reaches it, so a repeat after this point
        // suggests the answer was lost. Sending the stored one avoids negotiating a second time on
        // the same connection.
        if (m_answer) {
            m_engine->sendSignal(QStringLiteral("answer"), *m_answer); // the sender resent its offer
            co_return;
        }
        // A repeated offer during negotiation is dropped, as the answer in the making serves it
        // too. If produceAnswer() ends without an answer, the flag is cleared and the next offer
        // tries again.
        if (m_answering)
            co_return;
        m_answering = true;
        try {
            co_await produceAnswer(*offer.sdp, *offer.type);
        } catch (...) {
            m_answering = false;
            throw;
        }
        m_answering = false;
    }

    void release() override
    {
        m_stream = nullptr;
        if (m_files.partFile)
            m_files.partFile->close();
        if (DataChannel *channel = std::exchange(m_channel, nullptr)) {
            QObject::disconnect(channel, nullptr, &m_context, nullptr);
            channel->close();
        }
    }

    // Called after release(), which has closed the file by then; some platforms refuse to remove a
    // file that is still open.
    void cleanupPartialFile() override
    {
        if (!m_files.part.isEmpty() && QFileInfo::exists(m_files.part))
            QFile::remove(m_files.part);
    }

private:
    QCoro::Task<> produceAnswer(QString sdp, QString type)
    {
        WebRtcPeerSession &peer = *m_engine->peer;
        co_await peer.applyRemoteDescription(sdp, type);
        // applyRemoteDescription() also returns quietly when the session was disposed during its
        // wait, so the state has to be looked at again before an answer is asked for.
        if (!peer.connection() || m_engine->disposed)
            co_return;
        if (!co_await peer.createLocalDescription(webrtc::SdpType::Answer))
            co_return;
        const std::optional<QString> local = co_await peer.waitSdpWithCandidates();
        if (!local || m_engine->disposed)
            co_return;
        boost::json::object answer;
        answer["sdp"] = local->toStdString();
        answer["type"] = "answer";
        // Stored before it is sent, so an offer that comes in from here on is met with the same
        // answer.
        m_answer = answer;
        m_engine->sendSignal(QStringLiteral("answer"), answer);
    }

    void onChannel(DataChannel *channel)
    {
        // The first channel is the transfer; later ones are left unconnected, so their data cannot
        // mix into the file.
        if (m_engine->disposed || m_channel)
            return;
        m_channel = channel;
        QObject::connect(channel, &DataChannel::stateChanged, &m_context,
                         [this](DataChannelState state) { onChannelState(state); });
        QObject::connect(channel, &DataChannel::binaryReceived, &m_context,
                         [this](const QByteArray &bytes) { onBinary(bytes); });
        QObject::connect(channel, &DataChannel::textReceived, &m_context,
                         [this](const QString &text) { onText(text); });
        QObject::connect(channel, &QObject::destroyed, &m_context, [this] { m_channel = nullptr; });
        // A channel can arrive already open, in which case stateChanged for Open has passed before
        // the slot was connected. m_opened keeps the status from being reported twice.
        if (channel->state() == DataChannelState::Open)
            onChannelState(DataChannelState::Open);
    }

    void onChannelState(DataChannelState state)
    {
        AppLogger::instance().info(QStringLiteral("接收数据通道状态 transferId=%1 state=%2")
                                       .arg(m_engine->params.transferId, webrtc::dataChannelStateName(state)));
        if (m_engine->disposed)
            return;
        if (state == DataChannelState::Open && !m_opened) {
            m_opened = true;
            m_engine->reportStatus(TransferStatus::Transferring);
        } else if (state == DataChannelState::Closed && !m_finalizing && !m_engine->peer->connectionFailed()) {
            m_engine->failAndDispose(channelClosedMessage);
        }
    }

    void onBinary(const QByteArray &bytes)
    {
        if (m_engine->disposed || !m_stream)
            return;
        const qint64 after = m_received + bytes.size();
        // With 100000 bytes announced, three chunks make 98304 and a fourth would make 131072: it
        // is not written, and the count is raised just so that the message names it.
        // failAndDispose() drops the engine's hold on this role, so the method returns right after
        // it.
        if (after > m_engine->params.fileSize) {
            // More than was announced: nothing more goes to the disk.
            m_received = after;
            m_engine->failAndDispose(verificationFailedMessage(m_engine->params.fileSize, m_received));
            return;
        }
        if (m_stream->write(bytes) != bytes.size()) {
            m_engine->failAndDispose(m_stream->errorString());
            return;
        }
        m_received = after;
        m_engine->reportProgress(m_received);
        // Eight chunks of 32768 reach 262144 and trigger an ack. A file of 300000 bytes gets that
        // one, and its last 37856 bytes are covered by the final "done" message.
        if (m_received - m_lastAcknowledged >= acknowledgementStepBytes) {
            // Moved on even when the flush below fails; that ack is then skipped and the next
            // attempt comes 256 KiB later, carrying the full count.
            m_lastAcknowledged = m_received;
            // Only what has reached the file is acknowledged.
            if (m_stream->flush()) {
                boost::json::object ack;
                ack["ack"] = m_received;
                sendControl(ack);
            }
        }
    }

    void onText(const QString &text)
    {
        if (m_engine->disposed)
            return;
        const std::optional<ControlMessage> message = ControlMessage::read(text);
        if (message && message->eof && !m_finalizing)
            spawnDetached(
                &m_context,
                finalizeOf(std::static_pointer_cast<WebRtcReceiver>(shared_from_this()), m_engine->keepAlive()),
                "finalize received file");
    }

    void sendControl(const boost::json::object &message)
    {
        if (m_channel && !m_engine->disposed)
            m_channel->sendText(QString::fromStdString(writeJson(message)));
    }

    static QCoro::Task<> finalizeOf(std::shared_ptr<WebRtcReceiver> self, std::shared_ptr<WebRtcFileEngine> engine)
    {
        try {
            co_await self->finalize();
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("快传文件收尾失败 transferId=%1").arg(engine->params.transferId),
                                       errorText(e));
            if (!engine->disposed)
                engine->failAndDispose(errorText(e));
        }
    }

    QCoro::Task<> finalize()
    {
        if (m_finalizing || m_engine->disposed)
            co_return;
        // Set before the first wait: it turns away a second end-of-file message and tells
        // onChannelState() that a closing channel is now expected.
        m_finalizing = true;
        WebRtcFileEngine *engine = m_engine;
        engine->reportStatus(TransferStatus::Verifying);
        // Binary messages that still arrive are ignored from here on, so the file cannot change
        // while it is hashed.
        m_stream = nullptr;
        // Moved into a local that ends with this block: the handle is flushed, closed and
        // destroyed before the file is read for its digest and put in place.
        if (std::unique_ptr<QFile> file = std::move(m_files.partFile)) {
            file->flush();
            file->close();
        }
        QString digest;
        if (QFileInfo::exists(m_files.part)) {
            try {
                digest = co_await computeFileSha256(m_files.part);
            } catch (const std::exception &) {
                digest.clear();
            }
        }
        if (engine->disposed)
            co_return; // cancelled while verifying
        const TransferEngineParams &p = engine->params;
        // A digest that could not be computed is empty, so an empty expected hash has to be
        // refused by itself; otherwise the two would compare equal and an unchecked file would
        // pass.
        if (m_received != p.fileSize || p.sha256.isEmpty() || digest != p.sha256) {
            engine->failAndDispose(verificationFailedMessage(p.fileSize, m_received));
            co_return;
        }
        const QString saved = finishReceivedFile(m_files);
        boost::json::object done;
        done["ack"] = m_received;
        done["done"] = true;
        // Has to go out while disposed is still false, since sendControl() is silent afterwards.
        // The pause gives the message time to leave before release() closes the channel.
        sendControl(done);
        co_await pause(receiverReleasePauseMs);
        if (engine->disposed)
            co_return;
        // Set before the reports, so that a callback which cancels the transfer in response finds
        // it settled. A cancel during the pause is caught by the check above, and Completed is
        // then not reported.
        engine->disposed = true;
        engine->reportProgress(m_received);
        engine->reportStatus(TransferStatus::Completed, std::nullopt, saved);
        engine->release();
    }

    DataChannel *m_channel = nullptr;
    ReceiveFiles m_files;
    QFile *m_stream = nullptr;
    qint64 m_received = 0;
    qint64 m_lastAcknowledged = 0;
    bool m_answering = false;
    bool m_finalizing = false;
    bool m_opened = false;
    std::optional<boost::json::object> m_answer;
};

// --- the engine ---

QCoro::Task<> WebRtcFileEngine::start(std::shared_ptr<WebRtcRole> role)
{
    // Held in the coroutine frame, as is the role parameter, so both outlive a release() that
    // happens while the role's start is suspended.
    const auto self = shared_from_this();
    if (disposed)
        co_return;
    reportStatus(TransferStatus::Connecting);
    // Installed before the role starts, so signals that arrive during its waits already find it. A
    // signal other than "ice" that comes earlier finds no role and is dropped.
    m_role = role;
    co_await role->start();
}

QCoro::Task<> WebRtcFileEngine::startAsSender()
{
    return start(std::make_shared<WebRtcSender>(this));
}

QCoro::Task<> WebRtcFileEngine::startAsReceiver()
{
    return start(std::make_shared<WebRtcReceiver>(this));
}

void WebRtcFileEngine::handleRemoteSignal(const QString &signalKind, const boost::json::object &payload)
{
    if (disposed)
        return;
    spawnDetached(&m_context, handleSignalOf(shared_from_this(), signalKind, payload), "handle transfer signal");
}

QCoro::Task<> WebRtcFileEngine::handleSignalOf(std::shared_ptr<WebRtcFileEngine> self, QString kind,
                                               boost::json::object payload)
{
    try {
        // Candidates bypass the role because both sides treat them alike, and the session queues
        // those that come before the remote description.
        if (kind == QStringLiteral("ice")) {
            self->peer->addRemoteCandidate(RemoteCandidateSignal::read(payload));
            co_return;
        }
        // The local copy keeps the role alive through the wait, during which release() may empty
        // m_role.
        if (std::shared_ptr<WebRtcRole> role = self->m_role)
            co_await role->handleSignal(kind, std::move(payload));
    } catch (const std::exception &e) {
        AppLogger::instance().warn(
            QStringLiteral("处理快传信令失败 kind=%1 transferId=%2").arg(kind, self->params.transferId), errorText(e));
        self->failAndDispose(negotiationFailedMessage);
    }
}

QCoro::Task<> WebRtcFileEngine::cancel()
{
    const auto self = shared_from_this();
    if (!disposed) {
        disposed = true;
        reportStatus(TransferStatus::Cancelled);
        cleanupAndDispose();
    }
    co_return;
}

QCoro::Task<> WebRtcFileEngine::dispose()
{
    // The controller's end of a transfer that did not complete: a receiving
    // engine leaves no part file behind.
    const auto self = shared_from_this();
    cleanupAndDispose();
    co_return;
}

void WebRtcFileEngine::failAndDispose(const QString &message)
{
    if (disposed)
        return;
    // The status callback may let go of the last outside reference to the engine; this one keeps
    // it alive to the end of the method. cancel() and dispose() do the same.
    const auto self = shared_from_this();
    disposed = true;
    reportStatus(TransferStatus::Failed, message);
    cleanupAndDispose();
}

void WebRtcFileEngine::cleanupAndDispose()
{
    // Copied first, because release() empties m_role. The removal comes after it, once the role
    // has closed its file.
    std::shared_ptr<WebRtcRole> role = m_role;
    release();
    if (role)
        role->cleanupPartialFile();
}

// Can run more than once: the role is taken out of its field before it is disposed, and the
// session's dispose() tolerates repeats. The role goes first, so it closes its channel while the
// connection still exists. The destructor calls this, so it must not use shared_from_this().
void WebRtcFileEngine::release()
{
    if (!m_released)
        AppLogger::instance().info(QStringLiteral("快传引擎释放 transferId=%1 direction=%2")
                                       .arg(params.transferId, transferDirectionText(params.direction)));
    m_released = true;
    disposed = true;
    if (std::shared_ptr<WebRtcRole> role = std::exchange(m_role, nullptr))
        role->dispose();
    peer->dispose();
}

} // namespace

// An empty makeConnection is not noticed here; it shows when the role opens the session at start,
// as an exception from startAsSender() or startAsReceiver().
std::shared_ptr<WebRtcTransferEngine> createWebRtcFileEngine(TransferEngineParams params,
                                                             PeerConnectionFactory makeConnection)
{
    return std::make_shared<WebRtcFileEngine>(std::move(params), std::move(makeConnection));
}

} // namespace orvane::transfer
