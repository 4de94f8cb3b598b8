#pragma once

// The drawings of the drag-to-confirm gesture: the liquid fill that follows
// the ring across a card, the glowing ring handle, the one-off success burst
// and the small laurel seal of a confirmed item. Pure functions of their
// inputs and the canvas size: no state and no animation; the only thing kept
// between frames is the corner mask of a card's size.
//
// Angles are radians, clockwise from +x (y grows downwards). An opacity given
// for a colour replaces that colour's alpha.

#include "shared/design/app_v2_palette.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orvane {

enum class TaskWaveDirection { leftToRight, rightToLeft };
enum class TaskWaveTone { approve, reject };

struct TaskWaveFillInput {
    double progress = 0;
    AppV2Palette palette;
    bool reduceMotion = false;
    double wavePhase = 0; // radians
    double sealProgress = 0;
    TaskWaveDirection direction = TaskWaveDirection::rightToLeft;
    TaskWaveTone tone = TaskWaveTone::approve;

    friend bool operator==(const TaskWaveFillInput &, const TaskWaveFillInput &) = default;
};

struct TaskRadiantRingInput {
    double progress = 0;
    bool reverse = false;
    QColor color;
    double intensity = 1;
    double clock = 0;
    bool active = false;
    bool busy = false;
    bool isDark = false;

    friend bool operator==(const TaskRadiantRingInput &, const TaskRadiantRingInput &) = default;
};

struct TaskSealBurstInput {
    double progress = 0;
    double originX = 0;
    AppV2Palette palette;

    friend bool operator==(const TaskSealBurstInput &, const TaskSealBurstInput &) = default;
};

// What one painting drew, for callers that need to know (a painter that drew
// nothing leaves the canvas untouched).
struct TaskWaveFillParts {
    bool body = false;
    int backgroundLayers = 0;
    bool edge = false;
    int bubbles = 0;
    bool sheen = false;
    bool seal = false;
    double energy = 0;
};

struct TaskRadiantRingParts {
    bool glow = false;
    int rays = 0;
    double baseRingOpacity = 0;
    // Sweep of the arc in radians (0: no arc).
    double arcSweep = 0;
    double arcStart = 0;
};

struct TaskSealBurstParts {
    bool sheen = false;
    int rings = 0;
    int sparks = 0;
    bool flash = false;
};

// The wave energy E for a fill level: strongest at half fill, flat at both ends.
double taskWaveEnergy(double progress, bool reduceMotion);

TaskWaveFillParts paintTaskWaveFill(QPainter &painter, QSizeF size, const TaskWaveFillInput &in);
TaskRadiantRingParts paintTaskRadiantRing(QPainter &painter, QSizeF size, const TaskRadiantRingInput &in);
TaskSealBurstParts paintTaskSealBurst(QPainter &painter, QSizeF size, const TaskSealBurstInput &in);
void paintTaskLaurelSeal(QPainter &painter, QPointF centre, const QColor &color, double radius);

// Whether roundTaskCardCorners can cut this painter's canvas for a card of
// `size`: a painter that is only scaled and translated, blending over, unclipped,
// with the card's edges on whole device pixels.
bool canRoundTaskCardCorners(const QPainter &painter, QSizeF size);
// Cuts a drawing on a canvas of its own (clear before it was drawn) to the box
// `size` with corners of `radius`, with the soft edge a clip to that rounded box
// gives. Painting first and cutting the four corners afterwards keeps every fill
// on its fast path, where a clip path sends each one to the slow one. The mask
// is kept per size, radius and pixel ratio.
void roundTaskCardCorners(QPainter &painter, QSizeF size, double radius);

} // namespace orvane
