/*
 * Pure functions that work out the chat input's behaviour from its text, selection, font and
 * conversation; nothing is kept between calls. While the user types, the query from
 * parseInlineMentionQuery can drive mentionCandidates and offersWholeSpaceMention. A toolbar label
 * goes through selectionMarkup, whose pair fits the last two arguments of wrapSelection. The rest
 * settles the send button, the blocked notice and the measured line count.
 */
#include "features/chat/application/room/composer/composer_rules.h"

#include "core/time/orvane_time.h"

#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace orvane::chat {

QString mentionAllId()
{
    return QString::fromUtf16(kMentionAllId);
}

QString mentionAllName()
{
    return QStringLiteral("全体成员");
}

namespace {
bool endsWalk(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}
// Full-width punctuation may stand right before an "@" but does not stop the backward walk, so
// "@a，b" is one query, "a，b".
bool opensMention(QChar c)
{
    return endsWalk(c) || c == QChar(0xFF0C) /* ， */ || c == QChar(0x3002) /* 。 */ || c == QChar(0x3001) /* 、 */;
}
} // namespace

std::optional<InlineMentionQuery> parseInlineMentionQuery(const QString &text, int selectionStart, int selectionEnd)
{
    if (selectionStart != selectionEnd || selectionStart < 0)
        return std::nullopt;
    const int caret = selectionEnd;
    // A caret at 0 has nothing before it, and one past the end would make text.at() read out of
    // range.
    if (caret <= 0 || caret > text.size())
        return std::nullopt;
    // The nearest "@" before the caret decides alone: in "@a@b" the second one follows a letter,
    // so the result is none and the first is not tried.
    for (int i = caret - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (endsWalk(c))
            return std::nullopt;
        if (c != QLatin1Char('@'))
            continue;
        if (i > 0 && !opensMention(text.at(i - 1)))
            return std::nullopt;
        // For "hi @bo" with the caret at 6, i is 3 and the query is the 2 units "bo"; a bare "@"
        // gives an empty query, not none.
        const QString query = text.mid(i + 1, caret - i - 1);
        if (query.size() > 32)
            return std::nullopt;
        return InlineMentionQuery{i, caret, query};
    }
    return std::nullopt;
}

QList<OrvaneMember> mentionCandidates(const QList<OrvaneMember> &members, const QString &myUserId, const QString &query)
{
    // A query of blanks trims to nothing and so filters nobody out.
    const QString needle = query.trimmed().toLower();
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : members) {
        if (m.userId == myUserId)
            continue;
        // Case-blind containment without lower-casing every name on every keystroke.
        if (!needle.isEmpty() && !m.displayName.contains(needle, Qt::CaseInsensitive))
            continue;
        out.push_back(m);
    }
    // Members alike in kind and name keep their incoming order, so equal names do not swap places
    // between keystrokes.
    std::stable_sort(out.begin(), out.end(), [](const OrvaneMember &a, const OrvaneMember &b) {
        if (a.isBot() != b.isBot())
            return a.isBot();
        return a.displayName < b.displayName; // code-unit order
    });
    return out;
}

bool offersWholeSpaceMention(OrvaneRole myRole, const QString &query)
{
    if (myRole != OrvaneRole::owner && myRole != OrvaneRole::admin)
        return false;
    // The match is on any part of the name, so "成员" is enough as well as "全体".
    return query.isEmpty() || mentionAllName().contains(query);
}

int mentionListHeight(int rows)
{
    // One row gives 46 + 12 = 58 and four give 196, so the list never goes below one row's height
    // nor above four.
    return std::clamp(rows * 46 + 12, 58, 196);
}

std::optional<ComposerEdit> wrapSelection(const QString &text, int selectionStart, int selectionEnd,
                                          const QString &prefix, const std::optional<QString> &suffix)
{
    if (selectionStart < 0 || selectionEnd < 0 || selectionStart == selectionEnd)
        return std::nullopt;
    const int start = std::min(selectionStart, selectionEnd);
    // The selection may run backwards or past the text; after this cut, one lying wholly beyond
    // the end fails the next check.
    const int end = std::min<int>(std::max(selectionStart, selectionEnd), int(text.size()));
    if (start >= end)
        return std::nullopt;
    const QString selected = text.mid(start, end - start);
    ComposerEdit edit;
    edit.replaceStart = start;
    edit.replaceEnd = end;
    // Selecting "b" in "abc" with "**" replaces [1, 2) by "**b**" and then selects [3, 4), offsets
    // that count in the edited text.
    edit.replacement = prefix + selected + suffix.value_or(prefix);
    edit.selectStart = start + int(prefix.size());
    edit.selectEnd = edit.selectStart + int(selected.size());
    return edit;
}

// An empty second value makes wrapSelection repeat the prefix; only the link closes differently.
std::optional<std::pair<QString, std::optional<QString>>> selectionMarkup(const QString &label)
{
    if (label == QStringLiteral("粗体"))
        return std::pair{QStringLiteral("**"), std::optional<QString>()};
    if (label == QStringLiteral("斜体"))
        return std::pair{QStringLiteral("_"), std::optional<QString>()};
    if (label == QStringLiteral("删除线"))
        return std::pair{QStringLiteral("~~"), std::optional<QString>()};
    if (label == QStringLiteral("代码"))
        return std::pair{QStringLiteral("`"), std::optional<QString>()};
    if (label == QStringLiteral("链接"))
        return std::pair{QStringLiteral("["), std::optional<QString>(QStringLiteral("](https://)"))};
    return std::nullopt;
}

// Each label must equal a literal in selectionMarkup, or its toolbar item yields no markup.
QStringList selectionMarkupLabels()
{
    return {QStringLiteral("粗体"), QStringLiteral("斜体"), QStringLiteral("删除线"), QStringLiteral("代码"),
            QStringLiteral("链接")};
}

bool composerSendEnabled(const QString &text, int pendingImages)
{
    return !text.trimmed().isEmpty() || pendingImages > 0;
}

bool composerShowsSend(bool micAvailable, const QString &text, int pendingImages)
{
    // Without a microphone the send button stays even when there is nothing to send.
    return !micAvailable || composerSendEnabled(text, pendingImages);
}

std::optional<ComposerBlock> composerBlockedState(const Conversation &conversation)
{
    // This comes first, so a mute time on a conversation that can still send shows no block.
    if (conversation.canSend)
        return std::nullopt;
    if (conversation.isHall()) {
        if (conversation.mutedUntil)
            return ComposerBlock{QStringLiteral("你已被禁言"), ComposerBlockTone::warning,
                                 OrvaneTime::monthDayMinute(*conversation.mutedUntil) +
                                     QStringLiteral(" 后恢复发言。")};
        return ComposerBlock{QStringLiteral("你已被禁言"), ComposerBlockTone::warning,
                             QStringLiteral("暂时不能在大厅发言。")};
    }
    return ComposerBlock{QStringLiteral("不能再发送消息"), ComposerBlockTone::danger,
                         QStringLiteral("你们已不是好友，聊天记录仍然保留。")};
}

int composerLineCount(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty())
        return 1;
    if (width <= 0)
        return int(text.count(QLatin1Char('\n'))) + 1;
    // One layout per paragraph: QTextLayout treats "\n" as a plain character.
    int lines = 0;
    qsizetype from = 0;
    QTextOption option;
    // A word longer than the line is broken inside, so it adds lines rather than overflowing as
    // one.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    while (true) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
        const QString paragraph = text.mid(from, nl < 0 ? -1 : nl - from);
        // An empty paragraph still takes a line: "a\n" counts 2.
        if (paragraph.isEmpty()) {
            ++lines;
        } else {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            while (true) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                // The width settles how much text this line takes, so it must be set before the
                // next createLine(), which starts where this one ends.
                line.setLineWidth(width);
                ++lines;
            }
            layout.endLayout();
        }
        if (nl < 0)
            break;
        from = nl + 1;
    }
    return std::max(lines, 1);
}

qreal composerMeasureWidth(qreal capsuleInnerWidth)
{
    // An inner width of 300 gives 188; at 96 or less the result is -16, which composerLineCount
    // counts without wrapping.
    return std::max<qreal>(0, capsuleInnerWidth - 96) - 16;
}

} // namespace orvane::chat
