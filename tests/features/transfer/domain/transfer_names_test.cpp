/*
 * Covers what is derived from a transferred file's name and size: a cleaned name capped at 200
 * UTF-8 bytes, the size and speed texts, the extension and the MIME type. The tests are mostly
 * tables of input and expected output. The cap is also tried on generated mixes of one- to
 * four-byte characters, where the wellFormed helper makes sure that no surrogate pair was cut in
 * half.
 */
#include "features/transfer/domain/transfer_names.h"

#include <QChar>
#include <QStringList>
#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

struct NameCase {
    const char *label;
    QString input;
    QString expected;
};

// The unit may be longer than one UTF-16 unit: an emoji is a pair, so 60 of them give 120 units
// and 240 bytes.
QString repeatUnits(QStringView unit, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// No half of a surrogate pair stands alone.
bool wellFormed(const QString &text)
{
    // A high surrogate followed by a low one is stepped over as a pair. Any other surrogate is
    // alone, including a high one at the very end, where the bounds check stops the look-ahead.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

TEST(TransferFileNameTest, CleansTheBaseName)
{
    // U+202E makes the text after it display reversed, so "fdp.exe" would be seen as "exe.pdf".
    const QString rlo = QString(QChar(0x202E));
    const QString tag = QString::fromUcs4(U"\U000E0041"); // a format character beyond the BMP
    // Refused characters, controls and lone surrogates each become one underscore, while invisible
    // format characters vanish without a trace. Blanks are trimmed before leading dots are
    // stripped, so "   .hidden  " ends as "hidden". A name with nothing left becomes
    // received_file.
    const NameCase cases[] = {
        {"posix path", QStringLiteral("/Users/a/b/report.pdf"), QStringLiteral("report.pdf")},
        {"windows path", QStringLiteral("C:\\x\\report.pdf"), QStringLiteral("report.pdf")},
        {"mixed separators, the later wins", QStringLiteral("a\\b/c\\d.txt"), QStringLiteral("d.txt")},
        {"refused characters", QStringLiteral("a<b>?.txt"), QStringLiteral("a_b__.txt")},
        {"more refused", QStringLiteral("x:\"|*.md"), QStringLiteral("x____.md")},
        {"controls, C0 and C1", QStringLiteral("a\tb\nc") + QChar(0x7F) + QChar(0x85) + QStringLiteral(".txt"),
         QStringLiteral("a_b_c__.txt")},
        {"blanks around a hidden name", QStringLiteral("   .hidden  "), QStringLiteral("hidden")},
        {"every leading dot", QStringLiteral("..config"), QStringLiteral("config")},
        {"dots only", QStringLiteral("...."), QStringLiteral("received_file")},
        {"empty", QString(), QStringLiteral("received_file")},
        {"bare slash", QStringLiteral("/"), QStringLiteral("received_file")},
        {"right-to-left override disguising an extension", QStringLiteral("invoice") + rlo + QStringLiteral("fdp.exe"),
         QStringLiteral("invoicefdp.exe")},
        {"isolates, marks and the Arabic letter mark",
         QString(QChar(0x2066)) + QStringLiteral("a") + QChar(0x2069) + QChar(0x200E) + QChar(0x200F) + QChar(0x061C) +
             QChar(0x202A) + QStringLiteral("b.txt") + QChar(0x202C),
         QStringLiteral("ab.txt")},
        {"zero-width and soft hyphen",
         QStringLiteral("a") + QChar(0x200B) + QChar(0x00AD) + QChar(0xFEFF) + QStringLiteral("b.txt"),
         QStringLiteral("ab.txt")},
        {"format character beyond the BMP", QStringLiteral("a") + tag + QStringLiteral(".txt"),
         QStringLiteral("a.txt")},
        {"a lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral(".txt"), QStringLiteral("a_.txt")},
        {"emoji kept", QString::fromUcs4(U"\U0001F600.png"), QString::fromUcs4(U"\U0001F600.png")},
        {"Chinese kept", QStringLiteral("季度报告.pdf"), QStringLiteral("季度报告.pdf")},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(sanitizeTransferFileName(c.input), c.expected) << c.label;
}

TEST(TransferFileNameTest, CapsAtTwoHundredUtf8BytesOnWholeCodePoints)
{
    const QString ascii200 = repeatUnits(u"a", 196) + QStringLiteral(".txt");
    const QString chinese = repeatUnits(u"文", 180) + QStringLiteral(".pdf"); // 544 bytes
    const QString emoji = QString::fromUcs4(U"\U0001F600");                   // 4 bytes, two units
    // The single leading byte puts the 200-byte limit inside an emoji: 1 + 49 * 4 = 197 fits, and
    // a fiftieth would make 201.
    const QString odd = QStringLiteral("a") + repeatUnits(emoji, 60);         // 241 bytes, no extension
    // The extension's bytes are reserved first and the stem is cut to the rest. For the Chinese
    // name that leaves 196 bytes, room for 65 characters of 3 bytes (195) but not 66. An extension
    // counts with its dot: at 16 units it is kept and the stem shrinks to 184, at 17 the name is
    // simply cut at 200. The last case shows that trimming comes before the cut.
    const NameCase cases[] = {
        {"exactly 200 bytes unchanged", ascii200, ascii200},
        {"201 bytes keep .gz (the last dot)", repeatUnits(u"n", 194) + QStringLiteral(".tar.gz"),
         repeatUnits(u"n", 194) + QStringLiteral(".ta.gz")},
        {"Chinese cut to 65 characters and the extension", chinese, repeatUnits(u"文", 65) + QStringLiteral(".pdf")},
        {"a pair never split", odd, QStringLiteral("a") + repeatUnits(emoji, 49)},
        {"an extension of 17 units from its dot is not kept",
         repeatUnits(u"b", 190) + QStringLiteral(".") + repeatUnits(u"x", 16),
         repeatUnits(u"b", 190) + QStringLiteral(".") + repeatUnits(u"x", 9)},
        {"an extension of 16 units is kept", repeatUnits(u"b", 190) + QStringLiteral(".") + repeatUnits(u"x", 15),
         repeatUnits(u"b", 184) + QStringLiteral(".") + repeatUnits(u"x", 15)},
        {"no dot: the first 200 bytes", QStringLiteral(" ") + repeatUnits(u"c", 210), repeatUnits(u"c", 200)},
    };
    for (const NameCase &c : cases) {
        const QString out = sanitizeTransferFileName(c.input);
        EXPECT_EQ(out, c.expected) << c.label;
        EXPECT_LE(out.toUtf8().size(), 200) << c.label;
        EXPECT_TRUE(wellFormed(out)) << c.label;
    }
}

TEST(TransferFileNameTest, AnyCutOfAnyMixStaysWellFormedAndWithinTheCap)
{
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("文"), QString::fromUcs4(U"\U0001F600"),
                              QStringLiteral("é")};
    // Even the shortest name here is well past 200 bytes, so each pass makes a cut.
    for (int len = 150; len < 260; ++len) {
        QString name;
        // The index moves on by 3 modulo 4, so all four pieces take turns, and len decides which
        // comes first. That shifts where the cut falls.
        for (int i = 0; i < len; ++i)
            name += pieces[(i * 7 + len) % 4];
        name += QStringLiteral(".zip");
        const QString out = sanitizeTransferFileName(name);
        ASSERT_LE(out.toUtf8().size(), 200) << len;
        // With ".zip" reserved, the stem has 196 bytes, and at most 3 stay unused when a 4-byte
        // emoji does not fit. At len 152 the stem stops at 193, for 197 in total.
        ASSERT_GT(out.toUtf8().size(), 196) << len; // only a partial code point is left out
        ASSERT_TRUE(wellFormed(out)) << len;
        ASSERT_TRUE(out.endsWith(QStringLiteral(".zip")) || name.toUtf8().size() <= 200) << len;
    }
}

TEST(TransferFormatTest, BytesAndSpeeds)
{
    // The unit is chosen before rounding, so 1048575 reads "1024.0 KB" and not "1.0 MB". Sizes
    // have one decimal in KB and MB and two in GB. Speeds have none in KB, so 1536 rounds to "2
    // KB", and they stay in MB past a gigabyte. Negative numbers are printed as plain bytes.
    const struct {
        qint64 n;
        const char *bytes;
        const char *speed;
    } cases[] = {
        {0, "0 B", "0 B"},
        {-5, "-5 B", "-5 B"},
        {512, "512 B", "512 B"},
        {1023, "1023 B", "1023 B"},
        {1024, "1.0 KB", "1 KB"},
        {1536, "1.5 KB", "2 KB"},
        {307200, "300.0 KB", "300 KB"},
        {1048575, "1024.0 KB", "1024 KB"},
        {1048576, "1.0 MB", "1.0 MB"},
        {3355443, "3.2 MB", "3.2 MB"},
        {1073741823, "1024.0 MB", "1024.0 MB"},
        {1073741824, "1.00 GB", "1024.0 MB"},
        {1342177280, "1.25 GB", "1280.0 MB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatTransferBytes(c.n), QString::fromLatin1(c.bytes)) << c.n;
        EXPECT_EQ(formatTransferSpeed(c.n), QString::fromLatin1(c.speed)) << c.n;
    }
}

TEST(TransferMimeTypeTest, ExtensionsAndTypes)
{
    // Only the last dot of the base name counts, so the dots in the folders a.b and x.y are
    // ignored. A leading dot or a final one gives no extension. "exe" is still returned as an
    // extension although its type is the general fallback.
    const struct {
        const char *name;
        const char *extension;
        const char *type;
    } cases[] = {
        {"PHOTO.JPG", "jpg", "image/jpeg"},
        {"/a.b/clip.M4V", "m4v", "video/mp4"},
        {"C:\\x.y\\notes.toml", "toml", "text/plain"},
        {"slides.pptx", "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"backup.tar.gz", "gz", "application/gzip"},
        {"app.apk", "apk", "application/vnd.android.package-archive"},
        {"stream.ndjson", "ndjson", "application/x-ndjson"},
        {"a.7z", "7z", "application/x-7z-compressed"},
        {"README", "", "application/octet-stream"},
        {".bashrc", "", "application/octet-stream"},
        {"dir/.env", "", "application/octet-stream"},
        {"trailing.", "", "application/octet-stream"},
        {"program.exe", "exe", "application/octet-stream"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(transferExtensionOf(name), QString::fromLatin1(c.extension)) << c.name;
        EXPECT_EQ(inferTransferMimeType(name), QString::fromLatin1(c.type)) << c.name;
    }
}

TEST(TransferMimeTypeTest, TheTableKnowsFiftyNineExtensions)
{
    const char *known = "jpg jpeg png gif webp heic heif bmp svg avif mp4 m4v mov mkv webm avi 3gp ts flv mp3 m4a aac "
                        "wav ogg flac opus amr pdf txt log ini cfg conf yaml yml toml md markdown json ndjson xml csv "
                        "html htm rtf epub doc docx xls xlsx ppt pptx zip rar 7z tar gz bz2 apk";
    const QStringList extensions = QString::fromLatin1(known).split(u' ');
    // Guards the list above: a word lost or added while editing it is caught here before the
    // lookups run.
    ASSERT_EQ(extensions.size(), 59);
    for (const QString &extension : extensions)
        EXPECT_NE(inferTransferMimeType(QStringLiteral("f.") + extension), QStringLiteral("application/octet-stream"))
            << extension.toStdString();
}

} // namespace
} // namespace orvane::transfer
