// The editor's glyph rule against the Unicode data files (Debian's
// unicode-data): every case of GraphemeBreakTest.txt is typed into the 文字
// field, which keeps its first four user-perceived characters, and judged
// against the character data itself (UnicodeData.txt's general categories,
// PropList.txt's White_Space); every emoji of emoji-test.txt is one character
// and a valid glyph, four of them too. Characters newer than this Qt's own
// tables are left out (Qt knows nothing of them).
#include "core/auth/user_profile.h"
#include "features/settings/application/sticker/sticker_editor_controller.h"

#include <QChar>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>
#include <optional>

namespace orvane::test {
namespace {

using settings::StickerEditorController;

const QString kUnicode = QStringLiteral("/usr/share/unicode/");

// The lines of a data file, or a failure that says which package holds it.
std::optional<QStringList> dataLines(const QString &name)
{
    QFile file(kUnicode + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << (kUnicode + name).toStdString()
                      << " is missing: install the unicode-data package (scripts/install-deps.sh)";
        return std::nullopt;
    }
    QStringList lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// "XXXX" or "XXXX..YYYY" as a first and last code point.
std::pair<char32_t, char32_t> rangeOf(const QString &field)
{
    const QStringList ends = field.trimmed().split(QStringLiteral(".."));
    const char32_t first = ends.at(0).toUInt(nullptr, 16);
    return {first, ends.size() > 1 ? char32_t(ends.at(1).toUInt(nullptr, 16)) : first};
}

// What the files say of each code point: its general category's major class
// (assigned ones only), whether it is a control (Cc) or White_Space.
struct CharacterData {
    QHash<char32_t, char> major; // 'L', 'M', 'N', 'P', 'S', 'Z', 'C'
    QHash<char32_t, bool> controls;
    QList<std::pair<char32_t, char32_t>> whiteSpace;

    char majorOf(char32_t c) const { return major.value(c, 'C'); }
    bool isWhiteSpace(char32_t c) const
    {
        return std::any_of(whiteSpace.cbegin(), whiteSpace.cend(),
                           [c](const auto &r) { return c >= r.first && c <= r.second; });
    }
    // A character of a later Unicode version than this Qt's tables.
    bool newerThanQt(char32_t c) const
    {
        return major.contains(c) && QChar::unicodeVersion(c) == QChar::Unicode_Unassigned;
    }
};

std::optional<CharacterData> characterData()
{
    const auto unicodeData = dataLines(QStringLiteral("UnicodeData.txt"));
    const auto propList = dataLines(QStringLiteral("PropList.txt"));
    if (!unicodeData || !propList)
        return std::nullopt;
    CharacterData data;
    std::optional<char32_t> rangeStart;
    for (const QString &line : *unicodeData) {
        const QStringList f = line.split(u';');
        if (f.size() < 3)
            continue;
        const char32_t c = f.at(0).toUInt(nullptr, 16);
        const char major = f.at(2).at(0).toLatin1();
        if (f.at(1).endsWith(QLatin1String(", First>"))) {
            rangeStart = c;
            continue;
        }
        const char32_t first = f.at(1).endsWith(QLatin1String(", Last>")) && rangeStart ? *rangeStart : c;
        rangeStart.reset();
        for (char32_t x = first; x <= c; ++x) {
            data.major.insert(x, major);
            if (f.at(2) == QLatin1String("Cc"))
                data.controls.insert(x, true);
        }
    }
    for (const QString &line : *propList) {
        const QString body = line.section(u'#', 0, 0);
        if (body.section(u';', 1, 1).trimmed() == QLatin1String("White_Space"))
            data.whiteSpace << rangeOf(body.section(u';', 0, 0));
    }
    return data;
}

// The rule as the character data states it, for text already cut to its
// user-perceived characters.
bool expectedValid(const QStringList &clusters, const CharacterData &data)
{
    if (clusters.isEmpty() || clusters.size() > 4)
        return false;
    for (const QString &cluster : clusters) {
        bool visible = false;
        for (char32_t c : cluster.toUcs4()) {
            if (data.isWhiteSpace(c) || data.controls.contains(c))
                return false;
            const char major = data.majorOf(c);
            visible = visible || major == 'L' || major == 'N' || major == 'P' || major == 'S';
        }
        if (!visible)
            return false;
    }
    return true;
}

UserProfile profile()
{
    UserProfile p;
    p.id = QStringLiteral("u-glyph");
    p.displayName = QStringLiteral("测试");
    return p;
}

QString fromHex(const QStringList &codes)
{
    QList<char32_t> points;
    for (const QString &code : codes)
        points << char32_t(code.toUInt(nullptr, 16));
    return QString::fromUcs4(points.constData(), points.size());
}

TEST(StickerGlyphRule, GraphemeBreakTestCasesAreCutAndJudgedByTheCharacterData)
{
    const auto data = characterData();
    const auto lines = dataLines(QStringLiteral("auxiliary/GraphemeBreakTest.txt"));
    ASSERT_TRUE(data && lines);
    StickerEditorController editor;
    editor.open(profile());
    int cases = 0;
    int valid = 0;
    for (const QString &line : *lines) {
        const QString body = line.section(u'#', 0, 0).trimmed();
        if (body.isEmpty())
            continue;
        // "÷ 0061 × 0308 ÷ 0062 ÷": the clusters between the ÷ marks.
        QStringList clusters;
        bool newer = false;
        for (const QString &part : body.split(QStringLiteral("÷"), Qt::SkipEmptyParts)) {
            const QStringList codes = part.split(QStringLiteral("×"));
            QStringList trimmed;
            for (const QString &code : codes)
                trimmed << code.trimmed();
            const QString cluster = fromHex(trimmed);
            for (char32_t c : cluster.toUcs4())
                newer = newer || data->newerThanQt(c);
            clusters << cluster;
        }
        if (newer)
            continue; // a character this Qt's tables do not know yet
        ++cases;
        const QString typed = clusters.join(QString());
        const QStringList kept = clusters.mid(0, 4);
        EXPECT_EQ(editor.setGlyph(typed), kept.join(QString())) << line.toStdString();
        EXPECT_EQ(editor.glyph(), kept.join(QString())) << line.toStdString();
        const bool expected = expectedValid(kept, *data);
        EXPECT_EQ(editor.validText(), expected) << line.toStdString();
        valid += expected ? 1 : 0;
    }
    EXPECT_GT(cases, 500) << "the file holds its cases";
    EXPECT_GT(valid, 20) << "some cases are glyphs the rule takes";
}

TEST(StickerGlyphRule, EveryEmojiOfEmojiTestIsOneValidCharacterAndFourOfThemAreToo)
{
    const auto data = characterData();
    const auto lines = dataLines(QStringLiteral("emoji/emoji-test.txt"));
    ASSERT_TRUE(data && lines);
    StickerEditorController editor;
    editor.open(profile());
    // "1F468 200D 1F469 ; fully-qualified # 👨‍👩 E2.0 family: man, woman"
    const QRegularExpression entry(QStringLiteral(R"(^([0-9A-F ]+);\s*([a-z-]+)\s*#)"));
    QStringList emoji;
    for (const QString &line : *lines) {
        const auto match = entry.match(line);
        if (!match.hasMatch())
            continue;
        const QString text = fromHex(match.captured(1).split(u' ', Qt::SkipEmptyParts));
        const auto points = text.toUcs4();
        if (std::any_of(points.cbegin(), points.cend(), [&](char32_t c) { return data->newerThanQt(c); }))
            continue;
        // Four of them: fully qualified emoji only (a lone component such as
        // a skin tone joins the emoji before it, as the rules say).
        if (match.captured(2) == QLatin1String("fully-qualified"))
            emoji << text;
        EXPECT_EQ(StickerSpec::graphemeCount(text), 1) << line.toStdString();
        EXPECT_EQ(editor.setGlyph(text), text) << line.toStdString();
        EXPECT_TRUE(editor.validText()) << line.toStdString();
    }
    EXPECT_GT(emoji.size(), 1500) << "the file holds its emoji";
    for (qsizetype i = 0; i + 5 <= emoji.size(); i += 5) {
        const QString four = emoji.mid(i, 4).join(QString());
        EXPECT_EQ(editor.setGlyph(four), four) << four.toStdString();
        EXPECT_TRUE(editor.validText()) << four.toStdString();
        // A fifth is refused by the field.
        EXPECT_EQ(editor.setGlyph(four + emoji.at(i + 4)), four) << four.toStdString();
    }
}

} // namespace
} // namespace orvane::test
