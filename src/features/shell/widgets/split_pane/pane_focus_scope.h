#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane::shell {

namespace panefocus {

enum class Direction { left, right, up, down };

// The candidate an arrow key moves to from `from`: the nearest one that lies
// wholly beyond `from`'s edge in that direction, nearness counting the
// sideways offset double; -1 when none does (the pane's edge).
int pick(const QRectF &from, const std::vector<QRectF> &candidates, Direction direction);

} // namespace panefocus

// A focus scope whose arrow keys move the focus among its own focusable
// items by their position and stop at its edges: an arrow key that finds
// nothing further in its direction is taken here and goes no further out.
class PaneFocusScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PaneFocusScope(QQuickItem *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace orvane::shell
