#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <boost/json.hpp>
#include <cstdint>
#include <optional>

namespace orvane {

// A user's profile sticker as the JSON object the service stores, and the
// rules every reader applies before drawing it.
class StickerSpec {
public:
    // Offered shapes, in value order (4, 7 and 10 are retired).
    static const QList<int> &offeredShapes();
    static QString shapeName(int shape);
    static QString borderName(int border);
    // The six default grounds by `background`.
    static QColor defaultGround(int background);

    // What a reader draws: the stored sticker with a retired shape read as 0,
    // or, without one, the sticker generated from the user's id, avatar and name.
    static boost::json::object read(const std::optional<boost::json::object> &stored, const QString &userId,
                                    const std::optional<QString> &avatarSpec, const QString &name);
    static boost::json::object generated(const QString &userId, const std::optional<QString> &avatarSpec,
                                         const QString &name);

    // 5381, then hash = ((hash * 33) ^ codePoint) & 0x7FFFFFFF per code point.
    static std::uint32_t hashOf(const QString &text);
    // The last user-perceived character that is a letter or a number (with
    // any combining marks after it); "印" when there is none.
    static QString glyphFromName(const QString &name);
    // 1 to 4 user-perceived characters, no whitespace or control character,
    // each holding a letter, number, punctuation mark or symbol.
    static bool isValidGlyph(const QString &glyph);
    static int graphemeCount(const QString &text);
    // The user-perceived characters of text, in order.
    static QStringList graphemes(const QString &text);

    static QColor groundColor(const boost::json::object &sticker);
    static QColor secondGroundColor(const boost::json::object &sticker);
    static QColor glyphColor(const boost::json::object &sticker);
    // Relative luminance of an sRGB colour (0 black .. 1 white).
    static double luminance(const QColor &color);

    // The same keys with equal values; a missing sticker equals only a missing one.
    static bool equal(const std::optional<boost::json::object> &a, const std::optional<boost::json::object> &b);
};

} // namespace orvane
