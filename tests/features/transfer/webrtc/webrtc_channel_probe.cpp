// One end of a webrtcbin connection for the network tests, run in a network
// namespace of its own. Signalling goes by lines: each line on standard input
// is a JSON object from the other end; each "signal <json>" line on standard
// output is for the other end, and "result <json>" ends the run. Diagnostics
// go to standard error.
//
//   webrtc_channel_probe send <bytes>   creates the "orvane-file" channel and the offer,
//                                       sends <bytes> of generated data, then {"eof":true}
//   webrtc_channel_probe receive        answers, hashes what arrives, answers the end
//                                       of file with {"done":true,...}
//   webrtc_channel_probe check          exits 3 naming the GStreamer elements missing

#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace orvane::transfer::webrtc;

namespace {

constexpr qint64 chunkSize = 32768;
constexpr qint64 highWater = 2 * 1024 * 1024;
constexpr qint64 lowWater = 512 * 1024;

void writeLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::fprintf(stderr, "probe[%d]: %s\n", int(getpid()), qPrintable(text));
    std::fflush(stderr);
}

void sendSignalLine(const QJsonObject &message)
{
    writeLine("signal " + QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// A reproducible stream of bytes (splitmix64).
class Generator {
public:
    QByteArray next(qint64 size)
    {
        QByteArray out(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; i += 8) {
            quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            z ^= z >> 31;
            std::memcpy(out.data() + i, &z, size_t(qMin<qint64>(8, size - i)));
        }
        return out;
    }

private:
    quint64 m_state = 61;
};

class Probe : public QObject {
public:
    Probe(bool sending, qint64 total) : m_sending(sending), m_total(total)
    {
        m_peer = createGstPeerConnection({});
        PeerConnection *peer = m_peer.get();
        connect(peer, &PeerConnection::localCandidate, this, [this](const IceCandidate &c) {
            QJsonObject m{{"kind", "ice"}, {"candidate", c.candidate}, {"sdpMLineIndex", c.sdpMLineIndex.value_or(-1)}};
            m.insert("sdpMid", c.sdpMid ? QJsonValue(*c.sdpMid) : QJsonValue());
            if (m_descriptionSent)
                sendSignalLine(m);
            else
                m_localCandidates.append(m);
        });
        connect(peer, &PeerConnection::localDescriptionSet, this, [this](const SessionDescription &d) {
            sendSignalLine(QJsonObject{{"kind", d.type == SdpType::Offer ? "offer" : "answer"}, {"sdp", d.sdp}});
            m_descriptionSent = true;
            for (const QJsonObject &m : std::exchange(m_localCandidates, {}))
                sendSignalLine(m);
        });
        connect(peer, &PeerConnection::remoteDescriptionSet, this, [this] {
            m_remoteSet = true;
            for (const IceCandidate &c : std::exchange(m_remoteCandidates, {}))
                m_peer->addRemoteCandidate(c);
            if (!m_sending)
                m_peer->createAnswer();
        });
        connect(peer, &PeerConnection::operationFailed, this,
                [](const QString &message) { fail("operation failed: " + message); });
        connect(peer, &PeerConnection::iceGatheringStateChanged, this,
                [](IceGatheringState s) { note("ice gathering " + iceGatheringStateName(s)); });
        connect(peer, &PeerConnection::iceConnectionStateChanged, this,
                [](IceConnectionState s) { note("ice connection " + iceConnectionStateName(s)); });
        connect(peer, &PeerConnection::connectionStateChanged, this, [](PeerConnectionState s) {
            note("connection " + peerConnectionStateName(s));
            if (s == PeerConnectionState::Failed)
                fail("the connection failed");
        });
        connect(peer, &PeerConnection::dataChannelArrived, this, [this](DataChannel *channel) {
            note("channel arrived: " + channel->label());
            if (!m_sending && !m_channel && channel->label() == u"orvane-file")
                attach(channel);
        });
        if (m_sending) {
            attach(m_peer->createDataChannel(QStringLiteral("orvane-file")));
            m_peer->createOffer();
        }
    }

    void onSignal(const QJsonObject &message)
    {
        const QString kind = message.value("kind").toString();
        if (kind == u"ice") {
            IceCandidate c{message.value("candidate").toString(), std::nullopt, std::nullopt};
            if (message.value("sdpMid").isString())
                c.sdpMid = message.value("sdpMid").toString();
            if (message.value("sdpMLineIndex").toInt(-1) >= 0)
                c.sdpMLineIndex = message.value("sdpMLineIndex").toInt();
            if (m_remoteSet)
                m_peer->addRemoteCandidate(c);
            else
                m_remoteCandidates.append(c);
        } else if ((kind == u"offer" && !m_sending) || (kind == u"answer" && m_sending)) {
            m_peer->setRemoteDescription(
                {kind == u"offer" ? SdpType::Offer : SdpType::Answer, message.value("sdp").toString()});
        }
    }

    static void fail(const QString &why)
    {
        note(why);
        writeLine("result " + QJsonDocument(QJsonObject{{"error", why}}).toJson(QJsonDocument::Compact));
        QCoreApplication::exit(2);
    }

private:
    void attach(DataChannel *channel)
    {
        if (!channel)
            return fail("no data channel");
        m_channel = channel;
        connect(channel, &DataChannel::stateChanged, this, [this](DataChannelState s) {
            note("channel " + dataChannelStateName(s));
            if (s == DataChannelState::Open && m_sending) {
                m_clock.start();
                m_channel->setBufferedAmountLowThreshold(lowWater);
                pump();
            } else if (s == DataChannelState::Closed && !m_finished) {
                fail("the channel closed early");
            }
        });
        connect(channel, &DataChannel::bufferedAmountLow, this, [this] { pump(); });
        connect(channel, &DataChannel::binaryReceived, this, [this](const QByteArray &bytes) {
            m_hash.addData(bytes);
            m_count += bytes.size();
        });
        connect(channel, &DataChannel::textReceived, this, [this](const QString &text) { onText(text); });
        // Should a low-water signal be missed, sending still goes on.
        connect(&m_pumpTimer, &QTimer::timeout, this, [this] { pump(); });
    }

    void pump()
    {
        if (!m_sending || m_eofSent || m_channel->state() != DataChannelState::Open)
            return;
        m_pumpTimer.start(20);
        while (m_count < m_total) {
            const qint64 buffered = m_channel->bufferedAmount();
            m_peakBuffered = qMax(m_peakBuffered, buffered);
            if (buffered >= highWater)
                return;
            if (m_pending.isEmpty()) {
                m_pending = m_generator.next(qMin(chunkSize, m_total - m_count));
                m_hash.addData(m_pending);
            }
            if (!m_channel->sendBinary(m_pending))
                return;
            m_count += m_pending.size();
            m_pending.clear();
        }
        m_pumpTimer.stop();
        m_eofSent = m_channel->sendText(QStringLiteral("{\"eof\":true}"));
        if (!m_eofSent)
            m_pumpTimer.start(20);
    }

    void onText(const QString &text)
    {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString digest = QString::fromLatin1(m_hash.result().toHex());
        if (!m_sending && message.value("eof").toBool()) {
            m_finished = true;
            m_channel->sendText(QString::fromUtf8(
                QJsonDocument(QJsonObject{{"done", true}, {"ack", double(m_count)}, {"sha256", digest}})
                    .toJson(QJsonDocument::Compact)));
            writeLine("result " + QJsonDocument(QJsonObject{{"bytes", double(m_count)}, {"sha256", digest}})
                                      .toJson(QJsonDocument::Compact));
            QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
        } else if (m_sending && message.value("done").toBool()) {
            m_finished = true;
            const double seconds = double(m_clock.nsecsElapsed()) / 1e9;
            writeLine("result " + QJsonDocument(QJsonObject{{"bytes", double(m_count)},
                                                            {"sha256", digest},
                                                            {"remoteSha256", message.value("sha256")},
                                                            {"seconds", seconds},
                                                            {"peakBuffered", double(m_peakBuffered)}})
                                      .toJson(QJsonDocument::Compact));
            QCoreApplication::exit(0);
        }
    }

    bool m_sending;
    qint64 m_total;
    std::unique_ptr<PeerConnection> m_peer;
    DataChannel *m_channel = nullptr;
    bool m_descriptionSent = false;
    bool m_remoteSet = false;
    QList<QJsonObject> m_localCandidates;
    QList<IceCandidate> m_remoteCandidates;
    Generator m_generator;
    QByteArray m_pending;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_count = 0;
    qint64 m_peakBuffered = 0;
    bool m_eofSent = false;
    bool m_finished = false;
    QElapsedTimer m_clock;
    QTimer m_pumpTimer;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool sending = args.value(1) == u"send";
    if (!sending && args.value(1) != u"receive" && args.value(1) != u"check") {
        std::fprintf(stderr, "usage: webrtc_channel_probe send <bytes> | receive | check\n");
        return 64;
    }
    if (const QStringList missing = missingGstWebRtcElements(); !missing.isEmpty()) {
        writeLine(missing.join(u", ").toUtf8());
        return 3;
    }
    if (args.value(1) == u"check")
        return 0;
    auto probe = std::make_unique<Probe>(sending, args.value(2).toLongLong());

    QByteArray input;
    QSocketNotifier stdinReady(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinReady, &QSocketNotifier::activated, &app, [&] {
        char buffer[65536];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            stdinReady.setEnabled(false);
            return;
        }
        input.append(buffer, n);
        qsizetype end;
        while ((end = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(end);
            input.remove(0, end + 1);
            if (!line.trimmed().isEmpty())
                probe->onSignal(QJsonDocument::fromJson(line).object());
        }
    });
    QTimer::singleShot(120000, &app, [] { Probe::fail("gave up after 120 s"); });
    const int code = app.exec();
    probe.reset();
    return code;
}
