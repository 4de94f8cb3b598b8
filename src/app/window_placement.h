#pragma once

// The window's size and place across restarts: kept in window_placement.json
// in the application folder, and put back on the screens there are at the
// next start (a window left on a screen that is gone, or larger than the
// screen it lands on, is moved and shrunk onto one).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QWindow;

namespace orvane {

class ClockTimer;

namespace appframe {

struct WindowPlacement {
    QRect geometry; // the normal (not maximized) window, without its frame
    bool maximized = false;
    bool operator==(const WindowPlacement &) const = default;
};

// Neither minimized, maximized nor full screen: the geometry is the window's own.
bool isNormalState(Qt::WindowStates states);

// None when the file is missing or is not a placement this client wrote.
std::optional<WindowPlacement> readWindowPlacement(const QString &path);
bool writeWindowPlacement(const QString &path, const WindowPlacement &placement);

// Where a kept window goes on these screens (their available areas, the
// primary one first): as it was when it lies wholly on one; else onto the
// screen it overlaps most, or centred on the primary screen when it overlaps
// none, moved inside that screen's area and no larger than it (nor smaller
// than `minimum`, unless the screen is).
QRect fitToScreens(const QRect &kept, const QList<QRect> &screens, QSize minimum);

} // namespace appframe

// Keeps one window's placement: restores it before the window is first
// shown, follows the normal geometry once a move or resize has settled (the
// geometry of a maximized or full-screen window is not its own), and writes
// it when it changed and when the application quits.
class WindowPlacementKeeper : public QObject {
    Q_OBJECT
public:
    // How long a geometry must stay unchanged before it is taken: a maximize
    // changes the geometry a moment before its state.
    static constexpr qint64 settleMs = 400;

    WindowPlacementKeeper(QWindow *window, QString path, QObject *parent = nullptr);
    ~WindowPlacementKeeper() override;

    // Puts the kept placement back (when there is one) and shows the window.
    void restoreAndShow();
    // Writes the placement now when it differs from what the file holds.
    void save();

private:
    void geometryChanged();
    void settle();
    std::optional<appframe::WindowPlacement> current() const;

    QPointer<QWindow> m_window;
    QString m_path;
    std::optional<QRect> m_normal;
    std::optional<appframe::WindowPlacement> m_saved;
    std::unique_ptr<ClockTimer> m_settle;
};

} // namespace orvane
