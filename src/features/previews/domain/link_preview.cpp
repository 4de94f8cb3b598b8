/*
 * Turns the service's JSON into a preview record, finds the link in a message's text and hashes
 * text to a fixed-width name. Optional texts are read leniently through looseText(), whereas a
 * wrongly typed imageUrl or errorCode fails the parse. The link search relies on three small
 * helpers for the scheme, the end of the link and its trailing punctuation.
 */
#include "features/previews/domain/link_preview.h"

#include "core/json/json_readers.h"

namespace orvane::previews {

namespace {

QString looseText(JsonObject o, std::string_view key)
{
    const JsonValue v = field(o, key);
    if (v.isNull())
        return {};
    std::string_view s;
    if (v.element().get(s) != simdjson::SUCCESS)
        return {};
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Covers ASCII and full-width marks, since a link often ends a sentence or stands inside brackets
// or quotes.
bool isTrailing(QChar c)
{
    static const QString trailing = QStringLiteral(".,;:!?)]}>") + QChar(0x3002) + QChar(0xFF0C) + QChar(0xFF1B) +
                                    QChar(0xFF1A) + QChar(0xFF01) + QChar(0xFF1F) + QChar(0xFF09) + QChar(0x300B) +
                                    QChar(0x300D) + QChar(0x201D) + QChar(0x2019);
    return trailing.contains(c);
}

bool isLinkChar(QChar c)
{
    // [^\s<>"]: Unicode white space ends a link, as the pattern's \s does.
    return !c.isSpace() && c != u'<' && c != u'>' && c != u'"';
}

// schemeEnd is written only when the answer is true; it is the index just past the slashes.
bool startsHttp(const QString &text, qsizetype at, qsizetype &schemeEnd)
{
    const auto rest = QStringView(text).mid(at);
    if (rest.startsWith(u"http://", Qt::CaseInsensitive)) {
        schemeEnd = at + 7;
        return true;
    }
    if (rest.startsWith(u"https://", Qt::CaseInsensitive)) {
        schemeEnd = at + 8;
        return true;
    }
    return false;
}

} // namespace

LinkPreview LinkPreview::fromJson(JsonObject o, Instant fetchedAt)
{
    LinkPreview p;
    p.url = looseText(o, "url");
    p.title = looseText(o, "title");
    p.description = looseText(o, "description");
    p.siteName = looseText(o, "siteName");
    p.imageUrl = jsonStringOrNull(field(o, "imageUrl"), "linkPreview.imageUrl/errorCode");
    (void)jsonStringOrNull(field(o, "errorCode"), "linkPreview.imageUrl/errorCode");
    // The match is exact and case-sensitive; a missing or different status counts as failed.
    p.status = looseText(o, "status") == QLatin1String("READY") ? LinkPreviewStatus::ready : LinkPreviewStatus::failed;
    p.fetchedAt = fetchedAt;
    return p;
}

LinkPreview LinkPreview::failed(const QString &url, Instant fetchedAt)
{
    LinkPreview p;
    p.url = url;
    p.status = LinkPreviewStatus::failed;
    p.fetchedAt = fetchedAt;
    return p;
}

std::optional<QString> firstHttpLink(const QString &text)
{
    // The first "https?://" followed by at least one link character.
    for (qsizetype i = 0; i + 7 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'h' && c != u'H')
            continue;
        qsizetype end = 0;
        if (!startsHttp(text, i, end))
            continue;
        qsizetype j = end;
        while (j < text.size() && isLinkChar(text.at(j)))
            ++j;
        if (j == end)
            continue; // the scheme alone does not match
        QString link = text.mid(i, j - i);
        while (!link.isEmpty() && isTrailing(link.back()))
            link.chop(1);
        if (link.size() > 8)
            return link;
        return std::nullopt; // only the first match counts
    }
    return std::nullopt;
}

// The hash names the cached image files, so changing it would orphan those already on disk. Whole
// 16-bit units are mixed in, so non-ASCII text hashes differently from a byte-wise FNV-1a over
// UTF-8.
QString fnv1a64Hex(const QString &text)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : text) {
        hash ^= quint64(c.unicode());
        hash *= 0x100000001b3ULL;
    }
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

} // namespace orvane::previews
