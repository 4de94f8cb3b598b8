#pragma once

// The composer's rules, free of any view: the inline "@" query, the order and
// height of mention candidates, the selection markup of the toolbar, the
// send/mic choice, the blocked-state texts and the input's line count.

#include "features/chat/api/conversation_models.h"
#include "features/orvanes/api/orvane_models.h"

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

namespace orvane::chat {

// The user id that stands for the whole space among mention targets.
inline constexpr char16_t kMentionAllId[] = u"__all__";
QString mentionAllId();
QString mentionAllName(); // "全体成员"

// An "@" being typed: offsets in UTF-16 code units.
struct InlineMentionQuery {
    int start = 0; // the "@"
    int caret = 0;
    QString query; // the text between them
    friend bool operator==(const InlineMentionQuery &, const InlineMentionQuery &) = default;
};

// The query for the input's text and selection, or none.
std::optional<InlineMentionQuery> parseInlineMentionQuery(const QString &text, int selectionStart, int selectionEnd);

// The members to suggest for a query: everyone but me, whose lower-cased
// display name contains the trimmed, lower-cased query; bots first, then by
// display name in code-unit order.
QList<OrvaneMember> mentionCandidates(const QList<OrvaneMember> &members, const QString &myUserId,
                                      const QString &query);
// Whether the whole-space row is offered: owners and admins, for an empty
// query or one that "全体成员" contains.
bool offersWholeSpaceMention(OrvaneRole myRole, const QString &query);
// The inline mention list's height cap for a number of rows.
int mentionListHeight(int rows);

// A toolbar edit of the input: replace [replaceStart, replaceEnd) by
// `replacement`, then select [selectStart, selectEnd).
struct ComposerEdit {
    int replaceStart = 0;
    int replaceEnd = 0;
    QString replacement;
    int selectStart = 0;
    int selectEnd = 0;
    friend bool operator==(const ComposerEdit &, const ComposerEdit &) = default;
};

// Wraps the selection in prefix + text + suffix (the prefix again without a
// suffix); none for a collapsed or negative selection.
std::optional<ComposerEdit> wrapSelection(const QString &text, int selectionStart, int selectionEnd,
                                          const QString &prefix, const std::optional<QString> &suffix = std::nullopt);
// The markup of a toolbar item ("粗体", "斜体", "删除线", "代码", "链接"): prefix
// and suffix; none for any other label.
std::optional<std::pair<QString, std::optional<QString>>> selectionMarkup(const QString &label);
// The five toolbar labels in order.
QStringList selectionMarkupLabels();

// The input row ends with the send button (else the mic button).
bool composerShowsSend(bool micAvailable, const QString &text, int pendingImages);
bool composerSendEnabled(const QString &text, int pendingImages);

// The alert shown instead of the composer when the user may not write.
enum class ComposerBlockTone { warning, danger };
struct ComposerBlock {
    QString title;
    ComposerBlockTone tone = ComposerBlockTone::warning;
    QString body;
    friend bool operator==(const ComposerBlock &, const ComposerBlock &) = default;
};
std::optional<ComposerBlock> composerBlockedState(const Conversation &conversation);

// The number of lines the input shows for the text at a width (1 for empty
// text; the "\n" pieces for a width of 0 or less).
int composerLineCount(const QString &text, const QFont &font, qreal width);
// The measured width for the capsule's inner width.
qreal composerMeasureWidth(qreal capsuleInnerWidth);

// The input's limits.
inline constexpr int kComposerMaxLength = 2000;
inline constexpr int kComposerMaxImages = 9;
inline constexpr int kComposerMaxFiles = 5;

} // namespace orvane::chat
