/*
 * Builds the texts a user copies to connect a bot or a personal client: JSON configurations and a
 * shell command. Values are turned into UTF-8, placed in boost::json objects and printed by a
 * small indenting writer, since the library's own serializer gives one compact line.
 * oneTimeTokenContent chooses between the bridge and MCP forms from the bot's mode. The output
 * contains the token in plain text.
 */
#include "features/bot_config/domain/connection_snippets.h"

#include "features/bots/api/bot_models.h"

#include <boost/json.hpp>
#include <charconv>

namespace orvane::botconfig {

namespace {

boost::json::string str(const QString &text)
{
    // The byte array must outlive the copy made from its pointer, hence the named local. The
    // explicit length keeps a NUL inside the text from cutting it short.
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(utf8.constData(), std::size_t(utf8.size()));
}

void appendQuoted(std::string &out, boost::json::string_view s)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : s) {
        // Where char is signed, bytes of a multi-byte UTF-8 character are negative and would pass
        // the control check below. Compared as unsigned they are copied unchanged, so Chinese text
        // stays readable.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out.push_back(hex[u >> 4]);
                out.push_back(hex[u & 0xf]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

void write(std::string &out, const boost::json::value &v, int depth)
{
    // The caller has already written the indentation and key in front of this value, so only the
    // lines inside it and its closing bracket are indented here. At depth 1 members get four
    // spaces and the bracket two.
    const std::string inner(std::size_t(depth + 1) * 2, ' ');
    const std::string outer(std::size_t(depth) * 2, ' ');
    switch (v.kind()) {
    case boost::json::kind::object: {
        const auto &o = v.get_object();
        if (o.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (const auto &kv : o) {
            // The separator goes before each member except the first, which avoids a trailing
            // comma that JSON does not allow.
            if (!first)
                out += ",\n";
            first = false;
            out += inner;
            appendQuoted(out, kv.key());
            out += ": ";
            write(out, kv.value(), depth + 1);
        }
        out += "\n" + outer + "}";
        return;
    }
    case boost::json::kind::array: {
        const auto &a = v.get_array();
        if (a.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        bool first = true;
        for (const auto &e : a) {
            if (!first)
                out += ",\n";
            first = false;
            out += inner;
            write(out, e, depth + 1);
        }
        out += "\n" + outer + "]";
        return;
    }
    case boost::json::kind::string:
        appendQuoted(out, v.get_string());
        return;
    case boost::json::kind::double_: {
        // The shortest text that reads back as the same number.
        char buffer[32];
        // to_chars adds no terminating NUL, so the returned end pointer sets the length. The
        // shortest form of a double needs at most 24 characters, which fits the buffer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.get_double()).ptr;
        out.append(buffer, end);
        return;
    }
    default:
        // Null, booleans and integers have no inner layout, so the library's compact text serves.
        out += boost::json::serialize(v);
    }
}

QString orDefault(const std::optional<QString> &value, const char *fallback)
{
    // A present but empty string is treated like an absent one, so the sample value appears in
    // both cases.
    return value && !value->isEmpty() ? *value : QString::fromUtf8(fallback);
}

boost::json::object mcpServers(const char *key, boost::json::object env)
{
    // boost::json objects keep insertion order, so the order of these assignments is the order the
    // user sees. The nesting is mcpServers, then the given key, then command, args and env.
    boost::json::object server;
    server["command"] = "npx";
    server["args"] = boost::json::array{"-y", "orvane-mcp"};
    server["env"] = std::move(env);
    boost::json::object servers;
    servers[key] = std::move(server);
    boost::json::object root;
    root["mcpServers"] = std::move(servers);
    return root;
}

QString shellSingleQuoted(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        // Nothing can be escaped inside POSIX single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: a'b becomes 'a'\''b'.
        if (c == QLatin1Char('\''))
            out += QStringLiteral("'\\''");
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

} // namespace

QString connectTokenPlaceholder()
{
    return QStringLiteral("<在此粘贴 Bot 令牌>");
}

QString normaliseApiRoot(const QString &base)
{
    // Returning early makes a second call harmless. Otherwise trailing slashes are dropped first,
    // so host and host// both give host/api/v1.
    if (base.endsWith(QLatin1String("/api/v1")))
        return base;
    QString root = base;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/api/v1");
}

QString prettyJson(const boost::json::value &value)
{
    std::string out;
    write(out, value, 0);
    return QString::fromStdString(out);
}

QString botMcpServersConfig(const QString &apiBase, const QString &token, bool sandbox)
{
    boost::json::object env;
    env["ORVANE_BASE_URL"] = str(normaliseApiRoot(apiBase));
    env["ORVANE_BOT_TOKEN"] = str(token);
    // When the sandbox is off the variable is left out altogether, not set to 0.
    if (sandbox)
        env["ORVANE_ENABLE_SANDBOX"] = "1";
    return prettyJson(mcpServers("orvane-bot", std::move(env)));
}

QString personalMcpServersConfig(const QString &apiBase, const QString &pat)
{
    boost::json::object env;
    // Unlike the bot configurations, this one writes the base exactly as given, without adding
    // /api/v1.
    env["ORVANE_BASE_URL"] = str(apiBase);
    env["ORVANE_PAT"] = str(pat);
    return prettyJson(mcpServers("orvane", std::move(env)));
}

QString localBridgeConfig(const QString &apiBase, const bots::OrvaneBot &bot, const QString &token)
{
    boost::json::object entry;
    entry["label"] = str(bot.name);
    entry["botToken"] = str(token);
    entry["engine"] = str(orDefault(bot.localEngine, "qxr"));
    entry["workspacePath"] = str(orDefault(bot.localWorkspacePath, "/path/to/your/project"));
    entry["workspaceAlias"] = str(orDefault(bot.localWorkspaceAlias, "my-project"));
    boost::json::object root;
    root["orvaneBaseUrl"] = str(normaliseApiRoot(apiBase));
    root["bots"] = boost::json::array{std::move(entry)};
    return prettyJson(root);
}

bool isUsableBotToken(const QString &token)
{
    if (!token.startsWith(QLatin1String(botTokenPrefix)))
        return false;
    for (const QChar c : token) {
        // Line breaks and tabs are control characters, but U+2028 and U+2029 belong to separator
        // categories and must be named. A line break would survive quoting and spread the command
        // over several lines.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

QString buildLocalBridgeConnectCommand(const QString &apiBase, const QString &token)
{
    // A token that fails the check never reaches the command; the placeholder takes its place. It
    // is quoted too, because the shell would read its angle brackets and space as syntax.
    const QString value = isUsableBotToken(token) ? shellSingleQuoted(token)
                                                  : QLatin1Char('\'') + connectTokenPlaceholder() + QLatin1Char('\'');
    return QStringLiteral("ORVANE_BOT_TOKEN=") + value +
           QStringLiteral(" npx -y -p orvane-bridge orvane-bridge connect --server ") + normaliseApiRoot(apiBase);
}

OneTimeTokenContent oneTimeTokenContent(const QString &apiBase, const bots::OrvaneBot &bot, const QString &token,
                                        bool orvaneSandboxEnabled)
{
    OneTimeTokenContent c;
    c.token = token;
    c.localBridge = bot.bridgeMode == BotBridgeMode::localBridge;
    if (c.localBridge) {
        c.connectCommand = buildLocalBridgeConnectCommand(apiBase, token);
        c.snippet = localBridgeConfig(apiBase, bot, token);
        c.snippetButtonLabel = QStringLiteral("复制桥接配置");
    } else {
        // The sandbox variable needs both the caller's switch and the bot's own scope; either one
        // alone leaves it out.
        c.snippet = botMcpServersConfig(apiBase, token, orvaneSandboxEnabled && bot.hasSandboxScope());
        c.snippetButtonLabel = QStringLiteral("复制配置");
    }
    return c;
}

} // namespace orvane::botconfig
