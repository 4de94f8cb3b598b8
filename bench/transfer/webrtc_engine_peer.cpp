// One end of the file channel for the WebRTC bench: the client's file engine
// over webrtcbin, with no service. Its transfer.signal frames go out as
// "signal <json>" lines and come in as JSON lines on standard input (the same
// lines as aiortc_transfer_peer.py --stdio speaks); what it receives goes to
// $HOME/Downloads/OrvaneDirectDrop.
//
//   webrtc_engine_peer [--ice <json list>] send <path>
//   webrtc_engine_peer [--ice <json list>] receive <name> <size> <sha256>
//
// "status <name>" lines follow the engine; the last line is
// "result {"bytes", "seconds", "peakInFlight", "path"}" or "result {"error"}",
// seconds counted from transferring to completed.

#include "core/actions/action_state.h"
#include "core/logging/app_logger.h"
#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "features/transfer/webrtc/counting_peer_connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSocketNotifier>
#include <QTimer>
#include <boost/json.hpp>
#include <cstdio>
#include <unistd.h>

using namespace orvane;
using namespace orvane::transfer;

namespace {

// One call writes one whole line and flushes it. Standard output to a pipe is block buffered, so
// without the flush a signal could sit here while the other end waits for it.
void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Input that is not a JSON array gives an empty bundle, the same as "[]". The urls value has to be
// an array, since a bare string reads as an empty list and the entry is still appended without
// urls. Username and credential are set only when they are strings.
IceServersBundle iceFrom(const QByteArray &json)
{
    IceServersBundle bundle;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = v.toObject();
        IceServerEntry entry;
        for (const QJsonValue &url : o.value("urls").toArray())
            entry.urls.append(url.toString());
        if (o.value("username").isString())
            entry.username = o.value("username").toString();
        if (o.value("credential").isString())
            entry.credential = o.value("credential").toString();
        bundle.iceServers.append(entry);
    }
    return bundle;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QByteArray ice = "[]";
    // value() returns an empty string past the end, so short argument lists need no bounds check.
    // With "--ice [] send a.bin", ice becomes "[]" and args becomes "send a.bin"; with "--ice"
    // alone, args ends up empty and the usage text follows.
    if (args.value(0) == u"--ice") {
        ice = args.value(1).toUtf8();
        args = args.mid(2);
    }
    const bool sending = args.value(0) == u"send" && args.size() == 2;
    if (!sending && !(args.value(0) == u"receive" && args.size() == 4)) {
        std::fprintf(stderr, "usage: webrtc_engine_peer [--ice <json>] send <path> | receive <name> <size> <sha256>\n");
        return 64;
    }
    if (const QStringList missing = webrtc::missingGstWebRtcElements(); !missing.isEmpty()) {
        say("missing " + missing.join(u", ").toUtf8());
        return 3;
    }

    // The callbacks below hold peak and clock by reference, so both are declared before the engine
    // and outlive it.
    qint64 peak = 0;
    QElapsedTimer clock;
    TransferEngineParams params;
    params.transferId = QStringLiteral("stdio");
    params.direction = sending ? TransferDirection::Send : TransferDirection::Receive;
    params.iceServers = iceFrom(ice);
    if (sending) {
        params.localFilePath = args[1];
        params.fileName = QFileInfo(args[1]).fileName();
        params.fileSize = QFileInfo(args[1]).size();
    } else {
        params.fileName = args[1];
        params.fileSize = args[2].toLongLong();
        params.sha256 = args[3];
    }
    // Copied out because params is moved into the engine, while onStatus still needs the size when
    // the transfer completes.
    const qint64 size = params.fileSize;
    params.sendSignal = [](const QString &kind, const boost::json::object &payload) {
        boost::json::object frame{{"kind", "transfer.signal"},
                                  {"transferId", "stdio"},
                                  {"targetUserId", "stdio"},
                                  {"signalKind", kind.toStdString()},
                                  {"payload", payload}};
        say("signal " + QByteArray::fromStdString(boost::json::serialize(frame)));
    };
    params.onProgress = [](qint64) {};
    params.onStatus = [&](TransferStatus status, std::optional<QString> error, std::optional<QString> savedPath) {
        say("status " + QByteArray(QMetaEnum::fromType<TransferStatus>().valueToKey(int(status))));
        // Only the first Transferring starts the clock; a repeated one must not restart it, or the
        // seconds would come out short.
        if (status == TransferStatus::Transferring && !clock.isValid())
            clock.start();
        QJsonObject result;
        if (status == TransferStatus::Completed) {
            // For 1073741824 bytes in 8 s the bench computes 1073.74 / 8, about 134.2 MB/s.
            result = QJsonObject{{"bytes", double(size)},
                                 {"seconds", double(clock.nsecsElapsed()) / 1e9},
                                 {"peakInFlight", double(peak)},
                                 {"path", savedPath.value_or(QString())}};
        } else if (status == TransferStatus::Failed || status == TransferStatus::Cancelled) {
            // This outcome also leaves through quit(), with exit code 0, so a caller has to look
            // for "error" in the result line.
            result = QJsonObject{{"error", error.value_or(QStringLiteral("cancelled"))}};
        } else {
            return;
        }
        say("result " + QJsonDocument(result).toJson(QJsonDocument::Compact));
        // The engine's release pause runs before the process goes.
        QTimer::singleShot(1000, qApp, [] { QCoreApplication::quit(); });
    };
    // The real connection is wrapped in one that reports byte counts, and peak keeps the largest:
    // reports of 65536, 262144 and 131072 leave 262144.
    const PeerConnectionFactory factory = [&peak](const QList<webrtc::IceServer> &servers) {
        return std::unique_ptr<webrtc::PeerConnection>(std::make_unique<orvane::test::CountingConnection>(
            webrtc::createGstPeerConnection(servers), [&peak](qint64 p) { peak = std::max(peak, p); }));
    };
    std::shared_ptr<WebRtcTransferEngine> engine = createWebRtcFileEngine(std::move(params), factory);

    // A read can end in the middle of a line. The unfinished tail stays here until a later read
    // brings its newline.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[65536];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At end of input the descriptor stays readable, so the notifier would fire without end if
        // left enabled. The transfer itself goes on.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        // One read may hold several lines, and each complete one is handled before returning to
        // the loop. Lines that are not JSON objects with a string signalKind are skipped; a
        // missing payload is passed on as an empty object.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            boost::system::error_code ec;
            const boost::json::value v = boost::json::parse(line.toStdString(), ec);
            const boost::json::object *frame = ec ? nullptr : v.if_object();
            if (!frame || !frame->contains("signalKind") || !frame->at("signalKind").is_string())
                continue;
            const boost::json::value *payload = frame->if_contains("payload");
            engine->handleRemoteSignal(QString::fromStdString(std::string(frame->at("signalKind").as_string())),
                                       payload && payload->is_object() ? payload->as_object() : boost::json::object());
        }
    });
    // Started once the loop runs; a start that throws ends the run.
    QTimer::singleShot(0, &app, [&] {
        // The lambda captures nothing and takes the engine by value. Parameters are copied into
        // the coroutine's frame, which keeps the engine alive across suspensions, whereas captures
        // would die with this local lambda.
        auto start = [](std::shared_ptr<WebRtcTransferEngine> e, bool send) -> QCoro::Task<> {
            try {
                if (send)
                    co_await e->startAsSender();
                else
                    co_await e->startAsReceiver();
            } catch (const std::exception &error) {
                say("result " + QJsonDocument(QJsonObject{{"error", QString::fromUtf8(error.what())}})
                                    .toJson(QJsonDocument::Compact));
                QCoreApplication::exit(2);
            }
        };
        spawnDetached(&app, start(engine, sending), "bench peer start");
    });
    QTimer::singleShot(900000, &app, [] {
        say(R"(result {"error":"gave up after 900 s"})");
        QCoreApplication::exit(2);
    });
    const int code = app.exec();
    // Released before the flush, so that whatever the engine logs while being torn down here is
    // written out too.
    engine.reset();
    AppLogger::instance().flush();
    return code;
}
