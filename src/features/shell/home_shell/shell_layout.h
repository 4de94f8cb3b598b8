#pragma once

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace orvane::shelllayout {

// The page frame the shell's body sits in, inside the area right of the rail.
struct BodyFrame {
    double maxWidth; // 0 means unlimited
    bool sideMargin; // the scaffold's side margins
    bool resizeForKeyboard;
};

// Wide: no maximum width, no side margins, shrinking for the keyboard.
// Narrow: 1200 px at most and side margins while the tab shows no detail,
// the full width and the keyboard's room while it does.
BodyFrame bodyFrame(bool wide, bool hasDetail);

// The body's rectangle in an area of that size (keyboard = the keyboard's
// height over the window, 0 when none is up).
QRectF bodyRect(double areaWidth, double areaHeight, bool wide, bool hasDetail, double keyboard = 0);

} // namespace orvane::shelllayout

namespace orvane::shell {

// ShellLayout.bodyRect(width, height, wide, hasDetail, keyboard) for the shell.
class ShellLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ShellLayout(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QRectF bodyRect(double areaWidth, double areaHeight, bool wide, bool hasDetail, double keyboard) const
    {
        return shelllayout::bodyRect(areaWidth, areaHeight, wide, hasDetail, keyboard);
    }
};

} // namespace orvane::shell
