/*
 * Runs the built fake service as a child process and checks it from outside: by its console lines,
 * HTTP answers, exit codes and the files it leaves. ServiceRun launches it, learns the base URL
 * from the console and sends requests below that URL, so start() must have succeeded before any
 * request. Console text gathers in one buffer that awaitLine() searches and the tests also read
 * directly. Tests of what survives a restart start further runs on the same accounts file. Starts
 * that must be refused use a plain QProcess, since no base URL is to be expected from them.
 */
#include "fake_service_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace orvane::test {
namespace {

// An upper limit and not a delay: the wait ends once the line is there. A pattern that does not
// match costs the full 90 seconds.
constexpr int kConsoleWaitMs = 90000;

// One run of the standalone service as a child process, read through its console.
class ServiceRun {
public:
    // A failed ASSERT leaves the test early; stopping here keeps the child from outliving it.
    ~ServiceRun() { stop(); }

    bool start(const QStringList &args)
    {
        // Port 0 lets the system pick a free port, so several runs can be up at once in one test.
        process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), QStringList{"--port", "0"} + args);
        if (!process.waitForStarted(5000))
            return false;
        // The chosen port is known from this line alone, and its arrival also tells that the
        // service is ready to be asked.
        baseUrl = awaitLine(QStringLiteral("^Orvane fake service: (http://127\\.0\\.0\\.2:\\d+/api/v1)$"));
        return !baseUrl.isEmpty();
    }
    void stop()
    {
        // The state check makes a second call harmless, as when a test stops the run and the
        // destructor follows. A child still running after five seconds is killed by QProcess's own
        // destructor.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
    // The first capture of the first console line that matches, waiting for it.
    // The service hashes the demo accounts' passwords before it prints
    // anything: about six seconds in the sanitized build on a quiet machine,
    // several times that when the whole suite runs beside it.
    QString awaitLine(const QString &pattern)
    {
        // With the multiline option ^ and $ match at each line of the gathered output, not just at
        // its two ends.
        const QRegularExpression line(pattern, QRegularExpression::MultilineOption);
        QString found;
        waitUntil(
            [&] {
                // Each read returns what is new and is appended, so a line that came in during an
                // earlier wait is still found. For the same reason a repeated line gives its first
                // occurrence.
                output += process.readAllStandardOutput();
                const auto m = line.match(QString::fromUtf8(output));
                if (m.hasMatch())
                    found = m.captured(1);
                // The wait ends on a non-empty capture, so each pattern needs a group around some
                // text, even where the test cares just that the line exists.
                return !found.isEmpty();
            },
            kConsoleWaitMs);
        // Empty when the time ran out; callers check for that.
        return found;
    }
    // POSTs JSON below the base (GETs without a body); the HTTP status and the answer's bytes.
    std::pair<int, QByteArray> post(const QString &path, const QByteArray &json, const QString &token = {})
    {
        return send("POST", path, json, token);
    }
    std::pair<int, QByteArray> get(const QString &path, const QString &token)
    {
        return send("GET", path, QByteArray(), token);
    }
    std::pair<int, QByteArray> send(const QByteArray &method, const QString &path, const QByteArray &json,
                                    const QString &token)
    {
        // Declared before the reply, so the reply is destroyed first and the manager that made it
        // is still there.
        QNetworkAccessManager nam;
        // A proxy set on the machine could otherwise take requests meant for the loopback address.
        nam.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(baseUrl + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Without a token the header is left out, which makes the request anonymous.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // Any method other than GET is sent as a POST.
        std::unique_ptr<QNetworkReply> reply(method == "GET" ? nam.get(request) : nam.post(request, json));
        waitUntil([&] { return reply->isFinished(); });
        // The status is 0 when no HTTP answer came, because the attribute is then unset; an
        // expected 200 or 401 fails on that too.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }
    // The demo account's access token.
    QString demoToken(const QString &password)
    {
        // The password goes into the JSON text unescaped, so test passwords must not contain
        // quotes or backslashes.
        const auto [status, body] = post(
            "/auth/login", QStringLiteral(R"({"email":"demo@orvane.test","password":"%1"})").arg(password).toUtf8());
        // With an empty token the caller's next requests go out anonymously and fail their own
        // status checks.
        if (status != 200)
            return QString();
        return QString::fromStdString(
            std::string(boost::json::parse(body.toStdString()).at("data").at("accessToken").as_string()));
    }
    int login(const QString &email, const QString &password)
    {
        // The two-argument arg() fills both places in one pass, so a percent sign in the email
        // cannot be taken for the second place.
        return post("/auth/login", QStringLiteral(R"({"email":"%1","password":"%2"})").arg(email, password).toUtf8())
            .first;
    }

    QProcess process;
    QByteArray output;
    QString baseUrl;
};

const QString kDemo = QStringLiteral("demo@orvane.test");
// The password is what stands between "password: " and the next space. Runs given --demo-password
// do not print it, so tests of those wait for another part of the line.
const QString kDemoPasswordLine = QStringLiteral("^demo account: demo@orvane\\.test password: (\\S+) ");

TEST(StandaloneService, PrintsItsBaseUrlAndAPasswordForThisRun)
{
    ServiceRun run;
    ASSERT_TRUE(run.start({"--token-lifetime", "120"})) << run.output.toStdString();
    const QString password = run.awaitLine(kDemoPasswordLine);
    // The length check also catches a wait that timed out, as that gives an empty string.
    ASSERT_GE(password.size(), 16) << run.output.toStdString();

    const auto [status, body] =
        run.post("/auth/login", QStringLiteral(R"({"email":"%1","password":"%2"})").arg(kDemo, password).toUtf8());
    EXPECT_EQ(status, 200);
    EXPECT_EQ(boost::json::parse(body.toStdString()).at("data").at("accessTokenExpiresIn"), 120);
    EXPECT_EQ(run.login(kDemo, QStringLiteral("orvane-demo-2024")), 401); // no fixed password any more

    // Requests are logged by path, never with their query; the password is printed once.
    EXPECT_FALSE(run.awaitLine(QStringLiteral("^\\S+ (POST /auth/login 200)$")).isEmpty());
    // The login line has been read by now, so the count covers the request log as well as the
    // start-up lines.
    EXPECT_EQ(run.output.count(password.toUtf8()), 1);

    // Each run makes its own; --demo-password still sets one.
    ServiceRun second;
    ASSERT_TRUE(second.start({}));
    EXPECT_NE(second.awaitLine(kDemoPasswordLine), password);
    ServiceRun given;
    ASSERT_TRUE(given.start({"--demo-password", "chosen-pass-1"}));
    // Waiting for the account line puts it into the output first; without it the check below could
    // pass before the line was printed.
    EXPECT_FALSE(given.awaitLine(QStringLiteral("^(demo account: .*)$")).isEmpty());
    EXPECT_EQ(given.login(kDemo, QStringLiteral("chosen-pass-1")), 200);
    EXPECT_FALSE(given.output.contains("chosen-pass-1"));

    // The demo persona cards, the first with a cover anyone may fetch.
    const auto [listed, library] = given.get("/character-cards", given.demoToken(QStringLiteral("chosen-pass-1")));
    ASSERT_EQ(listed, 200);
    const boost::json::value cards = boost::json::parse(library.toStdString()).at("data");
    EXPECT_EQ(cards.at("templates").as_array().size(), 3u);
    ASSERT_EQ(cards.at("items").as_array().size(), 2u);
    // A reference into cards, which therefore has to stay in scope until the path is built.
    const boost::json::string &cover = cards.at("items").at(0).at("coverImageId").as_string();
    // The empty token is the point here: the cover must come without a login.
    const auto [fetched, png] =
        given.get(QStringLiteral("/character-card-covers/") + QString::fromUtf8(cover.data(), qsizetype(cover.size())),
                  QString());
    EXPECT_EQ(fetched, 200);
    // A PNG file begins with these four bytes, so an error body with a wrong status would not pass
    // for an image.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
}

// Uses three runs on one accounts file. The first registers and verifies an account, the second
// must know it along with the demo password and session, and the third must see that the session's
// refresh token was used up.
TEST(StandaloneService, AccountsFileKeepsAccountsAcrossARestartWithHashedPasswords)
{
    QTemporaryDir dir;
    // The dev directory does not exist in the new temporary directory, so the service has to
    // create it.
    const QString file = dir.filePath(QStringLiteral("dev/fake-service-accounts.json"));
    const QString email = QStringLiteral("newcomer@example.cn");
    const QString password = QStringLiteral("newcomer-pass-1");
    QString firstDemoPassword;
    QString refreshToken;
    {
        // The run lives in its own block so that its process has ended before the file is examined
        // and the next run starts.
        ServiceRun run;
        ASSERT_TRUE(run.start({"--accounts", file})) << run.output.toStdString();
        firstDemoPassword = run.awaitLine(kDemoPasswordLine);
        const auto [status, body] = run.post(
            "/auth/login", QStringLiteral(R"({"email":"%1","password":"%2"})").arg(kDemo, firstDemoPassword).toUtf8());
        ASSERT_EQ(status, 200);
        refreshToken = QString::fromStdString(
            std::string(boost::json::parse(body.toStdString()).at("data").at("refreshToken").as_string()));
        EXPECT_EQ(run.post("/auth/register", QStringLiteral(R"({"email":"%1","password":"%2","displayName":"新人"})")
                                                 .arg(email, password)
                                                 .toUtf8())
                      .first,
                  201);
        // The code a real service would mail is on the console.
        const QString code =
            run.awaitLine(QStringLiteral("^mail to newcomer@example\\.cn: verification code (\\d{6})$"));
        // The pattern matches six digits or nothing, so another size means that the line did not
        // come.
        ASSERT_EQ(code.size(), 6) << run.output.toStdString();
        EXPECT_EQ(
            run.post("/auth/verify-email", QStringLiteral(R"({"email":"%1","code":"%2"})").arg(email, code).toUtf8())
                .first,
            200);
    }
    ASSERT_TRUE(QFile::exists(file));
    const QFileDevice::Permissions mode = QFile::permissions(file);
    EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Together with the check above this asks for read and write by the owner and nothing more,
    // not even execute.
    EXPECT_FALSE(mode &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                  QFileDevice::WriteOther | QFileDevice::ExeOther | QFileDevice::ExeOwner));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    EXPECT_FALSE(stored.contains(password.toUtf8()));
    EXPECT_FALSE(stored.contains(firstDemoPassword.toUtf8()));
    // Shows that a hash was stored; the two checks before it would also pass on a file without any
    // password data.
    EXPECT_TRUE(stored.contains("pbkdf2-sha256$"));

    ServiceRun again;
    ASSERT_TRUE(again.start({"--accounts", file})) << again.output.toStdString();
    EXPECT_FALSE(again.awaitLine(QStringLiteral("^accounts: .* \\((\\d+) kept\\)$")).isEmpty());
    EXPECT_EQ(again.login(email, password), 200);
    // A wrong password must still be refused, so the login above proves that the kept hash is
    // really compared.
    EXPECT_EQ(again.login(email, QStringLiteral("wrong-pass-1")), 401);
    // The demo account keeps its password (kept beside the file, owner-only)
    // and gets its demo data anew; a session of the first run is still valid.
    EXPECT_EQ(again.awaitLine(kDemoPasswordLine), firstDemoPassword);
    EXPECT_EQ(again.login(kDemo, firstDemoPassword), 200);
    EXPECT_FALSE(again.awaitLine(QStringLiteral("^demo space: (.+)$")).isEmpty());
    const QString kept = dir.filePath(QStringLiteral("dev/demo-password"));
    // Qt reports the current user's rights beside the owner's. Both pairs are masked out, and
    // whatever remains would be a right for someone else or an execute bit.
    EXPECT_EQ(QFile::permissions(kept) &
                  ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    const auto [status, body] =
        again.post("/auth/refresh", QStringLiteral(R"({"refreshToken":"%1"})").arg(refreshToken).toUtf8());
    EXPECT_EQ(status, 200) << body.toStdString();
    // Rotated: the old token does not come back a second time.
    ServiceRun third;
    // The second run is still up, so the rotation must already be in the file and cannot wait for
    // that process to end.
    ASSERT_TRUE(third.start({"--accounts", file})) << third.output.toStdString();
    EXPECT_EQ(third.post("/auth/refresh", QStringLiteral(R"({"refreshToken":"%1"})").arg(refreshToken).toUtf8()).first,
              401);
}

TEST(StandaloneService, TheDemoUsersReadAnnouncementStaysReadAcrossARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dev/fake-service-accounts.json"));
    // Uses EXPECT because gtest's ASSERT needs a function that returns void.
    const auto pending = [](ServiceRun &run, const QString &token) {
        const auto [status, body] = run.get("/notifications/announcements/pending", token);
        EXPECT_EQ(status, 200);
        QStringList ids;
        // Kept in a variable because the loop walks an array inside it, which a temporary would
        // not keep alive.
        const boost::json::value answer = boost::json::parse(body.toStdString());
        for (const auto &item : answer.at("data").at("items").as_array())
            ids << QString::fromStdString(std::string(item.at("id").as_string()));
        return ids;
    };
    const auto unread = [](ServiceRun &run, const QString &token) {
        const auto [status, body] = run.get("/notifications/unread-count", token);
        return int(boost::json::parse(body.toStdString()).at("data").at("count").as_int64());
    };
    QString announcement;
    int unreadBefore = 0;
    {
        ServiceRun run;
        // A chosen password lets each run log in without reading it from the console.
        ASSERT_TRUE(run.start({"--accounts", file, "--demo-password", "orvane-demo-2024"})) << run.output.toStdString();
        const QString token = run.demoToken(QStringLiteral("orvane-demo-2024"));
        const QStringList ids = pending(run, token);
        ASSERT_EQ(ids.size(), 1);
        announcement = ids.first();
        // Taken before the announcement is marked, so the later run must show exactly one fewer.
        unreadBefore = unread(run, token);
        EXPECT_EQ(run.post("/notifications/" + announcement + "/read", {}, token).first, 204);
    }
    const QString marks = dir.filePath(QStringLiteral("dev/demo-read-notifications.json"));
    ASSERT_TRUE(QFile::exists(marks));
    EXPECT_EQ(QFile::permissions(marks) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // The demo is made anew, its announcement read as it was left; the rest
    // of its notifications as they were.
    ServiceRun again;
    ASSERT_TRUE(again.start({"--accounts", file, "--demo-password", "orvane-demo-2024"})) << again.output.toStdString();
    const QString token = again.demoToken(QStringLiteral("orvane-demo-2024"));
    EXPECT_TRUE(pending(again, token).isEmpty());
    // One less than before and no other difference: the remaining demo notifications are made
    // again with their unread state.
    EXPECT_EQ(unread(again, token), unreadBefore - 1);

    // Without the accounts file nothing is kept.
    ServiceRun bare;
    ASSERT_TRUE(bare.start({"--demo-password", "orvane-demo-2024"})) << bare.output.toStdString();
    // The announcement is unread again and has the same id as in the first run, so ids do not vary
    // between runs and a kept mark can find its announcement.
    EXPECT_EQ(pending(bare, bare.demoToken(QStringLiteral("orvane-demo-2024"))), QStringList{announcement});
}

TEST(StandaloneService, TheDemoReminderFallsDueAfterItsDelayAndTheConsoleMakesAnother)
{
    ServiceRun run;
    ASSERT_TRUE(run.start({"--reminder-after", "2", "--demo-password", "chosen-pass-1"})) << run.output.toStdString();
    const QString token = run.demoToken(QStringLiteral("chosen-pass-1"));
    // The value under "data" is returned as a copy, so it outlives the parsed answer it came from.
    const auto dataOf = [&](const QString &path) {
        const auto [status, body] = run.get(path, token);
        EXPECT_EQ(status, 200) << body.toStdString();
        return boost::json::parse(body.toStdString()).at("data");
    };
    const boost::json::value summary = dataOf(QStringLiteral("/reminders/summary?timezone=Asia/Shanghai"));
    ASSERT_EQ(summary.at("lists").as_array().size(), 5u);
    EXPECT_EQ(summary.at("lists").at(0).at("name"), "提醒");
    EXPECT_EQ(summary.at("allPendingCount"), 14);
    EXPECT_EQ(summary.at("completedCount"), 2);
    EXPECT_EQ(summary.at("flaggedCount"), 3);
    // What is overdue depends on the time of the request, so this is a lower bound, unlike the
    // exact counts above.
    EXPECT_GE(summary.at("overdueCount").as_int64(), 1);

    // The one from the hall fires two seconds after the start, and keeps its message's snapshot.
    std::optional<boost::json::value> fired;
    // Each round asks the service again until the reminder made from a chat message has a firing
    // time. The 30 seconds leave room for a slow machine beyond the two-second delay.
    EXPECT_TRUE(waitUntil(
        [&] {
            const boost::json::value scheduled = dataOf(QStringLiteral("/reminders?view=scheduled&limit=64"));
            for (const auto &item : scheduled.at("items").as_array())
                if (item.at("sourceType") == "CHAT_MESSAGE" && !item.at("lastFiredAt").is_null())
                    fired = item;
            return fired.has_value();
        },
        30000));
    // Stops the test before the empty optional would be read below.
    ASSERT_TRUE(fired);
    // It has fired and does not repeat, so no next time is left.
    EXPECT_EQ(fired->at("nextFireAt"), nullptr);
    EXPECT_FALSE(fired->at("sourceSnapshot").at("preview").as_string().empty());

    // The service reads commands from its standard input line by line, so the newline is needed to
    // send one.
    run.process.write("remind\n");
    const QString id = run.awaitLine(QStringLiteral("^console: reminder (\\S+) due in 10 s for the demo user$"));
    ASSERT_FALSE(id.isEmpty()) << run.output.toStdString();
    bool listed = false;
    // This has to be asked before the ten seconds are over: the loop wants a nextFireAt, and a
    // fired reminder has none, as seen above.
    const boost::json::value today = dataOf(QStringLiteral("/reminders?view=today"));
    for (const auto &item : today.at("items").as_array())
        listed = listed || (item.at("id") == boost::json::value(id.toStdString()) && !item.at("nextFireAt").is_null());
    EXPECT_TRUE(listed);
    EXPECT_TRUE(run.output.contains("remind for a reminder due in 10 s")) << "the console line names it";
}

// The demo user's finished tasks page past one answer in the space and come
// between friends too, under ids in the service's UUID form, confirmed with
// stickers and by the duty bot; the console's "ticket" assigns a new task.
TEST(StandaloneService, TheDemoReceiptsPageAndTheConsoleAssignsATicket)
{
    ServiceRun run;
    ASSERT_TRUE(run.start({"--demo-password", "chosen-pass-1", "--hall-messages", "10"})) << run.output.toStdString();
    const QString token = run.demoToken(QStringLiteral("chosen-pass-1"));
    const auto dataOf = [&](const QString &path) {
        const auto [status, body] = run.get(path, token);
        EXPECT_EQ(status, 200) << path.toStdString() << ": " << body.toStdString();
        // Gives JSON null when the status is wrong, so that an error body is not searched for
        // "data".
        return status == 200 ? boost::json::parse(body.toStdString()).at("data") : boost::json::value();
    };
    const auto text = [](const boost::json::value &v) { return QString::fromStdString(std::string(v.as_string())); };
    const QString spaceId = text(dataOf(QStringLiteral("/orvanes")).at(0).at("id"));
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

    QStringList ids;
    QSet<QString> months;
    // Follows nextCursor, adding to ids and months, and returns how many pages it read. The page
    // limit ends the walk even if the cursors never do.
    const auto collect = [&](const QString &path, int pages) {
        QString cursor;
        for (int page = 0; page < pages; ++page) {
            const boost::json::value answer = dataOf(path + (cursor.isEmpty() ? QString() : "&cursor=" + cursor));
            for (const auto &item : answer.at("items").as_array()) {
                ids << text(item.at("id"));
                // The first seven characters are the year and month: 2024-05-17T08:00:00Z gives
                // 2024-05.
                months << text(item.at("completedAt")).left(7);
            }
            if (answer.at("nextCursor").is_null())
                return page + 1;
            cursor = text(answer.at("nextCursor"));
        }
        return pages;
    };
    // With a limit of 5, a result of 2 means the second page had no next cursor, so the end was
    // reached and not the limit.
    EXPECT_EQ(collect(QStringLiteral("/orvanes/%1/tasks?view=all&scope=receipts").arg(spaceId), 5), 2)
        << "more than one page of 30";
    // Marks where the space's receipts end in ids; what the next call adds comes from between
    // friends.
    const qsizetype inSpace = ids.size();
    EXPECT_GT(inSpace, 30);
    collect(QStringLiteral("/tasks/my?kind=direct&scope=receipts"), 5);
    EXPECT_GE(ids.size() - inSpace, 5) << "some between friends";
    // Stricter than the two bounds above, which together would allow 36.
    EXPECT_GE(ids.size(), 38);
    EXPECT_GE(months.size(), 3) << "over three months";
    // A set drops duplicates, so equal sizes mean no task came twice, neither across pages nor in
    // both lists.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    for (const QString &id : ids)
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();

    // A receipt's signers: members with their profile stickers, and the bot.
    bool sticker = false, bot = false;
    // The flags gather over the first six receipts together; a single one need not have both a
    // sticker and the bot.
    for (const QString &id : ids.mid(0, 6)) {
        const boost::json::value task = dataOf(QStringLiteral("/tasks/") + id);
        for (const auto &item : task.at("items").as_array())
            for (const auto &c : item.at("activeConfirmations").as_array()) {
                sticker = sticker || c.at("sticker").is_object();
                bot = bot || c.at("accountType") == "BOT";
            }
    }
    EXPECT_TRUE(sticker);
    EXPECT_TRUE(bot);

    run.process.write("ticket\n");
    const QString assigned = run.awaitLine(QStringLiteral("^console: task (\\S+) assigned to the demo user$"));
    ASSERT_FALSE(assigned.isEmpty()) << run.output.toStdString();
    EXPECT_TRUE(uuid.match(assigned).hasMatch());
    const boost::json::value task = dataOf(QStringLiteral("/tasks/") + assigned);
    // An open task has no completion time, which tells it from the receipts above.
    EXPECT_TRUE(task.at("completedAt").is_null());
    const boost::json::value notices = dataOf(QStringLiteral("/notifications?limit=5"));
    // The new assignment is expected first, so the list must run from the newest down.
    EXPECT_EQ(notices.at("items").at(0).at("type"), "TASK_ASSIGNEE_ADDED");
    EXPECT_TRUE(run.output.contains("ticket for a new task assigned to the demo user")) << "the console line names it";
}

// The demo user's storage and credits, and the console's "credits" moving the
// balance by a movement of the ledger.
TEST(StandaloneService, TheConsoleChangesTheDemoUsersCredits)
{
    ServiceRun run;
    ASSERT_TRUE(run.start({"--demo-password", "chosen-pass-1"})) << run.output.toStdString();
    const QString token = run.demoToken(QStringLiteral("chosen-pass-1"));
    const auto dataOf = [&](const QString &path) {
        const auto [status, body] = run.get(path, token);
        EXPECT_EQ(status, 200) << body.toStdString();
        return boost::json::parse(body.toStdString()).at("data");
    };
    EXPECT_EQ(dataOf(QStringLiteral("/users/me/storage/files")).at("total"), 130);
    EXPECT_EQ(dataOf(QStringLiteral("/users/me/storage")).at("breakdown").at("orvanes").as_array().size(), 2u);
    // The start of the sum: 24.5 with a change of -3 must give 21.5 on the console, in the ledger
    // and in the balance.
    EXPECT_EQ(dataOf(QStringLiteral("/users/me/entitlement")).at("computeCredits").at("balanceCredits"), 24.5);

    run.process.write("credits -3\n");
    EXPECT_FALSE(
        run.awaitLine(QStringLiteral("^console: credits (-3\\.0) for the demo user, balance 21\\.5$")).isEmpty())
        << run.output.toStdString();
    const boost::json::value ledger = dataOf(QStringLiteral("/users/me/entitlement/ledger?limit=20&offset=0"));
    // The total counts the whole ledger, not the page of 20 asked for.
    EXPECT_EQ(ledger.at("total"), 46);
    // Written as -3.0 because Boost.JSON does not treat an integer and a double as equal. These
    // amounts are exact in binary, so comparing them directly works.
    EXPECT_EQ(ledger.at("items").at(0).at("deltaCredits"), -3.0);
    EXPECT_EQ(ledger.at("items").at(0).at("balanceAfterCredits"), 21.5);
    EXPECT_EQ(dataOf(QStringLiteral("/users/me/entitlement")).at("computeCredits").at("balanceCredits"), 21.5);
    EXPECT_TRUE(run.output.contains("credits <delta> to change the demo user's compute credits"))
        << "the console line names it";
}

TEST(StandaloneService, HandsOutTheIceServersOfItsTurnOptionWithoutPrintingThePassword)
{
    // Asks without a token first, since the answer can hold relay credentials and must need a
    // login.
    const auto iceServers = [](ServiceRun &run) {
        const QString token = run.demoToken(QStringLiteral("chosen-pass-1"));
        EXPECT_EQ(run.get(QStringLiteral("/transfer/ice-servers"), QString()).first, 401);
        const auto [status, body] = run.get(QStringLiteral("/transfer/ice-servers"), token);
        EXPECT_EQ(status, 200);
        return boost::json::parse(body.toStdString()).at("data");
    };
    ServiceRun plain;
    ASSERT_TRUE(plain.start({"--demo-password", "chosen-pass-1"})) << plain.output.toStdString();
    // Values are compared and not text, so spacing and the order of keys do not matter.
    EXPECT_EQ(iceServers(plain), boost::json::parse(R"({"iceServers":[],"ttlSeconds":600})"));

    ServiceRun relay;
    ASSERT_TRUE(relay.start({"--demo-password", "chosen-pass-1", "--turn", "10.77.0.1:3478:relay-user:pa:ss-9"}))
        << relay.output.toStdString();
    EXPECT_EQ(iceServers(relay), boost::json::parse(R"({"iceServers":[{
        "urls":["turn:10.77.0.1:3478?transport=udp","turn:10.77.0.1:3478?transport=tcp"],
        "username":"relay-user","credential":"pa:ss-9"}],"ttlSeconds":600})"));
    EXPECT_FALSE(relay.awaitLine(QStringLiteral("^ice servers: the TURN relay (10\\.77\\.0\\.1:3478) ")).isEmpty())
        << relay.output.toStdString();
    // Waits until the request is logged, so that this line too is in the output searched for the
    // password.
    EXPECT_FALSE(relay.awaitLine(QStringLiteral("^\\S+ (GET /transfer/ice-servers 200)$")).isEmpty());
    relay.stop();
    // Adds what the process still wrote up to its end, so the search covers the whole console.
    relay.output += relay.process.readAll();
    EXPECT_FALSE(relay.output.contains("pa:ss-9")) << relay.output.toStdString();

    // In turn: no password, a port that is not a number, port zero, and an empty host.
    for (const char *bad : {"10.77.0.1:3478:relay-user", "10.77.0.1:port:u:p", "10.77.0.1:0:u:p", ":3478:u:p"}) {
        QProcess process;
        process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--port", "0", "--turn", bad});
        ASSERT_TRUE(process.waitForFinished(10000));
        // Exit code 2 stands for a refused option; an accounts file that cannot be used ends with
        // 1.
        EXPECT_EQ(process.exitCode(), 2) << bad;
        EXPECT_TRUE(process.readAllStandardError().contains("--turn must be host:port:user:password")) << bad;
    }
}

TEST(StandaloneService, RefusesAddressesOutsideLoopback)
{
    QProcess process;
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--host", "0.0.0.0"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("loopback"));
}

TEST(StandaloneService, UnreadableAccountsFileStopsTheStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("accounts.json"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not json");
    // Closing writes out QFile's buffer; otherwise the child could find an empty file.
    f.close();
    QProcess process;
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--port", "0", "--accounts", file});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("accounts file"));
    // The file is left as it was, for the developer to look at.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not json"));
}

} // namespace
} // namespace orvane::test
