#pragma once

#include <QString>
#include <vector>

namespace orvane::chat {

// The text layer of chat markdown: what runs before the parser sees a chat
// text. People and bots write a markdown subset mixed with a little HTML
// (details and summary blocks, line breaks, bold, list items, tables written
// as tags); the known tags become markdown or line structure, the rest stays
// text. Nothing here ever produces markup for the view.

// One piece of a chat text, in text order: markdown, or a collapsible
// details block (summary is plain text and never empty; body is markdown).
struct ChatMarkdownSegment {
    enum class Kind { Markdown, Details };
    Kind kind = Kind::Markdown;
    QString markdown;
    QString summary;
    QString body;
    bool operator==(const ChatMarkdownSegment &) const = default;
};

// True when the text carries anything that markdown or the known HTML would
// change; texts without it are shown as they are, with mentions highlighted.
bool looksLikeMarkdown(QStringView text);
// True when every text that begins with this one looks like markdown: what
// shows it stands before the text's end.
bool looksLikeMarkdownForGood(const QString &text);

// Markdown segments and details segments of a text. Details tags inside
// fenced code are not tags; nested details only move the outer closing tag;
// an unclosed details block runs to the end of the text.
std::vector<ChatMarkdownSegment> splitChatSegments(const QString &text);

// True when splitChatSegments gives the text itself as its one markdown
// segment: no details block and no known HTML to turn into markdown.
bool isBareMarkdown(const QString &text);

// The inside of a details element as a details segment.
ChatMarkdownSegment parseDetailsInner(const QString &html);

// Known HTML outside code turned into markdown; fenced and inline code kept
// as written.
QString sanitizeStrayHtml(const QString &text);

// Known HTML turned into markdown (tags removed or rewritten, entities
// decoded once, line ends tidied, trimmed).
QString htmlToMarkdown(const QString &html);

// HTML as one line of plain text.
QString stripHtmlToPlain(const QString &html);

// The text without its <style>…</style> and <script>…</script> blocks: each
// runs from an opening tag to the first closing tag of its name (in any case);
// an opening tag without one is left. Linear in the text's length.
QString removeStyleAndScriptBlocks(const QString &text);

// The few named entities chat texts use, decoded once ("&amp;lt;" gives "&lt;").
QString decodeHtmlEntities(const QString &text);

} // namespace orvane::chat
