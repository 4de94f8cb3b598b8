#pragma once

#include "shared/design/sprite/sprite_colors.h"
#include "shared/design/sprite/sprite_face.h"
#include "shared/design/sprite/sprite_mood.h"
#include "shared/design/sprite/sprite_pose.h"

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <optional>
#include <vector>

class QPainter;

namespace orvane {

// What one drawn shape of the mascot is, for the painter and for tests.
enum class SpritePart {
    shadow,
    body,
    angerTint,
    highlight,
    thoughtDot,
    eyeStar,
    eyeWink,
    eyeBar,
    eyeArc,
    eyeClosed,
    eyeOpen,
    brow,
    lens,
    glint,
    bridge,
    tearStream,
    tearDrop,
    cheek,
    mouthOpen,
    mouthSmirk,
    mouthFlat,
    mouthCurve,
    sleepZ,
    // accessories, drawn outside the body's frame
    heart,
    sparkle,
    badgeRing,
    badge,
    checkMark,
    angerArc,
    hat,
    hatStripe,
    pompom,
    hatConfetti,
    rosette,
    rosetteCentre,
    sweatDrop,
    sweatGlint,
    arm,
    armHeart,
    hand,
    motionArc,
    questionCurve,
    questionDot,
    dot,
    saluteHand,
};

// One filled or stroked path. The path is in the coordinates of `transform`,
// which maps them into the mascot's box (w wide, 1.12·w high).
struct SpriteShape {
    SpritePart part;
    QPainterPath path;
    QTransform transform;
    QBrush brush;        // the fill, when pen is NoPen
    QPen pen{Qt::NoPen}; // the stroke, when set
    int index = 0;       // side (−1, +1) or position of a repeated piece

    bool stroked() const { return pen.style() != Qt::NoPen; }
    QColor color() const { return stroked() ? pen.color() : brush.color(); }
    // Bounds in box coordinates (strokes without their width).
    QRectF bounds() const { return transform.map(path).boundingRect(); }
};

// The inputs of one frame: mood, accessory and the three controllers' values.
struct SpriteFrameInput {
    SpriteMood mood = SpriteMood::idle;
    SpriteAccessory accessory = SpriteAccessory::none;
    double action = 1.0;        // action progress; 1 is the rest pose
    double blink = 1.0;         // 1 with the eyes open
    std::optional<double> loop; // the loop's value while looping

    friend bool operator==(const SpriteFrameInput &, const SpriteFrameInput &) = default;
};

// Draws the mascot from vector shapes, with no image assets: a shaded ball
// with a soft shadow, a face and an optional accessory.
class SpritePainter {
public:
    static double bodyRadius(double width) { return 0.43 * width; }
    // Where a frame may draw, in box coordinates: the body rises, tilts and
    // carries accessories beyond its box (mostly above and to the right).
    static QRectF paintBounds(double width);
    // The body's centre after the pose's lift and shift.
    static QPointF bodyCentre(double width, const SpritePose &pose);
    // The eyes' openness after blink and pose scale, 0..1.5.
    static double eyeOpenness(const SpriteFace &face, const SpritePose &pose, double blink);

    // Every shape of one frame, in drawing order.
    static std::vector<SpriteShape> compose(double width, const SpriteFrameInput &input, const SpriteColors &colors);
    // Draws one frame into a box of `width` (height 1.12·width) at the
    // painter's current origin.
    static void paint(QPainter &painter, double width, const SpriteFrameInput &input, const SpriteColors &colors);
    static void draw(QPainter &painter, const std::vector<SpriteShape> &shapes);

    // A four-pointed sparkle of half-size s.
    static QPainterPath star(QPointF centre, double s);
    // A heart of size s; empty when s ≤ 0.
    static QPainterPath heart(QPointF centre, double s);
};

// The accessories that sit outside the face, drawn around the body centre c
// with radius r and progress b, after the body's frame is left: they follow
// the centre but neither tilt nor squash with the body.
namespace sprite {
void composeAccessory(std::vector<SpriteShape> &out, SpriteAccessory accessory, QPointF c, double r, double b,
                      const SpriteColors &colors);
}

} // namespace orvane
