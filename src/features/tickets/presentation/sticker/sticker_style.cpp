#include "features/tickets/presentation/sticker/sticker_style.h"

#include "shared/widgets/avatar/sticker_spec.h"

#include <boost/json.hpp>

namespace orvane::tickets {

namespace {

// The outlines and engravings drawn for a value outside their tables.
constexpr int kFallbackShape = 12;
constexpr int kFallbackBorder = 8;

std::optional<std::int64_t> intMember(const boost::json::object &o, std::string_view key)
{
    const auto *v = o.if_contains(key);
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->as_int64();
    if (v->is_uint64())
        return static_cast<std::int64_t>(v->as_uint64() & 0x7FFFFFFFFFFFFFFFull);
    return std::nullopt;
}

int positiveMod(std::int64_t value, int n)
{
    return static_cast<int>(((value % n) + n) % n);
}

std::optional<QRgb> colourMember(const boost::json::object &o, std::string_view key)
{
    if (auto v = intMember(o, key))
        return 0xFF000000u | (static_cast<std::uint64_t>(*v) & 0xFFFFFFu);
    return std::nullopt;
}

std::optional<QString> glyphMember(const boost::json::object &o)
{
    const auto *v = o.if_contains("glyph");
    if (!v || !v->is_string())
        return std::nullopt;
    const auto &s = v->get_string();
    const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = StickerSpec::graphemes(text);
    return parts.size() <= 4 ? text : parts.mid(0, 4).join(QString());
}

// The map's values as the seal draws them, or nothing when a required key is
// missing or of another type.
std::optional<StickerStyle> readValid(const boost::json::object &map)
{
    const auto shape = intMember(map, "shape");
    const auto border = intMember(map, "border");
    const auto angle = intMember(map, "angle");
    const auto hue = intMember(map, "hue");
    const auto glyph = glyphMember(map);
    if (!shape || !border || !angle || !hue || !glyph)
        return std::nullopt;
    StickerStyle style;
    style.shape = *shape >= 0 && *shape < kFallbackShape ? int(*shape) : kFallbackShape;
    style.border = *border >= 0 && *border < kFallbackBorder ? int(*border) : kFallbackBorder;
    style.angle = positiveMod(*angle, 360);
    style.hue = positiveMod(*hue, 360);
    style.background = positiveMod(intMember(map, "background").value_or(0), 6);
    style.rgb = colourMember(map, "rgb");
    style.gradientRgb = colourMember(map, "gradientRgb");
    style.textRgb = colourMember(map, "textRgb");
    style.gradientAngle = positiveMod(intMember(map, "gradientAngle").value_or(0), 360);
    style.glyph = *glyph;
    if (const auto *font = map.if_contains("font"); font && font->is_string()) {
        if (font->get_string() == "cursive")
            style.font = StickerFont::cursive;
        else if (font->get_string() == "script")
            style.font = StickerFont::script;
    }
    return style;
}

std::optional<boost::json::object> storedSticker(const TicketSigner &signer)
{
    if (!signer.sticker)
        return std::nullopt;
    return *signer.sticker;
}

// The style's colours as a map, for the one colour rule of StickerSpec.
boost::json::object colourMap(const StickerStyle &style)
{
    boost::json::object map;
    map["background"] = style.background;
    if (style.rgb)
        map["rgb"] = *style.rgb & 0xFFFFFFu;
    if (style.gradientRgb)
        map["gradientRgb"] = *style.gradientRgb & 0xFFFFFFu;
    if (style.textRgb)
        map["textRgb"] = *style.textRgb & 0xFFFFFFu;
    return map;
}

} // namespace

QColor StickerStyle::ground() const
{
    return rgb ? QColor::fromRgba(*rgb) : StickerSpec::defaultGround(background);
}

QColor StickerStyle::second() const
{
    return gradientRgb ? QColor::fromRgba(*gradientRgb) : ground();
}

QColor StickerStyle::textColor() const
{
    return StickerSpec::glyphColor(colourMap(*this));
}

StickerStyle StickerStyle::read(const boost::json::object &map, const TicketSigner &fallback)
{
    if (auto style = readValid(map))
        return *style;
    // The generated default always holds every required key.
    return *readValid(StickerSpec::generated(fallback.userId, fallback.avatarPreset, fallback.name));
}

StickerStyle StickerStyle::of(const TicketSigner &signer)
{
    return read(stickerSettings(signer), signer);
}

boost::json::object stickerSettings(const TicketSigner &signer)
{
    return StickerSpec::read(storedSticker(signer), signer.userId, signer.avatarPreset, signer.name);
}

QColor stickerGround(const boost::json::object &style)
{
    return StickerSpec::groundColor(style);
}

QColor stickerTextColor(const boost::json::object &style)
{
    return StickerSpec::glyphColor(style);
}

QStringList stickerFamilies(StickerFont font)
{
    QString first;
    switch (font) {
    case StickerFont::classic:
        first = QStringLiteral("StickerClassic");
        break;
    case StickerFont::cursive:
        first = QStringLiteral("StickerCursive");
        break;
    case StickerFont::script:
        first = QStringLiteral("StickerScript");
        break;
    }
    return {first, QStringLiteral("PingFang SC"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")};
}

} // namespace orvane::tickets
