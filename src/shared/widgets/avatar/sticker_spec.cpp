#include "shared/widgets/avatar/sticker_spec.h"

#include <QTextBoundaryFinder>
#include <cmath>
#include <random>

namespace orvane {

namespace {

std::optional<std::int64_t> intMember(const boost::json::object &o, std::string_view key)
{
    const auto *v = o.if_contains(key);
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->as_int64();
    if (v->is_uint64())
        return static_cast<std::int64_t>(v->as_uint64());
    return std::nullopt;
}

QColor opaque(std::int64_t rgb)
{
    return QColor::fromRgba(0xFF000000u | (static_cast<std::uint32_t>(rgb) & 0xFFFFFFu));
}

QColor lerp(const QColor &a, const QColor &b, double t)
{
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

bool isMark(char32_t c)
{
    const auto cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

bool isLetterOrNumber(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

bool isVisibleClass(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

// A uniform draw from 0..n−1: a plain `random() % n` favours the low values
// a little, so the draws that fall in the uneven top of the range are
// thrown away (rare enough that nearly every user's sticker is what
// `random() % n` gives).
std::uint32_t uniformBelow(std::mt19937 &random, std::uint32_t n)
{
    const std::uint64_t range = std::uint64_t(std::mt19937::max()) + 1;
    const std::uint64_t limit = range - range % n;
    for (;;) {
        const std::uint64_t r = random();
        if (r < limit)
            return static_cast<std::uint32_t>(r % n);
    }
}

// Grapheme_Cluster_Break=SpacingMark, or a spacing mark that extends
// (Grapheme_Extend): no character cluster ends before one.
bool isSpacingMark(char32_t c)
{
    if (c == 0x0E33 || c == 0x0EB3)
        return true;
    if (QChar::category(c) != QChar::Mark_SpacingCombining)
        return false;
    // Spacing marks that the segmentation rules treat as ordinary characters.
    static constexpr std::pair<char32_t, char32_t> others[] = {
        {0x102B, 0x102C}, {0x1038, 0x1038}, {0x1062, 0x1064},  {0x1067, 0x106D}, {0x1083, 0x1083},
        {0x1087, 0x108C}, {0x108F, 0x108F}, {0x109A, 0x109C},  {0x1A61, 0x1A61}, {0x1A63, 0x1A64},
        {0xAA7B, 0xAA7B}, {0xAA7D, 0xAA7D}, {0x11720, 0x11721}};
    for (const auto &[first, last] : others)
        if (c >= first && c <= last)
            return false;
    return true;
}

// Grapheme_Cluster_Break Extend or ZWJ, or a spacing mark: no character
// cluster ends before one.
bool continuesCluster(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    return c == 0x200C || c == 0x200D || c == 0xFF9E || c == 0xFF9F || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || isSpacingMark(c);
}

// Grapheme_Cluster_Break Control, CR or LF: a cluster always ends after one.
bool isClusterControl(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Other_Format:
        return c != 0x200C && c != 0x200D;
    default:
        return false;
    }
}

QStringList splitGraphemes(const QString &text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start) {
            const QString part = text.mid(start, end - start);
            // Qt's tables end a cluster before a spacing mark that follows a
            // regional indicator or a pictograph (with marks between); the
            // rules never end one before a mark (but after a control).
            const char32_t first = QStringView(part).toUcs4().constFirst();
            if (!out.isEmpty() && continuesCluster(first) &&
                !isClusterControl(QStringView(out.last()).toUcs4().constLast()))
                out.last() += part;
            else
                out << part;
        }
        start = end;
    }
    return out;
}

} // namespace

const QList<int> &StickerSpec::offeredShapes()
{
    static const QList<int> shapes{0, 1, 2, 3, 5, 6, 8, 9, 11};
    return shapes;
}

QString StickerSpec::shapeName(int shape)
{
    static const QStringList names{"篆方", "八角牌", "四芒星", "日轮",   "椭圆章",   "菱镜",
                                   "横票", "梭形",   "蜂巢",   "六瓣花", "双曲十字", "齿轮"};
    return names.value(shape);
}

QString StickerSpec::borderName(int border)
{
    static const QStringList names{"水波", "团花", "绞丝", "羽纹", "网格", "锦带", "回波", "星芒"};
    return names.value(border);
}

QColor StickerSpec::defaultGround(int background)
{
    static const QRgb grounds[] = {0xFF211F23, 0xFF172646, 0xFF103B34, 0xFF40243D, 0xFF543024, 0xFF143743};
    // A stored index comes from other clients: any value names a ground.
    return QColor::fromRgba(grounds[((background % 6) + 6) % 6]);
}

std::uint32_t StickerSpec::hashOf(const QString &text)
{
    std::uint32_t hash = 5381;
    for (char32_t c : text.toUcs4())
        hash = ((hash * 33u) ^ static_cast<std::uint32_t>(c)) & 0x7FFFFFFFu;
    return hash;
}

QString StickerSpec::glyphFromName(const QString &name)
{
    const QStringList parts = splitGraphemes(name);
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        const QList<uint> points = it->toUcs4();
        if (points.isEmpty() || !isLetterOrNumber(points.first()))
            continue;
        bool marksOnly = true;
        for (qsizetype i = 1; i < points.size(); ++i)
            marksOnly = marksOnly && isMark(points.at(i));
        if (marksOnly)
            return *it;
    }
    return QStringLiteral("印");
}

QStringList StickerSpec::graphemes(const QString &text)
{
    return splitGraphemes(text);
}

int StickerSpec::graphemeCount(const QString &text)
{
    return static_cast<int>(splitGraphemes(text).size());
}

bool StickerSpec::isValidGlyph(const QString &glyph)
{
    const QStringList parts = splitGraphemes(glyph);
    if (parts.isEmpty() || parts.size() > 4)
        return false;
    for (const QString &part : parts) {
        bool visible = false;
        for (char32_t c : part.toUcs4()) {
            if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
                return false;
            visible = visible || isVisibleClass(c);
        }
        if (!visible)
            return false;
    }
    return true;
}

boost::json::object StickerSpec::generated(const QString &userId, const std::optional<QString> &avatarSpec,
                                           const QString &name)
{
    const std::uint32_t hash = hashOf(userId);
    // A fixed, fully specified generator: the same sticker on every device.
    std::mt19937 random(hash);
    const auto &shapes = offeredShapes();
    boost::json::object sticker;
    sticker["shape"] = shapes.at(static_cast<qsizetype>(uniformBelow(random, std::uint32_t(shapes.size()))));
    sticker["border"] = static_cast<int>(uniformBelow(random, 8));
    sticker["angle"] = static_cast<int>(uniformBelow(random, 360));
    sticker["background"] = static_cast<int>(uniformBelow(random, 6));
    const QString hueSource = avatarSpec && !avatarSpec->isEmpty() ? *avatarSpec : userId;
    sticker["hue"] = static_cast<int>(hashOf(hueSource) % 360u);
    sticker["glyph"] = glyphFromName(name).toStdString();
    return sticker;
}

boost::json::object StickerSpec::read(const std::optional<boost::json::object> &stored, const QString &userId,
                                      const std::optional<QString> &avatarSpec, const QString &name)
{
    if (!stored)
        return generated(userId, avatarSpec, name);
    boost::json::object copy = *stored;
    if (auto shape = intMember(copy, "shape"); shape && (*shape == 4 || *shape == 7 || *shape == 10))
        copy["shape"] = 0;
    return copy;
}

QColor StickerSpec::groundColor(const boost::json::object &sticker)
{
    if (auto rgb = intMember(sticker, "rgb"))
        return opaque(*rgb);
    return defaultGround(static_cast<int>(intMember(sticker, "background").value_or(0) % 6));
}

QColor StickerSpec::secondGroundColor(const boost::json::object &sticker)
{
    if (auto rgb = intMember(sticker, "gradientRgb"))
        return opaque(*rgb);
    return groundColor(sticker);
}

double StickerSpec::luminance(const QColor &color)
{
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor StickerSpec::glyphColor(const boost::json::object &sticker)
{
    if (auto rgb = intMember(sticker, "textRgb"))
        return opaque(*rgb);
    const QColor mix = lerp(groundColor(sticker), secondGroundColor(sticker), 0.5);
    const QColor ink = luminance(mix) > 0.42 ? QColor::fromRgba(0xFF202127) : QColor::fromRgba(0xFFFFF5DD);
    return lerp(mix, ink, 0.88);
}

bool StickerSpec::equal(const std::optional<boost::json::object> &a, const std::optional<boost::json::object> &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

} // namespace orvane
