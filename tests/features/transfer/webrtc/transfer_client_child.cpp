// A signed-in client for the network tests, run in a network namespace of its
// own: it signs in to the service at ORVANE_TRANSFER_API with
// ORVANE_TRANSFER_EMAIL / ORVANE_TRANSFER_PASSWORD, connects the realtime
// service and runs a transfer controller whose WebRTC fallback is the real
// backend over webrtcbin. Its log is client.log under $HOME, as the client's.
//
//   transfer_client_child [--lan-address <address>]...
//
// The drop URLs it offers use the addresses given (none: it offers none).
// Standard input takes "send <userId> <path>" and "quit"; every incoming
// invite is accepted. Standard output says
//   @ready <userId>
//   @session <id> <status> <channel label or -> <error, or the saved path, or ->
//   @result {"id", "status", "path", "sha256", "peakInFlight", "error"}   at each end
// where peakInFlight is the most bytes this client's data channels had
// handed on and not yet seen acknowledged ({"ack":N} from the other end).

#include "core/actions/action_state.h"
#include "core/auth/auth_api.h"
#include "core/auth/auth_test_util.h"
#include "core/auth/session_manager.h"
#include "core/auth/session_store.h"
#include "core/config/app_config.h"
#include "core/keychain/memory_secret_store.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/session_manager_realtime_session.h"
#include "core/storage/app_paths.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/data/realtime_transfer_signals.h"
#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "features/transfer/webrtc/counting_peer_connection.h"
#include "features/transfer/webrtc/file_digest.h"
#include "support/fake_channels.h"
#include "support/run_until.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace orvane;
using namespace orvane::transfer;
using namespace orvane::transfer::webrtc;

namespace {

// Holds one value for the whole process, not one per session: the factory in run() raises it by
// maximum and nothing lowers it, so a later @result carries the highest peak reached by any
// connection so far.
qint64 g_peakInFlight = 0;

// Writes one protocol line. The leading @ sets these lines apart from other text on standard
// output. The flush is needed because output to a pipe is block-buffered, and a parent waiting for
// a line such as @ready would otherwise not see it until the buffer filled.
void say(const QString &line)
{
    std::fprintf(stdout, "@%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Turns the status into its enum key through Qt's meta-object data. Tests compare the text
// literally, for example "Completed" or "Failed", so renaming an enum value changes the protocol.
QString statusName(TransferStatus status)
{
    return QString::fromLatin1(QMetaEnum::fromType<TransferStatus>().valueToKey(int(status)));
}

// These four statuses are the ones that produce an @result line. A new final status has to be
// added here, or a parent waiting for the result runs into its timeout.
bool isEnd(TransferStatus s)
{
    return s == TransferStatus::Completed || s == TransferStatus::Failed || s == TransferStatus::Cancelled ||
           s == TransferStatus::Rejected;
}

// Returns 2 when sign-in or the realtime connection fails and 0 after a normal quit. The locals
// depend on each other in order of declaration and are destroyed in reverse, so the controller
// goes before the realtime service and the channel registry.
int run(const QStringList &lanAddresses)
{
    AppLogger::bootstrap(AppPaths::logFilePath());
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    orvane::test::ScopedChannelRegistry channels;
    registerNativeHttpChannel(channels.registry);
    NativeWebSocketHost sockets(channels.registry);
    ScopedMemorySecretStore secrets;

    const AppConfig config = AppConfig::parse(qEnvironmentVariable("ORVANE_TRANSFER_API"));
    auto transport = std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>());
    auto manager = std::make_shared<SessionManager>(
        std::make_shared<SessionStore>(AppPaths::sessionFilePath(),
                                       orvane::test::fixedFingerprint(orvane::test::enforced("fp-transfer-child"))),
        std::make_shared<AuthApi>(transport));
    std::optional<AuthSession> session;
    try {
        // The login is waited for here, before the main event loop runs. A failure becomes an
        // @error line and an early exit, which a parent waiting for @ready notices as the end of
        // the process.
        session = orvane::test::runUntil(manager->login(qEnvironmentVariable("ORVANE_TRANSFER_EMAIL"),
                                                        qEnvironmentVariable("ORVANE_TRANSFER_PASSWORD")));
    } catch (const std::exception &e) {
        say(QStringLiteral("error sign-in: ") + QString::fromUtf8(e.what()));
        return 2;
    }
    auto realtime = std::make_shared<RealtimeService>(config, std::make_shared<SessionManagerRealtimeSession>(manager),
                                                      AppLogger::instance());
    realtime->start();
    if (!orvane::test::waitUntil([&] { return realtime->status().isConnected(); }, 30000)) {
        say(QStringLiteral("error the realtime service did not connect"));
        return 2;
    }

    auto api = std::make_shared<ApiClient>(manager, transport, AppLogger::instance());
    // Every connection the backend asks for is wrapped in a counter. Its peaks are merged by
    // maximum, not added: connections peaking at 1 MiB and 3 MiB leave 3 MiB.
    const PeerConnectionFactory factory = [](const QList<IceServer> &servers) -> std::unique_ptr<PeerConnection> {
        return std::make_unique<orvane::test::CountingConnection>(
            createGstPeerConnection(servers), [](qint64 peak) { g_peakInFlight = std::max(g_peakInFlight, peak); });
    };
    TransferControllerDeps deps;
    deps.signalPort = realtimeTransferSignalPort(realtime);
    deps.webRtc = webRtcTransferBackend(std::make_shared<TransferIceRepository>(api), factory);
    deps.localAddresses = [lanAddresses] { return lanAddresses; };
    TransferController controller(std::move(deps));

    // The last status reported for each session id. Updates that leave the status unchanged print
    // nothing, so Incoming, Incoming, Completed gives two @session lines; a new channel label
    // shows up only with the next change of status.
    QHash<QString, TransferStatus> seen;
    // Serves both controller signals. It looks the session up afresh by id and does nothing when
    // the session is gone or its status was already reported.
    const auto report = [&](const QString &id) {
        const std::optional<TransferSession> s = controller.find(id);
        if (!s || (seen.contains(id) && seen.value(id) == s->status))
            return;
        // Recorded before anything below acts on the status, so that a signal raised while the
        // invite is being accepted finds the status already noted and does not accept it a second
        // time.
        seen.insert(id, s->status);
        const QString detail = s->status == TransferStatus::Failed ? s->errorMessage.value_or(QString())
                                                                   : s->localFilePath.value_or(QStringLiteral("-"));
        // All four values go into one arg() call, which substitutes in a single pass: a "%1"
        // inside a file name or label stays plain text.
        say(QStringLiteral("session %1 %2 %3 %4")
                .arg(id, statusName(s->status), s->channelLabel.value_or(QStringLiteral("-")), detail));
        if (s->status == TransferStatus::Incoming)
            spawnDetached(&controller, controller.acceptIncoming(id), "child accept");
        if (isEnd(s->status)) {
            QJsonObject result{{"id", id}, {"status", statusName(s->status)}, {"peakInFlight", double(g_peakInFlight)}};
            // The digest is taken from the saved file on disk, so the parent can compare what was
            // really stored with the source. Other ends carry neither path nor digest.
            if (s->status == TransferStatus::Completed && s->localFilePath) {
                result.insert("path", *s->localFilePath);
                result.insert("sha256", orvane::test::sha256OfFile(*s->localFilePath));
            }
            if (s->errorMessage)
                result.insert("error", *s->errorMessage);
            // Compact form keeps the object on one line, which the line-by-line reader in the
            // parent depends on.
            say("result " + QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
        }
    };
    QObject::connect(&controller, &TransferController::sessionInserted, &controller, report);
    QObject::connect(&controller, &TransferController::sessionUpdated, &controller, report);

    // Bytes wait here until their newline arrives. One read may end in the middle of a command or
    // of a UTF-8 character, so only whole lines are decoded.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error ends the client, so it does not outlive a parent that
        // closes the pipe. The notifier is switched off because a descriptor at its end stays
        // readable and would fire again and again.
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        // One read can bring several commands, so the loop runs until no newline is left.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            const QStringList words = line.split(QLatin1Char(' '));
            // The path is everything after the second space and may itself hold spaces: "send u1
            // /tmp/a b.bin" splits into four words, and section(' ', 2) gives back "/tmp/a b.bin".
            // A send without a path has fewer than three words and is ignored.
            if (words.value(0) == QLatin1String("send") && words.size() >= 3)
                spawnDetached(&controller,
                              controller.sendFile(line.section(QLatin1Char(' '), 2), QStringLiteral("对方"), words[1]),
                              "child send");
            else if (words.value(0) == QLatin1String("quit"))
                QCoreApplication::quit();
        }
    });
    // Printed once the signal handlers and the input notifier are in place, so the parent may
    // answer at once with a command or have another client send an invite.
    say(QStringLiteral("ready ") + session->user.id);
    QCoreApplication::exec();
    // Sessions are reset while the realtime service still exists, because the controller's signal
    // port is built on it. The log is flushed last, so a parent that waits for the exit can read
    // client.log in full.
    controller.resetAll();
    realtime->dispose();
    AppLogger::instance().flush();
    return 0;
}

} // namespace

// Exit codes tell the stages apart: 64 for wrong arguments, 3 for missing GStreamer elements,
// otherwise what run() returns.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList addresses;
    const QStringList args = app.arguments();
    // Arguments are taken in pairs of option and value: with two addresses args has five entries,
    // and i takes the values 1 and 3.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] != u"--lan-address") {
            std::fprintf(stderr, "usage: transfer_client_child [--lan-address <address>]...\n");
            return 64;
        }
        addresses.append(args[i + 1]);
    }
    // Checked before signing in, so a machine without the needed plugins gets the missing names in
    // one line instead of a transfer that fails later.
    if (const QStringList missing = missingGstWebRtcElements(); !missing.isEmpty()) {
        say(QStringLiteral("missing ") + missing.join(u", "));
        return 3;
    }
    return run(addresses);
}
