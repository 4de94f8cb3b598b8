/*
 * Compares the configuration texts a user copies with what a real node prints for the same value,
 * and runs the connect command in a real shell. The expected side is built as a JSON value, by
 * mcpValue or inside the test, and nodeStringify turns it into text through node. The texts must
 * match character for character, so key order, indentation and escaping all count. Tests that need
 * node start with REQUIRE_NODE and are skipped without it; the address and dialog tests need no
 * other program.
 */
#include "features/bot_config/domain/connection_snippets.h"
#include "features/bots/api/bot_models.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::botconfig {
namespace {

// The size is passed along with the bytes, so the copy does not depend on a terminating zero and
// control characters arrive unchanged.
boost::json::string js(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

// What node's JSON.stringify(value, null, 2) writes for the value.
QString nodeStringify(const boost::json::value &value)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // An empty result would look like a mismatch in the comparison, which is why the tests call
    // REQUIRE_NODE before they get here.
    if (node.isEmpty())
        return {};
    QProcess p;
    // The script collects all its input before parsing. Setting the encoding keeps a multi-byte
    // character whole when it is split between two chunks.
    p.start(node,
            {QStringLiteral("-e"),
             QStringLiteral("let s='';process.stdin.setEncoding('utf8');process.stdin.on('data',d=>s+=d);"
                            "process.stdin.on('end',()=>process.stdout.write(JSON.stringify(JSON.parse(s),null,2)))")});
    p.waitForStarted();
    // The value travels over standard input, so quotes and line breaks in a token need no escaping
    // for a command line.
    p.write(QByteArray::fromStdString(boost::json::serialize(value)));
    // Node prints only when its input ends. Without this it would wait for more until the timeout
    // below.
    p.closeWriteChannel();
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test would go on.
#define REQUIRE_NODE()                                                                                                 \
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())                                              \
    GTEST_SKIP() << "node is not installed"

// Expects a root that is already normalised. The keys are inserted in the order the config must
// show, because both Boost.JSON and node keep insertion order.
boost::json::value mcpValue(const QString &root, const QString &token, bool sandbox)
{
    boost::json::object env;
    env["ORVANE_BASE_URL"] = js(root);
    env["ORVANE_BOT_TOKEN"] = js(token);
    // The variable is left out when the sandbox is off, not set to 0.
    if (sandbox)
        env["ORVANE_ENABLE_SANDBOX"] = "1";
    boost::json::object server;
    server["command"] = "npx";
    server["args"] = {"-y", "orvane-mcp"};
    server["env"] = env;
    boost::json::object servers;
    servers["orvane-bot"] = server;
    boost::json::object root_;
    root_["mcpServers"] = servers;
    return root_;
}

TEST(ConnectionSnippets, TheApiRootIsNormalised)
{
    // A root that already ends in /api/v1 does not get it twice, any number of trailing slashes is
    // removed, and a port is kept.
    const struct {
        const char *base, *root;
    } cases[] = {
        {"https://api.example.cn/api/v1", "https://api.example.cn/api/v1"},
        {"https://api.example.cn/", "https://api.example.cn/api/v1"},
        {"https://api.example.cn///", "https://api.example.cn/api/v1"},
        {"http://127.0.0.2:9000", "http://127.0.0.2:9000/api/v1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normaliseApiRoot(QString::fromUtf8(c.base)), QString::fromUtf8(c.root)) << c.base;
}

TEST(ConnectionSnippets, TheBotTokenConfigIsWhatNodeWrites)
{
    REQUIRE_NODE();
    const QString root = QStringLiteral("https://api.example.cn/api/v1");
    // The tokens cover what JSON must escape (quote, backslash, control characters) and what node
    // writes as it is: Chinese, U+2028 and a character that takes two UTF-16 units.
    for (const QString &token : {QStringLiteral("ovb_plain"), QStringLiteral("ovb_引号\"反斜杠\\换行\n制表\t\x01结束"),
                                 QStringLiteral("ovb_\u2028😀")}) {
        for (const bool sandbox : {false, true}) {
            // The base goes in with a trailing slash while the expected value uses the normalised
            // root, so the builder has to normalise by itself.
            const QString ours = botMcpServersConfig(QStringLiteral("https://api.example.cn/"), token, sandbox);
            EXPECT_EQ(ours, nodeStringify(mcpValue(root, token, sandbox))) << token.toStdString();
        }
    }
    // Chinese is written as it is, never as \u escapes.
    EXPECT_TRUE(botMcpServersConfig(root, QStringLiteral("ovb_引号"), false).contains(QStringLiteral("ovb_引号")));
}

TEST(ConnectionSnippets, ThePersonalAndBridgeConfigsAreWhatNodeWrites)
{
    REQUIRE_NODE();
    boost::json::object env;
    env["ORVANE_BASE_URL"] = "https://api.example.cn/api/v1";
    env["ORVANE_PAT"] = "pat_1";
    boost::json::object server{{"command", "npx"}, {"args", {"-y", "orvane-mcp"}}};
    server["env"] = env;
    boost::json::object pat;
    pat["mcpServers"] = boost::json::object{{"orvane", server}};
    EXPECT_EQ(personalMcpServersConfig(QStringLiteral("https://api.example.cn/api/v1"), QStringLiteral("pat_1")),
              nodeStringify(pat));

    bots::OrvaneBot bot;
    // The name becomes the label of the bridge entry; its quote and backslash check the escaping
    // there.
    bot.name = QStringLiteral("值班\"助手\\");
    bot.bridgeMode = BotBridgeMode::localBridge;
    const auto bridgeValue = [](const QString &label, const char *engine, const char *path, const char *alias) {
        boost::json::object entry;
        entry["label"] = js(label);
        entry["botToken"] = "ovb_t";
        entry["engine"] = engine;
        entry["workspacePath"] = path;
        entry["workspaceAlias"] = alias;
        boost::json::object v;
        v["orvaneBaseUrl"] = "https://h.cn/api/v1";
        v["bots"] = boost::json::array{entry};
        return boost::json::value(v);
    };
    // The bot has no engine, path or alias yet, so the config fills in defaults for the user to
    // edit; the values set below replace all three.
    EXPECT_EQ(localBridgeConfig(QStringLiteral("https://h.cn"), bot, QStringLiteral("ovb_t")),
              nodeStringify(bridgeValue(bot.name, "qxr", "/path/to/your/project", "my-project")));
    bot.localEngine = QStringLiteral("codex");
    bot.localWorkspacePath = QStringLiteral("/Users/me/项目");
    bot.localWorkspaceAlias = QStringLiteral("项目");
    EXPECT_EQ(localBridgeConfig(QStringLiteral("https://h.cn"), bot, QStringLiteral("ovb_t")),
              nodeStringify(bridgeValue(bot.name, "codex", "/Users/me/项目", "项目")));
}

TEST(ConnectionSnippets, TheLayoutMatchesNodeForEveryKindOfValue)
{
    REQUIRE_NODE();
    // Empty containers stay on one line at any depth. Of the last three characters node escapes
    // only U+001F; U+007F and the accented letter are written raw.
    const boost::json::value v = boost::json::parse(
        R"({"a":[],"b":{},"c":[1,-2.5,true,false,null,"x"],"d":{"e":[{"f":[[]]}]},"g":"\u007f\u001f\u00e9"})");
    EXPECT_EQ(prettyJson(v), nodeStringify(v));
}

TEST(ConnectionSnippets, TheDialogOffersWhatTheBotsModeNeeds)
{
    bots::OrvaneBot bot;
    bot.name = QStringLiteral("桥");
    bot.scopes = {QStringLiteral("sandbox:use")};
    bot.bridgeMode = BotBridgeMode::external;
    const QString base = QStringLiteral("https://h.cn/api/v1");
    // The sandbox variable needs both the scope on the bot and this last argument: the same bot
    // with false does not get it.
    auto c = oneTimeTokenContent(base, bot, QStringLiteral("ovb_t"), true);
    EXPECT_FALSE(c.localBridge);
    EXPECT_EQ(c.snippetButtonLabel, QStringLiteral("复制配置"));
    EXPECT_TRUE(c.snippet.contains(QStringLiteral("ORVANE_ENABLE_SANDBOX")));
    EXPECT_TRUE(c.connectCommand.isEmpty());
    EXPECT_FALSE(oneTimeTokenContent(base, bot, QStringLiteral("ovb_t"), false)
                     .snippet.contains(QStringLiteral("ORVANE_ENABLE_SANDBOX")));
    bot.bridgeMode = BotBridgeMode::localBridge;
    // Scope and argument are unchanged, so it is the bridge mode alone that removes the sandbox
    // variable and adds the connect command.
    c = oneTimeTokenContent(base, bot, QStringLiteral("ovb_t"), true);
    EXPECT_TRUE(c.localBridge);
    EXPECT_EQ(c.snippetButtonLabel, QStringLiteral("复制桥接配置"));
    EXPECT_FALSE(c.snippet.contains(QStringLiteral("ORVANE_ENABLE_SANDBOX")));
    EXPECT_EQ(c.connectCommand, QStringLiteral("ORVANE_BOT_TOKEN='ovb_t' npx -y -p orvane-bridge orvane-bridge "
                                               "connect --server https://h.cn/api/v1"));
}

// The command runs in a real shell with a stand-in npx that reports what it was given.
TEST(ConnectionSnippets, TheConnectCommandKeepsEveryTokenInsideItsValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile npx(dir.filePath(QStringLiteral("npx")));
    ASSERT_TRUE(npx.open(QIODevice::WriteOnly));
    // Prints the token, a bar and the arguments without a final line break, so the output can be
    // compared as a whole.
    npx.write("#!/bin/sh\nprintf '%s|%s' \"$ORVANE_BOT_TOKEN\" \"$*\"\n");
    // Closing writes out the buffered script, and Linux refuses to execute a file that is still
    // open for writing.
    npx.close();
    npx.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto run = [&](const QString &command) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The temporary directory comes first, so this npx is found before an installed one.
        env.insert(QStringLiteral("PATH"), dir.path() + QStringLiteral(":/usr/bin:/bin"));
        p.setProcessEnvironment(env);
        // If part of a token ran as a command, its touch would leave the file here, where the
        // check after each run looks for it.
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString tail = QStringLiteral("|-y -p orvane-bridge orvane-bridge connect --server https://h.cn/api/v1");
    // A single quote would end the quoted value, and $( ) or backticks would be expanded by the
    // shell; each must reach npx as plain text.
    for (const QString &token :
         {QStringLiteral("ovb_abc"), QStringLiteral("ovb_a'b"), QStringLiteral("ovb_'; touch injected; '"),
          QStringLiteral("ovb_$(touch injected)`x`\"")}) {
        const QString command = buildLocalBridgeConnectCommand(QStringLiteral("https://h.cn"), token);
        EXPECT_FALSE(command.contains(QLatin1Char('\n')));
        EXPECT_EQ(run(command), token + tail) << command.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected"))));
    }
    // An empty token, one without the ovb_ prefix and one with a line break are not put into the
    // command; a text asking the user to paste the token takes their place.
    for (const QString &token : {QString(), QStringLiteral("sk-other"), QStringLiteral("ovb_a\nrm -rf x")}) {
        const QString command = buildLocalBridgeConnectCommand(QStringLiteral("https://h.cn"), token);
        EXPECT_EQ(command,
                  QStringLiteral("ORVANE_BOT_TOKEN='<在此粘贴 Bot 令牌>' npx -y -p orvane-bridge orvane-bridge "
                                 "connect --server https://h.cn/api/v1"));
    }
}

} // namespace
} // namespace orvane::botconfig
