#pragma once

// What the room's actions need of the room's list view: its scroll position
// (offset 0 is the newest end), which rows are built, jumps and animations,
// and the end of a frame. The page's list implements it; tests lay rows out
// themselves.

#include <QString>
#include <qcoro/qcorotask.h>

namespace orvane::chat {

class RoomViewport {
public:
    virtual ~RoomViewport() = default;
    // The list has a scroll position.
    virtual bool attached() const = 0;
    virtual double offset() const = 0;
    virtual double maxExtent() const = 0;
    virtual double viewportHeight() const = 0;
    // The free space under the newest row: the bottom bar, 8 px and its distance from the bottom.
    virtual double freeSpace() const = 0;
    virtual bool isRowBuilt(const QString &rowKey) const = 0;
    // Moves at once.
    virtual void jumpTo(double offset) = 0;
    // Ends after the next frame has been laid out.
    virtual QCoro::Task<> nextFrame() = 0;
    // Brings a row into view at the alignment (0 bottom … 1 top) over ms,
    // building it first where it is not built.
    virtual QCoro::Task<> revealRow(QString rowKey, double alignment, int ms) = 0;
    virtual QCoro::Task<> animateTo(double offset, int ms) = 0;
};

} // namespace orvane::chat
