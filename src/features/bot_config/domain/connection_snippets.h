#pragma once

// What a user copies to connect a bot to a program outside the client: the
// MCP client configuration, the local bridge configuration and the one-line
// command that starts the bridge connector. The JSON texts are laid out as a
// browser's JSON.stringify(value, null, 2) lays them out, members in the
// order given, non-ASCII characters as they are.

#include <QString>
#include <boost/json/fwd.hpp>

namespace orvane::bots {
struct OrvaneBot;
}

namespace orvane::botconfig {

// Every bot token the service issues begins with this.
inline constexpr auto botTokenPrefix = "ovb_";
// Stands in the command for a token the client does not hold.
QString connectTokenPlaceholder();

// The API root of a configured base: unchanged when it ends in "/api/v1",
// else without its trailing slashes and with "/api/v1" appended.
QString normaliseApiRoot(const QString &base);

// JSON text in the two-space layout; strings, numbers, booleans, null,
// arrays and objects.
QString prettyJson(const boost::json::value &value);

// {"mcpServers": {"orvane-bot": {command, args, env}}} with the bot's token;
// ORVANE_ENABLE_SANDBOX "1" only when `sandbox` holds.
QString botMcpServersConfig(const QString &apiBase, const QString &token, bool sandbox);
// The personal access token variant.
QString personalMcpServersConfig(const QString &apiBase, const QString &pat);
// {"orvaneBaseUrl", "bots": [{label, botToken, engine, workspacePath, workspaceAlias}]}.
QString localBridgeConfig(const QString &apiBase, const bots::OrvaneBot &bot, const QString &token);

// ORVANE_BOT_TOKEN='<token>' npx -y -p orvane-bridge orvane-bridge connect --server <root>
// The token is quoted for a POSIX shell (a quote in it stays inside the
// value); a text that is not a bot token, or that holds a control character
// that would split the line, gives the placeholder.
QString buildLocalBridgeConnectCommand(const QString &apiBase, const QString &token);
// Whether the command above carries `token` itself rather than the placeholder.
bool isUsableBotToken(const QString &token);

// What the one-time token dialog offers for a freshly issued token.
struct OneTimeTokenContent {
    QString token;
    bool localBridge = false;
    QString connectCommand; // empty unless localBridge
    QString snippet;
    QString snippetButtonLabel;
    bool operator==(const OneTimeTokenContent &) const = default;
};
OneTimeTokenContent oneTimeTokenContent(const QString &apiBase, const bots::OrvaneBot &bot, const QString &token,
                                        bool orvaneSandboxEnabled);

} // namespace orvane::botconfig
