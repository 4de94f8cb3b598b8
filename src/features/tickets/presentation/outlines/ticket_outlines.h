#pragma once

#include "features/tickets/application/ticket_style.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace orvane::tickets {

struct TicketSkin;

// A full ticket's outline, 300 wide and `height` (rounded to a whole pixel)
// tall, cached for the life of the process by era and rounded height. The
// reference stays valid as long as the process.
const QPainterPath &ticketPath(TicketEra era, double height);
// A stub's outline, `width` (rounded) wide and 84 tall, cached likewise.
const QPainterPath &stubPath(TicketEra era, double width);
// The outlines built afresh, without the caches (the caches' builders).
QPainterPath buildPath(TicketEra era, int height);
QPainterPath buildStubPath(TicketEra era, int width);
// How many outlines each cache holds (tests).
int ticketPathCacheSize();
int stubPathCacheSize();

// The heraldic crest scaled into `rect`; leaves the painter's state as it was.
void paintTicketCrest(QPainter &painter, const QRectF &rect);

// The paper painters, each into the box it is given (in logical pixels).
// Behind a full ticket: its drop shadow and edge.
void paintTicketShadow(QPainter &painter, const TicketSkin &skin, double height);
// A whole stub's paper (width × 84).
void paintStub(QPainter &painter, const TicketSkin &skin, double width);
// The perforation under the header (width × 2).
void paintPerforation(QPainter &painter, const TicketSkin &skin, double width);
// The dashed outline of an empty stamp slot into its box.
void paintDashedOutline(QPainter &painter, const TicketSkin &skin, const QSizeF &box);
// The shape that outline dashes: an ellipse (medieval, industrial), a pill
// (modern) or a rectangle (future), inset from the box.
QPainterPath slotOutline(TicketEra era, const QSizeF &box);

} // namespace orvane::tickets
