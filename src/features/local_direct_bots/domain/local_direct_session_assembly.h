#pragma once

// Shaping what a bot holds into the message list and system prompt a
// provider gets: the plain-chat history budget, the alternation rules, the
// hall system prompt that stays the same from turn to turn, and a hall
// session with its memory summary.

#include "features/local_direct_bots/api/local_direct_bot_models.h"

namespace orvane::localdirect {

inline constexpr int kMaxHistoryMessages = 30;
inline constexpr qsizetype kMaxHistoryChars = 48000;

QList<LocalDirectMessage> trimHistoryForContext(const QList<LocalDirectMessage> &messages,
                                                int maxMessages = kMaxHistoryMessages,
                                                qsizetype maxChars = kMaxHistoryChars);
// Starts with a user message; roles alternate; no message is empty.
QList<LocalDirectMessage> normalizeMessagesForLlm(const QList<LocalDirectMessage> &messages);
QString buildStableSystemPrompt(const LocalDirectBot &bot);
QList<LocalDirectMessage> assembleSessionMessages(const LocalDirectSessionRecord &session,
                                                  const LocalDirectMessage &newMessage);

} // namespace orvane::localdirect
