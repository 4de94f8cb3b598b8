// orvane-fake-service: the Orvane service for development. It serves the REST
// API and the realtime websocket on a loopback address until killed. Accounts
// and their sessions can be kept in a file (--accounts) across restarts, the
// demo password and the demo user's read marks beside it; everything else is
// in memory and the demo data is made anew at every start, under ids of that
// start's own.
#include "demo_peer_webrtc.h"
#include "demo_transfer_peer.h"
#include "features/transfer/data/local_addresses.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_realtime.h"
#include "support/fake_service/fake_reminders.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_small_features.h"
#include "support/fake_service/fake_storage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>

using orvane::test::FakeRequest;
using orvane::test::FakeService;
using orvane::test::FakeServiceOptions;

namespace {

const char *kDemoEmail = "demo@orvane.test";
const char *kDemoName = "演示账号";
// Passwords of the accounts file: PBKDF2-SHA256 with this many rounds.
constexpr int kPasswordIterations = 100000;
// How often the live poster of --chat-live writes.
constexpr qint64 kLivePostMs = 5000;
// The longest demo hall --hall-messages makes.
constexpr int kMaxHallMessages = 1000000;
// The latest --reminder-after accepts: a day.
constexpr int kMaxReminderAfterSeconds = 24 * 3600;
// How soon the console's "remind" makes its reminder due.
constexpr int kConsoleReminderSeconds = 10;

// The demo on-device bot's answer in the hall.
const QStringList kHallAnswer{QStringLiteral("你好！我是在你这台电脑上运行的"),
                              QStringLiteral("本机助手。"),
                              QStringLiteral("\n\n我的模型密钥只保存在本机钥匙串里，"),
                              QStringLiteral("回答由本机直接向模型服务请求，"),
                              QStringLiteral("再以 Bot 的身份写进大厅。"),
                              QStringLiteral("\n\n（这是开发服务的演示模型，回答总是这一段。）")};
// The standalone demo bot's answer in its private chat.
const QStringList kStandaloneAnswer{
    QStringLiteral("你好！我是**本机私聊助手**，"), QStringLiteral("只在这台电脑上和你聊天。"),
    QStringLiteral("\n\n- 对话记录只保存在本机\n"), QStringLiteral("- 模型密钥放在本机钥匙串里\n"),
    QStringLiteral("\n（这是开发服务的演示模型，回答总是这一段。）")};
// The path under the model provider that the standalone demo bot calls.
const char *kStandalonePath = "/standalone";

// An answer streamed by the loopback model provider in the Anthropic
// messages protocol, a few characters at a time.
QByteArray demoModelStream(const QStringList &pieces)
{
    const auto event = [](const boost::json::object &data) {
        return "event: " + QByteArray::fromStdString(std::string(data.at("type").as_string())) +
               "\ndata: " + QByteArray::fromStdString(boost::json::serialize(data)) + "\n\n";
    };
    QByteArray out = event({{"type", "message_start"},
                            {"message",
                             {{"id", "msg_demo"},
                              {"type", "message"},
                              {"role", "assistant"},
                              {"model", "claude-sonnet-4-5"},
                              {"usage", {{"input_tokens", 320}, {"output_tokens", 1}}}}}});
    out += event({{"type", "content_block_start"}, {"index", 0}, {"content_block", {{"type", "text"}, {"text", ""}}}});
    // Three characters a delta, as a model writes.
    for (const QString &p : pieces) {
        const QList<uint> units = p.toUcs4();
        for (qsizetype at = 0; at < units.size(); at += 3) {
            const QList<uint> part = units.mid(at, 3);
            const QString text = QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size());
            out += event({{"type", "content_block_delta"},
                          {"index", 0},
                          {"delta", {{"type", "text_delta"}, {"text", text.toStdString()}}}});
        }
    }
    out += event({{"type", "content_block_stop"}, {"index", 0}});
    out += event(
        {{"type", "message_delta"}, {"delta", {{"stop_reason", "end_turn"}}}, {"usage", {{"output_tokens", 96}}}});
    out += event({{"type", "message_stop"}});
    return out;
}

// A password for this run: 16 letters and digits from the system's random
// source (no characters that read alike).
QString generatedPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < 16; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return out;
}

// The demo password kept by an earlier run, or empty.
QString keptDemoPassword(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}

bool keepDemoPassword(const QString &path, const QString &password)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(password.toUtf8() + '\n');
    return file.commit() && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The demo notifications the demo user has read, kept beside the accounts
// file: {"userId": "…", "read": ["ntf_demo_…", …]}. Only the demo's own
// notifications are kept (their ids are the same at every start).
QStringList keptReadMarks(const QString &path, const QString &demoUserId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(file.readAll().toStdString(), ec);
    const boost::json::object *o = ec ? nullptr : v.if_object();
    if (!o || !o->contains("userId") || o->at("userId") != boost::json::value(demoUserId.toStdString()))
        return {};
    QStringList ids;
    if (const auto *read = o->if_contains("read"); read && read->is_array())
        for (const boost::json::value &id : read->as_array())
            if (id.is_string())
                ids.append(QString::fromStdString(std::string(id.as_string())));
    return ids;
}

bool keepReadMarks(const QString &path, const QString &demoUserId, const QStringList &ids)
{
    boost::json::array read;
    for (const QString &id : ids)
        read.emplace_back(id.toStdString());
    const boost::json::object o{{"userId", demoUserId.toStdString()}, {"read", std::move(read)}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QByteArray::fromStdString(boost::json::serialize(o)) + '\n');
    return file.commit();
}

// The machine's local network addresses that a receiver fetches from (a
// public address of this machine would be offered, and refused).
void out(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-fake-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The Orvane service in memory, for development: the REST API under /api/v1 and the realtime "
                       "websocket at /api/v1/realtime, on a loopback address.\n\n"
                       "It starts with one verified demo account, which owns a space with members, a bot, tasks in "
                       "every execution state, a blueprint and a schedule, about forty tasks completed over the last "
                       "three months (some between friends), "
                       "and the space's hall with a long chat "
                       "history and a direct chat, a persona card library, and two reminder lists with a dozen "
                       "reminders (one of them, "
                       "from a hall message, due two minutes after the start: --reminder-after), 130 cloud files over "
                       "two spaces and a compute credit balance of 24.5 with 45 ledger movements. Its e-mail is %1 "
                       "(--demo-email); its "
                       "password is made anew at every start (kept with --accounts) and printed once "
                       "(--demo-password sets one).\n"
                       "Codes that the real service would mail (e-mail verification, password reset) are printed "
                       "here instead.\n\n"
                       "With --accounts, the accounts (passwords hashed) and their sessions are kept in that file, "
                       "mode 0600, the demo password in demo-password and the demo notifications the demo user "
                       "has read in demo-read-notifications.json beside it, so that a restart keeps a signed-in "
                       "client signed in, the demo password unchanged and a read announcement read. Spaces keep "
                       "their ids; their tasks, chats and the rest are made anew, under ids of each start's own.\n\n"
                       "The client refuses 127.0.0.1 and localhost as its API base; build it against this service "
                       "with: cmake -DAPI_BASE=http://127.0.0.2:8787/api/v1 ...")
            .arg(QString::fromUtf8(kDemoEmail)));
    parser.addHelpOption();
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Loopback address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption lifetimeOption(QStringLiteral("token-lifetime"),
                                            QStringLiteral("Lifetime of access tokens in seconds."),
                                            QStringLiteral("seconds"), QStringLiteral("900"));
    const QCommandLineOption emailOption(QStringLiteral("demo-email"), QStringLiteral("E-mail of the demo account."),
                                         QStringLiteral("email"), QString::fromUtf8(kDemoEmail));
    const QCommandLineOption passwordOption(
        QStringLiteral("demo-password"),
        QStringLiteral("Password of the demo account (default: a new random one at every start)."),
        QStringLiteral("password"));
    const QCommandLineOption accountsOption(QStringLiteral("accounts"),
                                            QStringLiteral("File that keeps the accounts across restarts."),
                                            QStringLiteral("file"));
    const QCommandLineOption chatLiveOption(
        QStringLiteral("chat-live"),
        QStringLiteral("A second demo member posts into the demo space's hall every few seconds (and its bot "
                       "answers now and then), to watch live updates."));
    const QCommandLineOption announceOption(
        QStringLiteral("announce-after"),
        QStringLiteral("Posts an important announcement to every account this many seconds after the start."),
        QStringLiteral("seconds"));
    const QCommandLineOption localDirectOption(
        QStringLiteral("local-direct-demo"),
        QStringLiteral("Runs a model provider on localhost for the demo space's on-device bot and writes its "
                       "credential (bot token, loopback endpoint, demo key) to this file, mode 0600, for the "
                       "client's ORVANE_LOCAL_DIRECT_DEMO."),
        QStringLiteral("file"));
    const QCommandLineOption hallMessagesOption(
        QStringLiteral("hall-messages"),
        QStringLiteral("Length of the demo hall's history in messages (default %1), for trying a long hall.")
            .arg(orvane::test::kDemoHallMessages),
        QStringLiteral("count"), QString::number(orvane::test::kDemoHallMessages));
    parser.addOptions({hostOption, portOption, lifetimeOption, emailOption, passwordOption, accountsOption,
                       chatLiveOption, announceOption});
    parser.addOption(localDirectOption);
    parser.addOption(hallMessagesOption);
    const QCommandLineOption reminderAfterOption(
        QStringLiteral("reminder-after"),
        QStringLiteral("Seconds after the start at which the demo reminder made from a hall message falls due "
                       "(default %1), to watch its desktop notification and banner.")
            .arg(orvane::test::kDemoReminderAfterSeconds),
        QStringLiteral("seconds"), QString::number(orvane::test::kDemoReminderAfterSeconds));
    parser.addOption(reminderAfterOption);
    const QCommandLineOption transferHomeOption(
        QStringLiteral("transfer-home"),
        QStringLiteral("Home folder of the demo peer 林小满, who trades files with the client: what she receives "
                       "goes to its Downloads/OrvaneDirectDrop (default: demo-peer-home beside this program)."),
        QStringLiteral("folder"));
    const QCommandLineOption transferLoopbackOption(
        QStringLiteral("transfer-loopback"),
        QStringLiteral("The demo peer offers her files on 127.0.0.1 instead of the machine's local network "
                       "addresses, for a client on this machine."));
    const QCommandLineOption turnOption(
        QStringLiteral("turn"),
        QStringLiteral("A TURN relay that /transfer/ice-servers hands out (over UDP and TCP) with its user name and "
                       "password, for the WebRTC route of direct transfers. The password is never printed."),
        QStringLiteral("host:port:user:password"));
    parser.addOption(transferHomeOption);
    parser.addOption(transferLoopbackOption);
    parser.addOption(turnOption);
    parser.process(app);

    FakeServiceOptions options;
    options.host = parser.value(hostOption);
    bool okPort = false;
    const uint port = parser.value(portOption).toUInt(&okPort);
    bool okLifetime = false;
    options.accessTokenLifetimeSeconds = parser.value(lifetimeOption).toInt(&okLifetime);
    const QHostAddress address(options.host);
    if (address.isNull() || !address.isLoopback()) {
        // Plain HTTP, passwords in memory and a known demo account: never on a network interface.
        std::fprintf(stderr, "--host must be a loopback address (127.x.x.x or ::1), not %s\n",
                     qPrintable(options.host));
        return 2;
    }
    if (!okPort || port > 65535) {
        std::fprintf(stderr, "--port must be a number from 0 to 65535\n");
        return 2;
    }
    if (!okLifetime || options.accessTokenLifetimeSeconds <= 0) {
        std::fprintf(stderr, "--token-lifetime must be a positive number of seconds\n");
        return 2;
    }
    bool okHall = false;
    const int hallMessages = parser.value(hallMessagesOption).toInt(&okHall);
    if (!okHall || hallMessages < 0 || hallMessages > kMaxHallMessages) {
        std::fprintf(stderr, "--hall-messages must be a number from 0 to %d\n", kMaxHallMessages);
        return 2;
    }
    bool okReminderAfter = false;
    const int reminderAfter = parser.value(reminderAfterOption).toInt(&okReminderAfter);
    if (!okReminderAfter || reminderAfter < 0 || reminderAfter > kMaxReminderAfterSeconds) {
        std::fprintf(stderr, "--reminder-after must be a number of seconds from 0 to %d\n", kMaxReminderAfterSeconds);
        return 2;
    }
    std::optional<boost::json::object> turn;
    if (parser.isSet(turnOption)) {
        turn = orvane::test::FakeSmallFeatures::turnIceServer(parser.value(turnOption));
        if (!turn) {
            std::fprintf(stderr, "--turn must be host:port:user:password\n");
            return 2;
        }
    }
    options.port = quint16(port);
    options.startNow = false;

    FakeService service(options);
    service.accounts().setPasswordIterations(kPasswordIterations);
    if (turn)
        orvane::test::fakeSmallFeatures(service).iceServers.push_back(*turn);
    const QString accountsFile =
        parser.isSet(accountsOption) ? QFileInfo(parser.value(accountsOption)).absoluteFilePath() : QString();
    if (!accountsFile.isEmpty()) {
        QString error;
        if (!QDir().mkpath(QFileInfo(accountsFile).absolutePath()) || !service.accounts().load(accountsFile, &error)) {
            std::fprintf(stderr, "cannot read the accounts file %s: %s\n", qPrintable(accountsFile), qPrintable(error));
            return 1;
        }
    }
    const auto saveAccounts = [&service, accountsFile] {
        QString error;
        if (!accountsFile.isEmpty() && !service.accounts().save(accountsFile, &error))
            out(QStringLiteral("warning: the accounts file %1 could not be written: %2").arg(accountsFile, error));
    };
    if (!service.start())
        return 1;
    // What the demo user has read of the demo notifications (the important
    // announcement among them) stays read across restarts, beside the accounts.
    const QString readMarksFile = accountsFile.isEmpty() ? QString()
                                                         : QFileInfo(accountsFile).absolutePath() +
                                                               QStringLiteral("/demo-read-notifications.json");
    QString demoUserId;
    QStringList savedReadMarks;
    const auto saveReadMarks = [&service, &demoUserId, &savedReadMarks, readMarksFile] {
        if (readMarksFile.isEmpty() || demoUserId.isEmpty())
            return;
        QStringList ids = orvane::test::fakeNotifications(service).readIds(demoUserId);
        ids.removeIf([](const QString &id) { return !id.startsWith(QLatin1String("ntf_demo_")); });
        if (ids == savedReadMarks)
            return;
        if (keepReadMarks(readMarksFile, demoUserId, ids))
            savedReadMarks = ids;
        else
            out(QStringLiteral("warning: %1 could not be written").arg(readMarksFile));
    };
    service.setAnswerObserver([saveAccounts, saveReadMarks](const FakeRequest &request, int status) {
        // The path only: queries may carry tokens.
        out(QStringLiteral("%1 %2 %3 %4")
                .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), QString::fromLatin1(request.method),
                     request.path)
                .arg(status));
        // Registrations, verifications, password and profile changes: every
        // change of an account is on disk before the next request.
        if (request.method != "GET" && status < 400) {
            saveAccounts();
            saveReadMarks();
        }
    });
    service.accounts().setMailObserver([](const QString &email, const QString &kind, const QString &code) {
        out(QStringLiteral("mail to %1: %2 code %3").arg(email, kind, code));
    });

    const QString demoEmail = parser.value(emailOption);
    const bool givenPassword = parser.isSet(passwordOption);
    // With an accounts file the demo password is kept beside it (mode 0600), so
    // that a restart signs in with the same one; without, each run makes its own.
    const QString passwordFile =
        accountsFile.isEmpty() ? QString() : QFileInfo(accountsFile).absolutePath() + QStringLiteral("/demo-password");
    QString demoPassword;
    bool keptPassword = false;
    if (givenPassword) {
        demoPassword = parser.value(passwordOption);
    } else if (!passwordFile.isEmpty()) {
        demoPassword = keptDemoPassword(passwordFile);
        const orvane::test::FakeAccount *existing = service.accounts().findByEmail(demoEmail);
        keptPassword =
            !demoPassword.isEmpty() && existing && service.accounts().passwordMatches(*existing, demoPassword);
    }
    if (!givenPassword && !keptPassword) {
        demoPassword = generatedPassword();
        if (!passwordFile.isEmpty() && !keepDemoPassword(passwordFile, demoPassword))
            out(QStringLiteral("warning: the demo password could not be kept in %1").arg(passwordFile));
    }
    orvane::test::FakeAccount *found = keptPassword ? service.accounts().findByEmail(demoEmail) : nullptr;
    const auto &demo =
        found ? *found : service.accounts().createAccount(demoEmail, demoPassword, QString::fromUtf8(kDemoName));
    // Task ids as the real service makes them: the tickets' codes and saved
    // pictures carry them.
    service.store().uuidTaskIds = true;
    // The demo data anew, under ids of this start's own.
    const QString localDirectBotId =
        orvane::test::seedDevelopmentDemo(service, demo, orvane::test::newStartTag(), hallMessages, reminderAfter);
    demoUserId = demo.id;
    if (!readMarksFile.isEmpty()) {
        savedReadMarks = keptReadMarks(readMarksFile, demo.id);
        orvane::test::fakeNotifications(service).markRead(demo.id, savedReadMarks);
    }
    // The demo peer: online in presence, in the relay as herself, saving under a home of her own.
    std::unique_ptr<DemoTransferPeer> transferPeer;
    if (const orvane::test::FakeAccount *lin = service.accounts().findByEmail(QStringLiteral("lin@orvane.test"))) {
        const QString peerHome = QDir(parser.isSet(transferHomeOption)
                                          ? parser.value(transferHomeOption)
                                          : QCoreApplication::applicationDirPath() + QStringLiteral("/demo-peer-home"))
                                     .absolutePath();
        if (!QDir().mkpath(peerHome)) {
            std::fprintf(stderr, "cannot make the demo peer's home %s\n", qPrintable(peerHome));
            return 1;
        }
        // Nothing else of this process reads the home; the desktop's own folders are not hers.
        qputenv("HOME", QFile::encodeName(peerHome));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        orvane::test::FakeSmallFeatures::Presence online;
        online.online = true;
        orvane::test::fakeSmallFeatures(service).setPresence(lin->id, online);
        DemoTransferPeer::Options peer;
        peer.userId = lin->id;
        peer.name = lin->displayName;
        peer.demoUserId = demo.id;
        peer.demoUserName = demo.displayName;
        peer.localAddresses =
            parser.isSet(transferLoopbackOption)
                ? std::function<QStringList()>([] { return QStringList{QStringLiteral("127.0.0.1")}; })
                : orvane::transfer::systemLocalAddressProvider();
        try {
            peer.webRtc = demoPeerWebRtcBackend(service, lin->id, out);
        } catch (const std::exception &e) {
            out(QStringLiteral("demo peer: no WebRTC (%1)").arg(QString::fromUtf8(e.what())));
        }
        const QStringList addresses = peer.localAddresses();
        transferPeer = std::make_unique<DemoTransferPeer>(service.realtime(), peer, out);
        out(QStringLiteral("demo peer: %1 (%2) accepts every file sent to her, into %3/Downloads/OrvaneDirectDrop; "
                           "\"send <file>\" offers one to the demo user%4")
                .arg(lin->displayName, lin->id, peerHome,
                     addresses.isEmpty() ? QStringLiteral(" (this machine has no private local network address: her "
                                                          "offers carry no URLs)")
                                         : QStringLiteral(" over %1").arg(addresses.join(QStringLiteral(", ")))));
        if (peer.webRtc)
            out(QStringLiteral("demo peer: what the local network cannot carry goes by WebRTC, over the ICE servers "
                               "of /transfer/ice-servers"));
    }
    std::unique_ptr<orvane::test::FakeModelProvider> modelProvider;
    if (parser.isSet(localDirectOption) && !localDirectBotId.isEmpty()) {
        modelProvider = std::make_unique<orvane::test::FakeModelProvider>(QHostAddress::LocalHost, 0, 11);
        orvane::test::FakeModelResponse answer;
        answer.body = demoModelStream(kHallAnswer);
        // About three seconds for the whole answer, a few characters at a time.
        answer.chunkMin = 64;
        answer.chunkMax = 160;
        answer.chunkDelayMs = 60;
        modelProvider->setResponse("/v1/messages", answer);
        answer.body = demoModelStream(kStandaloneAnswer);
        modelProvider->setResponse(QByteArray(kStandalonePath) + "/v1/messages", answer);
        const std::string baseUrl = modelProvider->baseUrl().toString().toStdString();
        const boost::json::object credential{{"botId", localDirectBotId.toStdString()},
                                             {"botToken", "ovb_secret_" + localDirectBotId.toStdString()},
                                             {"provider", "anthropic"},
                                             {"baseUrl", baseUrl},
                                             {"apiKey", "sk-ant-demo-local-direct-key"},
                                             {"model", "claude-sonnet-4-5"},
                                             {"contextWindowOverride", 200000},
                                             // A bot that lives only on the client, with a private chat (the
                                             // client adds it to the signed-in user's on-device bots).
                                             {"standaloneBot",
                                              {{"id", "ldb_demo_private"},
                                               {"name", "本机私聊助手"},
                                               {"provider", "anthropic"},
                                               {"baseUrl", baseUrl + kStandalonePath},
                                               {"apiKey", "sk-ant-demo-local-direct-key"},
                                               {"model", "claude-sonnet-4-5"}}}};
        QSaveFile file(parser.value(localDirectOption));
        if (file.open(QIODevice::WriteOnly)) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(QByteArray::fromStdString(boost::json::serialize(credential)));
            if (file.commit())
                out(QStringLiteral(
                        "on-device bots: 本机助手 answers \"@本机助手 …\" in the demo hall, and 本机私聊助手 "
                        "chats in 我的 → 旧版端侧 Bot, through %1")
                        .arg(modelProvider->baseUrl().toString()));
        }
    }

    saveAccounts();

    out(QStringLiteral("Orvane fake service: %1").arg(service.baseUrl()));
    out(QStringLiteral("realtime: %1").arg(service.realtimeUrl()));
    // The relay by its address only: the answer itself carries the credential.
    out(turn ? QStringLiteral("ice servers: the TURN relay %1 (UDP and TCP)")
                   .arg(parser.value(turnOption).section(QLatin1Char(':'), 0, 1))
             : QStringLiteral("ice servers: none (host candidates only; --turn adds a relay)"));
    if (givenPassword)
        out(QStringLiteral("demo account: %1 (password as given by --demo-password)").arg(demoEmail));
    else if (!passwordFile.isEmpty())
        out(QStringLiteral("demo account: %1 password: %2 (kept in %3 across restarts)")
                .arg(demoEmail, demoPassword, passwordFile));
    else
        out(QStringLiteral("demo account: %1 password: %2 (new at every start)").arg(demoEmail, demoPassword));
    if (!accountsFile.isEmpty())
        out(QStringLiteral("accounts: %1 (%2 kept)").arg(accountsFile).arg(service.accounts().all().size()));
    for (orvane::test::FakeSpace *space : service.store().spacesOf(demo.id)) {
        int tasks = 0;
        for (const auto &task : service.store().tasks())
            tasks += task.orvaneId == space->id;
        out(QStringLiteral("demo space: %1 (%2), %3 members, %4 tasks, invite code %5")
                .arg(space->name, space->id)
                .arg(space->members.size())
                .arg(tasks)
                .arg(space->invites.isEmpty() ? QString() : space->invites.first().code));
        out(QStringLiteral("demo hall: %1 messages")
                .arg(orvane::test::fakeChat(service).hallOf(space->id).messages.size()));
    }
    out(QStringLiteral("demo reminders: %1 in %2 lists, one from the hall due in %3 s")
            .arg(orvane::test::fakeReminders(service).remindersOf(demo.id).size())
            .arg(orvane::test::fakeReminders(service).listsOf(demo.id).size())
            .arg(reminderAfter));
    {
        orvane::test::FakeStorage &storage = orvane::test::fakeStorage(service);
        out(QStringLiteral("demo storage: %1 cloud files, %2 MB used; compute credits %3 after %4 ledger movements")
                .arg(storage.filesOf(demo.id).size())
                .arg(storage.usedBytes(demo.id) / (1024 * 1024))
                .arg(QString::number(double(storage.balanceTenths(demo.id)) / 10, 'f', 1))
                .arg(storage.ledgerOf(demo.id).size()));
    }
    if (parser.isSet(chatLiveOption)) {
        const orvane::test::FakeAccount *poster = service.accounts().findByEmail(QStringLiteral("lin@orvane.test"));
        const QList<orvane::test::FakeSpace *> spaces = service.store().spacesOf(demo.id);
        if (poster && !spaces.isEmpty()) {
            orvane::test::fakeChat(service).startLivePoster(spaces.first()->id, poster->id, kLivePostMs);
            out(QStringLiteral("chat live: %1 posts into the hall of %2 every %3 s")
                    .arg(poster->displayName, spaces.first()->name)
                    .arg(kLivePostMs / 1000));
        }
    }
    // Console: a line "approval", "question" or "plan" on standard input makes
    // the demo space's duty bot ask the demo user (bot_interaction_created).
    QSocketNotifier console(STDIN_FILENO, QSocketNotifier::Read);
    const QString demoId = demo.id;
    QObject::connect(&console, &QSocketNotifier::activated, &console, [&service, &console, &transferPeer, demoId] {
        char line[4096];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            console.setEnabled(false); // standard input closed
            return;
        }
        const QStringList words = QString::fromLocal8Bit(line, int(n)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QList<orvane::test::FakeSpace *> spaces = service.store().spacesOf(demoId);
        for (const QString &word : words) {
            const QString w = word.trimmed();
            if (w.startsWith(QLatin1String("send "))) {
                if (transferPeer)
                    transferPeer->send(w.mid(5).trimmed());
                else
                    out(QStringLiteral("console: there is no demo peer"));
                continue;
            }
            if (w.startsWith(QLatin1String("credits "))) {
                bool ok = false;
                const double delta = w.mid(8).trimmed().toDouble(&ok);
                const qint64 tenths = ok ? qint64(std::llround(delta * 10)) : 0;
                if (tenths == 0 || std::abs(delta) > 1e6) {
                    out(QStringLiteral("console: credits <delta>, e.g. credits -3 or credits 10.5"));
                    continue;
                }
                orvane::test::FakeStorage &storage = orvane::test::fakeStorage(service);
                storage.changeCredits(demoId, tenths);
                out(QStringLiteral("console: credits %1 for the demo user, balance %2")
                        .arg(QString::number(double(tenths) / 10, 'f', 1),
                             QString::number(double(storage.balanceTenths(demoId)) / 10, 'f', 1)));
                continue;
            }
            if (w == QLatin1String("remind")) {
                orvane::test::FakeReminders &reminders = orvane::test::fakeReminders(service);
                orvane::test::FakeReminderDraft draft;
                draft.title = QStringLiteral("控制台提醒");
                draft.notes = QStringLiteral("由开发服务的控制台命令 remind 创建");
                draft.remindAt = std::chrono::floor<std::chrono::microseconds>(orvane::Clock::instance().now()) +
                                 std::chrono::seconds(kConsoleReminderSeconds);
                orvane::test::FakeReminder &made = reminders.add(demoId, std::move(draft));
                reminders.publishChanged(demoId, QStringLiteral("created"), made.id, reminders.reminderJson(made));
                out(QStringLiteral("console: reminder %1 due in %2 s for the demo user")
                        .arg(made.id)
                        .arg(kConsoleReminderSeconds));
                continue;
            }
            if (w == QLatin1String("ticket")) {
                const QString taskId = orvane::test::assignDemoTicket(service, demoId);
                out(taskId.isEmpty() ? QStringLiteral("console: there is no demo space")
                                     : QStringLiteral("console: task %1 assigned to the demo user").arg(taskId));
                continue;
            }
            const QString kind = w == QLatin1String("approval")   ? QStringLiteral("APPROVAL")
                                 : w == QLatin1String("question") ? QStringLiteral("QUESTION")
                                 : w == QLatin1String("plan")     ? QStringLiteral("PLAN_REVIEW")
                                                                  : QString();
            if (kind.isEmpty() || spaces.isEmpty()) {
                out(QStringLiteral(
                    "console: approval | question | plan | remind | ticket | credits <delta> | send <file>"));
                continue;
            }
            const QString hall = orvane::test::fakeChat(service).hallOf(spaces.first()->id).id;
            const auto &item = orvane::test::fakeBots(service).addInteraction(kind, demoId, spaces.first()->id, hall);
            out(QStringLiteral("console: %1 %2 for the demo user")
                    .arg(kind, QString::fromUtf8(item.at("id").as_string().data())));
        }
    });
    out(QStringLiteral("console: type approval, question or plan to make the duty bot ask the demo user, remind "
                       "for a reminder due in %1 s, ticket for a new task assigned to the demo user, credits <delta> "
                       "to change the demo user's compute credits (e.g. "
                       "credits -3), or send <file> to have the demo peer offer that file to the demo user")
            .arg(kConsoleReminderSeconds));
    if (parser.isSet(announceOption)) {
        const int seconds = std::max(0, parser.value(announceOption).toInt());
        QTimer::singleShot(seconds * 1000, &app, [&service] {
            orvane::test::fakeNotifications(service).announce(
                QStringLiteral("服务维护通知"),
                QStringLiteral("今晚 23:00 至 23:30 进行例行维护，期间可能短暂无法同步。"), true);
            out(QStringLiteral("announcement posted"));
        });
        out(QStringLiteral("an important announcement follows in %1 s").arg(seconds));
    }
    if (service.host() != options.host)
        out(QStringLiteral("warning: %1 could not be bound; the client refuses %2").arg(options.host, service.host()));
    return app.exec();
}
