/*
 * Cleans file names for display and disk, formats byte counts, and infers a MIME type from an
 * extension. Sanitising runs in two stages: cleanName fixes the characters, then the result is cut
 * to the UTF-8 limit if it is too long. The MIME lookup goes through transferExtensionOf, and both
 * paths share baseNameOf, so folders in a name never count. Apart from the MIME table, built once,
 * no state is kept.
 */
#include "features/transfer/domain/transfer_names.h"

#include <QChar>
#include <QHash>
#include <QStringView>

namespace orvane::transfer {

namespace {

// Counted in bytes, not characters, as many file systems limit a name to 255 bytes.
constexpr qsizetype maxNameUtf8Bytes = 200;
// A dot and what follows it, in UTF-16 units, up to which an extension is
// kept across a cut.
constexpr qsizetype maxKeptExtensionUnits = 16;

QStringView baseNameOf(QStringView name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype backslash = name.lastIndexOf(u'\\');
    // Both separators count on every platform, since the name may come from another system:
    // "a/b\c.txt" gives "c.txt". With neither present both indexes are -1 and the whole name is
    // kept; a name ending in a separator gives an empty view.
    const qsizetype cut = std::max(slash, backslash);
    return cut < 0 ? name : name.mid(cut + 1);
}

// Slashes need no case here because baseNameOf has already cut at the last of them.
bool isRefusedCharacter(char32_t c)
{
    switch (c) {
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'|':
    case U'?':
    case U'*':
        return true;
    default:
        return false;
    }
}

qsizetype utf8Length(char32_t c)
{
    // Byte counts by code point range: "a" takes 1, "é" 2, "中" 3 and an emoji beyond U+FFFF 4.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

qsizetype utf8Length(QStringView text)
{
    qsizetype n = 0;
    for (char32_t c : text.toUcs4())
        n += utf8Length(c);
    return n;
}

// The longest prefix of text that fits in maxBytes of UTF-8, ending on a whole
// code point.
QString prefixWithinUtf8(QStringView text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype units = 0;
    while (units < text.size()) {
        // A surrogate pair is measured and stepped over as one, so the cut cannot fall between its
        // halves.
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[units], text[units + 1]) : text[units].unicode();
        const qsizetype len = utf8Length(c);
        // With a limit of 200 and three-byte characters, 66 of them make 198 bytes; the next would
        // reach 201, so the prefix ends there.
        if (bytes + len > maxBytes)
            break;
        bytes += len;
        units += pair ? 2 : 1;
    }
    return text.left(units).toString();
}

// Steps 1-4: the base name with controls and refused characters replaced, bidi
// and other format characters dropped, blanks trimmed and leading dots removed.
QString cleanName(QStringView raw)
{
    const QStringView base = baseNameOf(raw);
    QString out;
    out.reserve(base.size());
    for (qsizetype i = 0; i < base.size(); ++i) {
        const QChar ch = base[i];
        // Pairs are handled before the lone-half test below, which would otherwise turn each half
        // of a valid emoji into an underscore. The refused characters and controls all lie below
        // U+10000, so a pair needs just the format check.
        if (ch.isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(ch, base[i + 1]);
            ++i;
            if (QChar::category(c) == QChar::Other_Format)
                continue;
            out.append(QChar::fromUcs4(c));
            continue;
        }
        if (ch.isSurrogate()) { // a lone half: no file system takes it
            out.append(u'_');
            continue;
        }
        const char32_t c = ch.unicode();
        // Format characters are invisible, and bidi overrides among them can make an extension
        // appear reversed, so they vanish without leaving an underscore.
        if (ch.category() == QChar::Other_Format)
            continue;
        if (ch.category() == QChar::Other_Control || isRefusedCharacter(c)) {
            out.append(u'_');
            continue;
        }
        out.append(ch);
    }
    // Trimming comes after the replacement, so a leading tab has already become an underscore and
    // stays. It precedes the dot removal so that " .env" loses its blank first and then its dot,
    // giving "env".
    out = out.trimmed();
    qsizetype dots = 0;
    while (dots < out.size() && out[dots] == u'.')
        ++dots;
    out.remove(0, dots);
    return out;
}

} // namespace

QString sanitizeTransferFileName(const QString &name)
{
    const QString cleaned = cleanName(name);
    // Reached by names such as "..", "dir/" or one made of blanks, which would otherwise leave
    // nothing to create a file with.
    if (cleaned.isEmpty())
        return QStringLiteral("received_file");
    if (utf8Length(cleaned) <= maxNameUtf8Bytes)
        return cleaned;
    const qsizetype dot = cleaned.lastIndexOf(u'.');
    // Leading dots are gone by now, so this catches a name without a dot, or one whose last dot
    // starts a tail too long to be treated as an extension; either is cut plainly at the end.
    if (dot <= 0 || cleaned.size() - dot > maxKeptExtensionUnits)
        return prefixWithinUtf8(cleaned, maxNameUtf8Bytes);
    const QStringView extension = QStringView(cleaned).mid(dot);
    // The extension's bytes are reserved first: 300 letters plus ".txt" become 196 letters plus
    // ".txt", exactly 200 bytes. Sixteen units take at most 48 bytes, so the stem always has room.
    return prefixWithinUtf8(QStringView(cleaned).left(dot), maxNameUtf8Bytes - utf8Length(extension)) +
           extension.toString();
}

QString formatTransferBytes(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    // Gigabytes are tested before the megabyte fallthrough and get two decimals: 1342177280 gives
    // "1.25 GB", 1536 gives "1.5 KB".
    if (bytes >= qint64(1) << 30)
        return QString::number(double(bytes) / double(qint64(1) << 30), 'f', 2) + QStringLiteral(" GB");
    return QString::number(double(bytes) / double(1 << 20), 'f', 1) + QStringLiteral(" MB");
}

QString formatTransferSpeed(qint64 bytesPerSecond)
{
    // Megabytes are the largest unit here, and kilobytes carry no decimals: 307200 gives "300 KB".
    if (bytesPerSecond >= 1024 * 1024)
        return QString::number(double(bytesPerSecond) / double(1 << 20), 'f', 1) + QStringLiteral(" MB");
    if (bytesPerSecond < 1024)
        return QString::number(bytesPerSecond) + QStringLiteral(" B");
    return QString::number(double(bytesPerSecond) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

QString transferExtensionOf(const QString &name)
{
    const QStringView base = baseNameOf(name);
    const qsizetype dot = base.lastIndexOf(u'.');
    // A dot at index 0 marks a hidden file rather than an extension. "Archive.TAR.GZ" yields "gz",
    // the last part alone.
    if (dot <= 0 || dot == base.size() - 1)
        return {};
    return base.mid(dot + 1).toString().toLower();
}

QString inferTransferMimeType(const QString &name)
{
    // Built on the first call and shared afterwards; C++ makes that initialisation safe across
    // threads. Extensions in a row are split at single spaces and must be lower case, as the
    // lookup key is. One listed in two rows would take the later type.
    static const QHash<QString, QString> table = [] {
        const std::pair<const char *, const char *> rows[] = {
            {"image/jpeg", "jpg jpeg"},
            {"image/png", "png"},
            {"image/gif", "gif"},
            {"image/webp", "webp"},
            {"image/heic", "heic"},
            {"image/heif", "heif"},
            {"image/bmp", "bmp"},
            {"image/svg+xml", "svg"},
            {"image/avif", "avif"},
            {"video/mp4", "mp4 m4v"},
            {"video/quicktime", "mov"},
            {"video/x-matroska", "mkv"},
            {"video/webm", "webm"},
            {"video/x-msvideo", "avi"},
            {"video/3gpp", "3gp"},
            {"video/mp2t", "ts"},
            {"video/x-flv", "flv"},
            {"audio/mpeg", "mp3"},
            {"audio/mp4", "m4a"},
            {"audio/aac", "aac"},
            {"audio/wav", "wav"},
            {"audio/ogg", "ogg"},
            {"audio/flac", "flac"},
            {"audio/opus", "opus"},
            {"audio/amr", "amr"},
            {"application/pdf", "pdf"},
            {"text/plain", "txt log ini cfg conf yaml yml toml"},
            {"text/markdown", "md markdown"},
            {"application/json", "json"},
            {"application/x-ndjson", "ndjson"},
            {"application/xml", "xml"},
            {"text/csv", "csv"},
            {"text/html", "html htm"},
            {"application/rtf", "rtf"},
            {"application/epub+zip", "epub"},
            {"application/msword", "doc"},
            {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
            {"application/vnd.ms-excel", "xls"},
            {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
            {"application/vnd.ms-powerpoint", "ppt"},
            {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
            {"application/zip", "zip"},
            {"application/vnd.rar", "rar"},
            {"application/x-7z-compressed", "7z"},
            {"application/x-tar", "tar"},
            {"application/gzip", "gz"},
            {"application/x-bzip2", "bz2"},
            {"application/vnd.android.package-archive", "apk"},
        };
        QHash<QString, QString> out;
        for (const auto &[type, extensions] : rows) {
            for (const QString &extension : QString::fromLatin1(extensions).split(u' '))
                out.insert(extension, QString::fromLatin1(type));
        }
        return out;
    }();
    return table.value(transferExtensionOf(name), QStringLiteral("application/octet-stream"));
}

} // namespace orvane::transfer
