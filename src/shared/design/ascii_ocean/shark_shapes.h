#pragma once

#include "shared/design/ascii_ocean/ocean_world.h"

#include <array>
#include <cstddef>

namespace orvane::ocean {

// The body shapes of the shark kinds, as seen from above. Positions along the
// body run from the snout (0) to the tail tip (1); every position and width is
// a fraction of the body length.

// The flat head of the hammer kinds.
struct Head {
    double halfSpan; // half-width of the head
    double sweep;    // how far the front edge curves back towards the tips
    double chord;    // depth of the head along the body
    double notch;    // how far the middle of the front edge is pushed back
};

// Whether a kind marks a point of its skin or pectoral fins (drawn as the
// mark part): position along the body, signed lateral distance in pixels,
// body length.
using MarkTest = bool (*)(double u, double lateral, double length);

struct Shape {
    double (*halfWidth)(double u);
    double widest;                  // the profile's largest half-width (at its shoulders)
    std::array<double, 4> pectoral; // root from [0] to [1], tip at [2], [3]·length the fin length
    bool notched;                   // a notch cut out of the pectoral fin's trailing edge
    std::array<double, 4> pelvic;   // root from [0] to [1], tip at [2], [3] out
    double caudal;                  // lateral reach of the tail lobes, 0 for none
    std::array<double, 2> dorsal;   // the dorsal ridge's stretch along the midline
    std::array<double, 2> dorsal2;  // the second dorsal fin's stretch
    const Head *head;               // the hammer head, or null
    bool hasEyes;                   // eyes on the flanks (hammer kinds carry them on the head)
    std::array<double, 2> eyes;
    std::array<double, 2> gills; // the stretch of the five gill slits
    std::array<double, 3> tint;  // red, green and blue factors
    MarkTest marks;              // null: the kind marks nothing
};

// The half-width profiles, u from 0 to 1.
double classicHalfWidth(double u);
double tigerHalfWidth(double u);
double makoHalfWidth(double u);
double nurseHalfWidth(double u);
double zebraHalfWidth(double u);
double thresherHalfWidth(double u);
double hammerHalfWidth(double u);
double greatHammerHalfWidth(double u);

constexpr std::size_t sharkKindCount = 8;

// The shape of a kind (indexed by the kind's value).
const Shape &shapeOf(SharkKind kind);

} // namespace orvane::ocean
