#pragma once

#include "features/tickets/domain/ticket_models.h"

#include <QColor>
#include <QString>
#include <boost/json/fwd.hpp>
#include <optional>

namespace orvane::tickets {

enum class StickerFont { classic, cursive, script };

// A sticker map read once into what the seal draws. Every value is checked
// where it enters: a map without one of the required keys ("shape",
// "border", "angle", "hue", "glyph"), or with one of another type, is the
// signer's default sticker; "background" is taken mod 6, colours keep their
// low 24 bits, the glyph its first four graphemes, "angle" and "hue" are
// taken mod 360.
struct StickerStyle {
    int shape = 0;
    int border = 0;
    int angle = 0;                                 // 0..359
    int hue = 0;                                   // 0..359
    int background = 0;                            // 0..5
    std::optional<QRgb> rgb, gradientRgb, textRgb; // opaque
    int gradientAngle = 0;
    QString glyph;
    StickerFont font = StickerFont::classic;

    // The ground, the gradient's second colour (the ground without one) and
    // the glyph colour.
    QColor ground() const;
    QColor second() const;
    QColor textColor() const;

    // `map` read as above; `fallback` gives the default it falls back to.
    static StickerStyle read(const boost::json::object &map, const TicketSigner &fallback);
    static StickerStyle of(const TicketSigner &signer);

    friend bool operator==(const StickerStyle &, const StickerStyle &) = default;
};

// The effective sticker map of a signer: a copy of theirs with a retired
// shape (4, 7, 10) read as 0, or the default from their id, avatar and name.
boost::json::object stickerSettings(const TicketSigner &signer);
// The ground colour of a map ("rgb" when it is an integer, else the
// "background" preset) and its glyph colour (the 88 % rule).
QColor stickerGround(const boost::json::object &style);
QColor stickerTextColor(const boost::json::object &style);

// The family list of a glyph font.
QStringList stickerFamilies(StickerFont font);

} // namespace orvane::tickets
