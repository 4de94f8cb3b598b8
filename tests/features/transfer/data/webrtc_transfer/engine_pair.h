#pragma once

// Two file engines joined as two clients would be: each one's signals reach
// the other's handleRemoteSignal on a later turn of the loop (a tiny relay in
// place of the service), and their connections are the two ends of one
// in-memory pair. The relay can hold or drop signals, and the test reaches
// both connections and their channels.

#include "features/transfer/data/received_files.h"
#include "features/transfer/data/webrtc/memory_peer.h"
#include "features/transfer/data/webrtc_transfer/webrtc_file_engine.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QObject>
#include <QTimer>
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::transfer::enginetest {

using webrtc::MemoryDataChannel;
using webrtc::MemoryPeerConnection;

inline QString str(const boost::json::object &o, const char *key)
{
    const auto *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())) : QString();
}

// What one engine reported, in order.
struct Reports {
    std::vector<TransferStatus> statuses;
    std::optional<QString> error;
    std::optional<QString> savedPath;
    std::vector<qint64> progress;
    std::vector<std::pair<QString, boost::json::object>> signalsOut;
    std::vector<qint64> signalTimesMs;

    bool has(TransferStatus s) const { return std::find(statuses.begin(), statuses.end(), s) != statuses.end(); }
    std::optional<TransferStatus> last() const
    {
        if (statuses.empty())
            return std::nullopt;
        return statuses.back();
    }
    bool ended() const { return last() && isTerminal(*last()); }
    int countOf(const QString &kind) const
    {
        return int(std::count_if(signalsOut.begin(), signalsOut.end(), [&](const auto &s) { return s.first == kind; }));
    }
};

struct EngineEnd {
    std::shared_ptr<WebRtcTransferEngine> engine;
    Reports reports;
    MemoryPeerConnection *connection = nullptr; // once the engine has started
    // Whether its signals reach the other side (the relay); a filter can drop some.
    std::function<bool(const QString &kind, const boost::json::object &payload)> pass;
    // Called after each reported status, inside the engine's own call.
    std::function<void(TransferStatus)> onStatus;
};

inline QByteArray patternBytes(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        out[i] = char((i * 131 + i / 7) & 0xff);
    return out;
}

inline QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class EnginePair {
public:
    explicit EnginePair(QByteArray content, const QString &dir) : content(std::move(content))
    {
        source = dir + QStringLiteral("/source.bin");
        test::writeFile(source, this->content);
        auto [a, b] = MemoryPeerConnection::createPair();
        m_senderConnection = std::move(a);
        m_receiverConnection = std::move(b);
        senderParams.transferId = QStringLiteral("t-1");
        senderParams.direction = TransferDirection::Send;
        senderParams.fileName = QStringLiteral("report.bin");
        senderParams.fileSize = this->content.size();
        senderParams.sha256 = sha256Hex(this->content);
        senderParams.localFilePath = source;
        receiverParams = senderParams;
        receiverParams.direction = TransferDirection::Receive;
        receiverParams.localFilePath.reset();
    }

    ~EnginePair()
    {
        // Every wait ends once its engine is released; then the connections go.
        for (EngineEnd *end : {&sender, &receiver}) {
            if (end->engine)
                test::runUntil(end->engine->dispose());
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        sender.engine.reset();
        receiver.engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EnginePair(const EnginePair &) = delete;
    EnginePair &operator=(const EnginePair &) = delete;

    // Builds both engines from the params (change them first).
    void build()
    {
        sender.engine = makeEngine(senderParams, sender, receiver, m_senderConnection);
        receiver.engine = makeEngine(receiverParams, receiver, sender, m_receiverConnection);
    }

    // Both start as the controllers start them: the receiver first.
    void start()
    {
        build();
        test::runUntil(receiver.engine->startAsReceiver());
        test::runUntil(sender.engine->startAsSender());
    }

    MemoryDataChannel *senderChannel() const
    {
        return sender.connection && !sender.connection->channels().isEmpty() ? sender.connection->channels().first()
                                                                             : nullptr;
    }
    MemoryDataChannel *receiverChannel() const
    {
        return receiver.connection && !receiver.connection->channels().isEmpty()
                   ? receiver.connection->channels().first()
                   : nullptr;
    }

    // Runs the loop, moving the clock by stepMs each turn, until pred holds.
    bool settle(const std::function<bool()> &pred, test::ManualClock &clock, qint64 stepMs = 10)
    {
        return test::waitUntil([&] {
            if (pred())
                return true;
            clock.advance(stepMs);
            return pred();
        });
    }

    QString saveDir() const { return resolveTransferSaveDirectory(); }
    QStringList savedFiles() const { return QDir(saveDir()).entryList(QDir::Files | QDir::Hidden); }

    QByteArray content;
    QString source;
    TransferEngineParams senderParams;
    TransferEngineParams receiverParams;
    EngineEnd sender;
    EngineEnd receiver;
    QObject context; // where relayed signals are delivered

private:
    std::shared_ptr<WebRtcTransferEngine> makeEngine(TransferEngineParams params, EngineEnd &self, EngineEnd &other,
                                                     std::unique_ptr<MemoryPeerConnection> &end)
    {
        params.sendSignal = [this, &self, &other](const QString &kind, const boost::json::object &payload) {
            self.reports.signalsOut.emplace_back(kind, payload);
            self.reports.signalTimesMs.push_back(Clock::instance().monotonicMs());
            if (self.pass && !self.pass(kind, payload))
                return;
            QTimer::singleShot(0, &context, [&other, kind, payload] {
                if (other.engine)
                    other.engine->handleRemoteSignal(kind, payload);
            });
        };
        params.onProgress = [&self](qint64 bytes) { self.reports.progress.push_back(bytes); };
        params.onStatus = [&self](TransferStatus status, std::optional<QString> error,
                                  std::optional<QString> savedPath) {
            self.reports.statuses.push_back(status);
            if (error)
                self.reports.error = error;
            if (savedPath)
                self.reports.savedPath = savedPath;
            if (self.onStatus)
                self.onStatus(status);
        };
        return createWebRtcFileEngine(
            std::move(params),
            [&self, &end](const QList<webrtc::IceServer> &) -> std::unique_ptr<webrtc::PeerConnection> {
                self.connection = end.get();
                return std::move(end);
            });
    }

    std::unique_ptr<MemoryPeerConnection> m_senderConnection;
    std::unique_ptr<MemoryPeerConnection> m_receiverConnection;
};

} // namespace orvane::transfer::enginetest
