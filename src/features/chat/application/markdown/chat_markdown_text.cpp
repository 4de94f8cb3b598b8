#include "features/chat/application/markdown/chat_markdown_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace orvane::chat {

namespace {

using Re = QRegularExpression;

constexpr auto kInsensitive = Re::CaseInsensitiveOption | Re::UseUnicodePropertiesOption;
constexpr auto kSensitive = Re::UseUnicodePropertiesOption;

// Every expression is compiled once, on first use. `\z` stands for the end of
// the text ("$" in PCRE also matches before a final line break).
const Re &markdownHint()
{
    static const Re re(QStringLiteral("[*_~`>#|\\[]|^\\s*(?:[-+]|[0-9]{1,3}[.)])\\s|https?://|www\\.|"
                                      "</?(?:details|summary|div|p|span|strong|b|em|i|br|hr|style|font)\\b"),
                       kInsensitive | Re::MultilineOption);
    return re;
}
const Re &detailsOpenRe()
{
    static const Re re(QStringLiteral("<details\\b[^>]*>"), kInsensitive);
    return re;
}
const Re &detailsCloseRe()
{
    static const Re re(QStringLiteral("</details\\s*>"), kInsensitive);
    return re;
}
const Re &summaryRe()
{
    static const Re re(QStringLiteral("<summary\\b[^>]*>([\\s\\S]*?)</summary\\s*>"), kInsensitive);
    return re;
}
const Re &fencedCodeRe()
{
    static const Re re(
        QStringLiteral("(^|\\n)[ \\t]*(```|~~~)[^\\n]*\\n[\\s\\S]*?(?:\\n[ \\t]*\\2[ \\t]*(?=\\n|\\z)|\\z)"),
        kSensitive);
    return re;
}
const Re &inlineCodeRe()
{
    static const Re re(QStringLiteral("`[^`\\n]+`"), kSensitive);
    return re;
}
const Re &htmlTagHint()
{
    static const Re re(QStringLiteral("</?(?:details|summary|div|p|span|strong|b|em|i|br|hr|style|script|font|center|"
                                      "small|big|sub|sup|section|article|header|footer|ul|ol|li|table|thead|tbody|tr|"
                                      "td|th|blockquote|h[1-6])\\b"),
                       kInsensitive);
    return re;
}
const Re &knownHtmlTagRe()
{
    static const Re re(QStringLiteral("</?(?:details|summary|div|p|span|strong|b|em|i|del|s|u|br|hr|style|script|font|"
                                      "center|small|big|sub|sup|section|article|header|footer|ul|ol|li|table|thead|"
                                      "tbody|tr|td|th|blockquote|h[1-6])\\b[^<>]*>"),
                       kInsensitive);
    return re;
}
const Re &htmlCommentRe()
{
    static const Re re(QStringLiteral("<!--[\\s\\S]*?-->"), kSensitive);
    return re;
}

struct Range {
    qsizetype start = 0;
    qsizetype end = 0;
};

std::vector<Range> rangesOf(const Re &re, const QString &text)
{
    std::vector<Range> out;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out.push_back({m.capturedStart(), m.capturedEnd()});
    }
    return out;
}

// The ranges of `all` (in text order) that start outside every range of
// `code` (in text order, not overlapping), in one pass over both.
std::vector<Range> outsideCode(const std::vector<Range> &all, const std::vector<Range> &code)
{
    std::vector<Range> out;
    out.reserve(all.size());
    size_t c = 0;
    for (const Range &r : all) {
        while (c < code.size() && code[c].end <= r.start)
            ++c;
        if (c == code.size() || r.start < code[c].start)
            out.push_back(r);
    }
    return out;
}

// The first of `ranges` (in text order) that starts at or after `from`; `next`
// keeps the place, so a walk with a growing `from` passes each range once.
const Range *firstFrom(const std::vector<Range> &ranges, size_t &next, qsizetype from)
{
    while (next < ranges.size() && ranges[next].start < from)
        ++next;
    return next < ranges.size() ? &ranges[next] : nullptr;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Whether `name` (lower-case ASCII) stands at `at`, in any case.
bool nameAt(QStringView text, qsizetype at, QLatin1StringView name)
{
    return at + name.size() <= text.size() && text.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// The closing tag "</name>" (blanks allowed before ">") at or after `from`.
std::optional<Range> closingTag(QStringView text, qsizetype from, QLatin1StringView name)
{
    for (qsizetype at = text.indexOf(u"</", from); at >= 0; at = text.indexOf(u"</", at + 2)) {
        if (!nameAt(text, at + 2, name))
            continue;
        qsizetype k = at + 2 + name.size();
        while (k < text.size() && text[k].isSpace())
            ++k;
        if (k < text.size() && text[k] == QLatin1Char('>'))
            return Range{at, k + 1};
    }
    return std::nullopt;
}

// Replaces every match of `re` by "<mark><trimmed group 1><mark>", or by
// nothing when the trimmed group is empty.
QString wrapContent(const QString &text, const Re &re, const QString &mark)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString inner = m.captured(1).trimmed();
        if (!inner.isEmpty())
            out += mark + inner + mark;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The line structure a stretch's outer white space carried, for the seams
// between converted stretches and protected code.
QString seam(QStringView whitespace)
{
    const auto breaks = whitespace.count(QLatin1Char('\n'));
    if (breaks >= 2)
        return QStringLiteral("\n\n");
    if (breaks == 1)
        return QStringLiteral("\n");
    return whitespace.isEmpty() ? QString() : QStringLiteral(" ");
}

qsizetype leadingSpace(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return i;
}
qsizetype trailingSpace(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(s.size() - 1 - i).isSpace())
        ++i;
    return i;
}

} // namespace

namespace {

// False only where the hint cannot match: none of its characters, no "<",
// no link start and no line that opens with a list marker's first character.
// Most chat texts end here without running the expression.
bool mayLookLikeMarkdown(QStringView text)
{
    bool lineStart = true;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '*':
        case '_':
        case '~':
        case '`':
        case '>':
        case '#':
        case '|':
        case '[':
        case '<':
            return true;
        case 'h':
        case 'H':
        case 'w':
        case 'W':
            // http:// and www. are left to the expression.
            return true;
        case '\n':
            lineStart = true;
            continue;
        default:
            break;
        }
        if (lineStart) {
            if (c.isSpace())
                continue;
            if (c == QLatin1Char('-') || c == QLatin1Char('+') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return true;
            lineStart = false;
        }
    }
    return false;
}

} // namespace

bool looksLikeMarkdown(QStringView text)
{
    return mayLookLikeMarkdown(text) && markdownHint().match(text).hasMatch();
}

bool looksLikeMarkdownForGood(const QString &text)
{
    if (!mayLookLikeMarkdown(text))
        return false;
    // A tag name that ends the text may go on into a longer word.
    const auto m = markdownHint().match(text);
    return m.hasMatch() && m.capturedEnd() < text.size();
}

// One pass: the next ">" and the next closing tag of each name are looked up
// again only once the scan has passed them, so a text of unclosed tags costs
// no more than its length.
QString removeStyleAndScriptBlocks(const QString &text)
{
    static constexpr QLatin1StringView names[] = {QLatin1StringView("style"), QLatin1StringView("script")};
    struct Closer {
        qsizetype searchedFrom = -1; // -1: never looked up
        std::optional<Range> found;  // the first at or after searchedFrom
    };
    Closer closers[2];
    qsizetype nextGt = -2; // -2: not looked up; -1: none left
    qsizetype gtFrom = 0;

    const QStringView view(text);
    QString out;
    qsizetype copied = 0;
    qsizetype at = view.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        qsizetype resume = at + 1;
        for (int n = 0; n < 2; ++n) {
            const QLatin1StringView name = names[n];
            if (!nameAt(view, at + 1, name))
                continue;
            const qsizetype afterName = at + 1 + name.size();
            if (afterName < view.size() && isWordChar(view[afterName]))
                break;
            if (nextGt == -2 || (nextGt >= 0 && nextGt < afterName) || gtFrom > afterName) {
                nextGt = view.indexOf(QLatin1Char('>'), afterName);
                gtFrom = afterName;
            }
            if (nextGt < 0)
                break;
            const qsizetype bodyFrom = nextGt + 1;
            Closer &closer = closers[n];
            const bool stale = closer.searchedFrom < 0 || closer.searchedFrom > bodyFrom ||
                               (closer.found && closer.found->start < bodyFrom);
            if (stale) {
                closer.searchedFrom = bodyFrom;
                closer.found = closingTag(view, bodyFrom, name);
            }
            if (!closer.found)
                break;
            out += view.mid(copied, at - copied);
            copied = closer.found->end;
            resume = closer.found->end;
            break;
        }
        at = view.indexOf(QLatin1Char('<'), resume);
    }
    if (copied == 0)
        return text;
    out += view.mid(copied);
    return out;
}

QString decodeHtmlEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString s = text;
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

QString htmlToMarkdown(const QString &html)
{
    static const Re inlineWrappers(QStringLiteral("</?(?:span|font|center|small|big|u)\\b[^>]*>"), kInsensitive);
    static const Re br(QStringLiteral("<br\\s*/?>"), kInsensitive);
    static const Re hr(QStringLiteral("<hr\\s*/?>"), kInsensitive);
    static const Re strong(QStringLiteral("<(?:strong|b)\\b[^>]*>([^<]+)</(?:strong|b)\\s*>"), kInsensitive);
    static const Re em(QStringLiteral("<(?:em|i)\\b[^>]*>([^<]+)</(?:em|i)\\s*>"), kInsensitive);
    static const Re del(QStringLiteral("<(?:del|s)\\b[^>]*>([^<]+)</(?:del|s)\\s*>"), kInsensitive);
    static const Re li(QStringLiteral("<li\\b[^>]*>"), kInsensitive);
    static const Re blockClose(
        QStringLiteral("</(?:p|div|section|article|header|footer|h[1-6]|tr|table|ul|ol|li|blockquote)\\s*>"),
        kInsensitive);
    static const Re blockOpen(QStringLiteral("<(?:p|div|section|article|header|footer|h[1-6]|tr|blockquote)\\b[^>]*>"),
                              kInsensitive);
    static const Re manyBreaks(QStringLiteral("\\n{3,}"), kSensitive);

    QString s = html;
    // Every tag step needs a "<"; without one only the entities are left.
    if (s.contains(QLatin1Char('<'))) {
        s = removeStyleAndScriptBlocks(s);
        s.remove(htmlCommentRe());
        s.remove(inlineWrappers);
        s.replace(br, QStringLiteral("\n"));
        s.replace(hr, QStringLiteral("\n\n---\n\n"));
        s = wrapContent(s, strong, QStringLiteral("**"));
        s = wrapContent(s, em, QStringLiteral("*"));
        s = wrapContent(s, del, QStringLiteral("~~"));
        s.replace(li, QStringLiteral("\n- "));
        s.replace(blockClose, QStringLiteral("\n"));
        s.replace(blockOpen, QStringLiteral("\n"));
        s.remove(knownHtmlTagRe());
    }
    s = decodeHtmlEntities(s);
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    s = lines.join(QLatin1Char('\n'));
    s.replace(manyBreaks, QStringLiteral("\n\n"));
    return s.trimmed();
}

QString stripHtmlToPlain(const QString &html)
{
    static const Re anyTag(QStringLiteral("<[^>]+>"), kSensitive);
    static const Re spaces(QStringLiteral("\\s+"), kSensitive);
    QString s = html;
    s = removeStyleAndScriptBlocks(s);
    s.remove(htmlCommentRe());
    s.replace(anyTag, QStringLiteral(" "));
    s = decodeHtmlEntities(s);
    s.replace(spaces, QStringLiteral(" "));
    return s.trimmed();
}

namespace {

// htmlToMarkdown over everything but fenced and inline code.
QString convertOutsideCode(const QString &text)
{
    std::vector<Range> protectedRanges = rangesOf(fencedCodeRe(), text);
    const std::vector<Range> spans = rangesOf(inlineCodeRe(), text);
    protectedRanges.insert(protectedRanges.end(), spans.begin(), spans.end());
    std::stable_sort(protectedRanges.begin(), protectedRanges.end(),
                     [](const Range &a, const Range &b) { return a.start < b.start; });
    if (protectedRanges.empty())
        return htmlToMarkdown(text);

    QString out;
    // A converted stretch loses its outer white space to the trim; between it
    // and protected code the line structure it had is put back, so that a
    // fence still opens and closes on lines of its own.
    const auto appendConverted = [&out, &text](qsizetype from, qsizetype to) {
        const QString stretch = text.mid(from, to - from);
        const QString converted = htmlToMarkdown(stretch);
        const QString before = from > 0 ? seam(QStringView(stretch).left(leadingSpace(stretch))) : QString();
        const QString after = to < text.size() ? seam(QStringView(stretch).right(trailingSpace(stretch))) : QString();
        if (converted.isEmpty()) {
            out += before.size() >= after.size() ? before : after;
            return;
        }
        out += before + converted + after;
    };
    qsizetype position = 0;
    for (const Range &range : protectedRanges) {
        if (range.start < position)
            continue;
        if (range.start > position)
            appendConverted(position, range.start);
        out += QStringView(text).mid(range.start, range.end - range.start);
        position = range.end;
    }
    if (position < text.size())
        appendConverted(position, text.size());
    return out;
}

} // namespace

QString sanitizeStrayHtml(const QString &text)
{
    if (!htmlTagHint().match(text).hasMatch())
        return text;
    return convertOutsideCode(text);
}

ChatMarkdownSegment parseDetailsInner(const QString &html)
{
    static const Re arrows(QStringLiteral("^[▼▾▶▸►▻▽△\\s]+"), kSensitive);
    ChatMarkdownSegment segment;
    segment.kind = ChatMarkdownSegment::Kind::Details;
    QString summary;
    QString bodySource = html;
    const auto m = summaryRe().match(html);
    if (m.hasMatch()) {
        summary = stripHtmlToPlain(m.captured(1));
        summary.remove(arrows);
        summary = summary.trimmed();
        bodySource = html.left(m.capturedStart()) + html.mid(m.capturedEnd());
    }
    // Code in the body reads as written, as it does outside details.
    segment.body = convertOutsideCode(bodySource).trimmed();
    segment.summary = summary.isEmpty() ? QStringLiteral("展开详情") : summary;
    return segment;
}

bool isBareMarkdown(const QString &text)
{
    // Both expressions need a "<".
    if (!text.contains(QLatin1Char('<')))
        return true;
    return !detailsOpenRe().match(text).hasMatch() && !htmlTagHint().match(text).hasMatch();
}

std::vector<ChatMarkdownSegment> splitChatSegments(const QString &text)
{
    std::vector<ChatMarkdownSegment> segments;
    if (!detailsOpenRe().match(text).hasMatch()) {
        segments.push_back({ChatMarkdownSegment::Kind::Markdown, sanitizeStrayHtml(text), {}, {}});
        return segments;
    }
    const std::vector<Range> code = rangesOf(fencedCodeRe(), text);
    // Every opening and closing tag outside code, found once each.
    const std::vector<Range> opens = outsideCode(rangesOf(detailsOpenRe(), text), code);
    const std::vector<Range> closes = outsideCode(rangesOf(detailsCloseRe(), text), code);
    size_t nextOpenAt = 0;
    size_t nextCloseAt = 0;
    const auto addMarkdown = [&segments](const QString &stretch) {
        const QString markdown = sanitizeStrayHtml(stretch).trimmed();
        if (!markdown.isEmpty())
            segments.push_back({ChatMarkdownSegment::Kind::Markdown, markdown, {}, {}});
    };
    const qsizetype end = text.size();
    qsizetype cursor = 0;
    bool noOpenLeft = false;
    while (cursor < end) {
        const Range *open = firstFrom(opens, nextOpenAt, cursor);
        if (!open) {
            noOpenLeft = true;
            break;
        }
        addMarkdown(text.mid(cursor, open->start - cursor));
        const qsizetype contentStart = open->end;
        int depth = 1;
        qsizetype position = open->end;
        qsizetype contentEnd = end;
        for (;;) {
            if (position >= end) {
                contentEnd = end;
                cursor = end;
                break;
            }
            const Range *nextOpen = firstFrom(opens, nextOpenAt, position);
            const Range *nextClose = firstFrom(closes, nextCloseAt, position);
            if (!nextClose) {
                contentEnd = end;
                cursor = end;
                break;
            }
            if (nextOpen && nextOpen->start < nextClose->start) {
                ++depth;
                position = nextOpen->end;
            } else if (depth == 1) {
                contentEnd = nextClose->start;
                cursor = nextClose->end;
                break;
            } else {
                --depth;
                position = nextClose->end;
            }
        }
        segments.push_back(parseDetailsInner(text.mid(contentStart, contentEnd - contentStart)));
    }
    if (noOpenLeft)
        addMarkdown(text.mid(cursor));
    return segments;
}

} // namespace orvane::chat
