#pragma once

// The slash commands of the bot the next hall message reaches: the built-in
// commands of a hosted-model bot, the commands of a local-bridge bot with
// its engine's own, or an external bot's own; and the matching of what is
// typed.

#include "features/bots/api/bot_models.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::bots {

struct BotSlashCommand {
    QString label;
    QString insertText; // ends with a blank when the command takes an argument
    QString description;
    bool managerOnly = false;
    bool operator==(const BotSlashCommand &) const = default;
};

struct MentionTarget {
    QString userId;
    bool isBot = false;
};

// bots: the space's live list, none while it has no value.
// defaultBotUserId: the space's default bot; none also while the space detail has no value.
QList<BotSlashCommand> resolveBotCommands(const std::optional<QList<OrvaneBot>> &bots,
                                          const QList<MentionTarget> &mentions,
                                          const std::optional<QString> &defaultBotUserId, bool canManage);

// The commands whose label starts with the typed text (leading blanks dropped),
// when it starts with "/" and holds fewer than two blanks; else none.
QList<BotSlashCommand> matchBotCommands(const QList<BotSlashCommand> &commands, const QString &input);

// The bar's list height for that many matches: clamp(n × 46 + 12, 58, 232).
double botCommandBarHeight(int matches);

} // namespace orvane::bots
