/*
 * Chooses the text a search hit shows, cuts it around the first match and builds its markup.
 * snippetSource() yields text without line breaks, snippetOf() splits it into before, match and
 * after, and styled() joins the three parts again for display.
 */
#include "features/chat/application/search/chat_snippet.h"

#include <algorithm>

namespace orvane::chat {

namespace {
const QString kEllipsis = QStringLiteral("…");
constexpr qsizetype kBefore = 20;
constexpr qsizetype kAfter = 42;
constexpr qsizetype kPlain = 80;
} // namespace

QString snippetSource(const ChatMessage &message)
{
    QString text;
    if (message.kind == ChatMessageKind::taskCard) {
        const std::optional<ChatTaskCard> card = message.taskCard();
        text = card && !card->title.isEmpty() ? card->title : message.preview;
    } else if (message.kind == ChatMessageKind::text && !message.text().isEmpty()) {
        text = message.text();
    } else {
        text = message.preview;
    }
    // The pair goes first, so a "\r\n" becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

ChatSnippet snippetOf(const QString &text, const QString &query)
{
    ChatSnippet s;
    // Lower-casing may change lengths outside UTF-16's simple mappings; a
    // case-insensitive search keeps positions in the original text.
    const qsizetype at = query.isEmpty() ? -1 : text.indexOf(query, 0, Qt::CaseInsensitive);
    if (at < 0) {
        s.before = text.size() <= kPlain ? text : text.left(kPlain) + kEllipsis;
        return s;
    }
    const qsizetype n = query.size();
    // A 2-unit match at 50 in a text of 100 gives the window 30 to 94, with "…" at both ends; a
    // match at 5 starts the window at 0, without a leading "…".
    const qsizetype from = std::max<qsizetype>(0, at - kBefore);
    const qsizetype to = std::min<qsizetype>(text.size(), at + n + kAfter);
    s.before = (from > 0 ? kEllipsis : QString()) + text.mid(from, at - from);
    // Cut from the text and not from the query, so the hit keeps its own letter case.
    s.match = text.mid(at, n);
    s.after = text.mid(at + n, to - (at + n)) + (to < text.size() ? kEllipsis : QString());
    return s;
}

QString SearchSnippets::styled(const QString &before, const QString &match, const QString &after, const QColor &accent)
{
    QString out = before.toHtmlEscaped();
    if (!match.isEmpty())
        out += QStringLiteral("<b><font color=\"%1\">").arg(accent.name()) + match.toHtmlEscaped() +
               QStringLiteral("</font></b>");
    out += after.toHtmlEscaped();
    return out;
}

} // namespace orvane::chat
