/*
 * Restores a window's geometry at start and writes it back as it changes. The keeper reads the
 * stored placement, fits it to the present screens and shows the window; from then on each
 * geometry or state signal restarts one timer, and its expiry records the normal geometry and
 * saves. Quitting saves too, taking in a change that is still waiting on the timer. The last
 * placement read or written is remembered, so an unchanged one costs no write.
 */
#include "app/window_placement.h"

#include "core/json/json_document.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/platform/private_files.h"
#include "core/time/clock.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace orvane {

namespace appframe {

namespace {
// Larger than any screen: a size beyond it is not one this client wrote.
constexpr qint64 kLargest = 100000;
} // namespace

bool isNormalState(Qt::WindowStates states)
{
    return !(states & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

std::optional<WindowPlacement> readWindowPlacement(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        // At most 4096 bytes are read; content that does not parse, or lacks a usable field,
        // throws and ends in the catch below.
        const JsonDocument doc = JsonDocument::parse(file.read(4096));
        const JsonObject o = jsonMap(doc.root(), "windowPlacement");
        const qint64 x = jsonInt(field(o, "x"), "windowPlacement.x");
        const qint64 y = jsonInt(field(o, "y"), "windowPlacement.y");
        const qint64 width = jsonInt(field(o, "width"), "windowPlacement.width");
        const qint64 height = jsonInt(field(o, "height"), "windowPlacement.height");
        const bool maximized = jsonBool(field(o, "maximized"), "windowPlacement.maximized");
        const auto inRange = [](qint64 v, qint64 low) { return v >= low && v <= kLargest; };
        // Checked as 64-bit values, before the narrowing to int. Positions may be negative, as on
        // a screen left of the primary one; sizes start at 1.
        if (!inRange(x, -kLargest) || !inRange(y, -kLargest) || !inRange(width, 1) || !inRange(height, 1))
            return std::nullopt;
        return WindowPlacement{QRect(int(x), int(y), int(width), int(height)), maximized};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool writeWindowPlacement(const QString &path, const WindowPlacement &p)
{
    const boost::json::object o{{"x", p.geometry.x()},
                                {"y", p.geometry.y()},
                                {"width", p.geometry.width()},
                                {"height", p.geometry.height()},
                                {"maximized", p.maximized}};
    return writeFileAtomically(path, QByteArray::fromStdString(writeJson(o)));
}

QRect fitToScreens(const QRect &kept, const QList<QRect> &screens, QSize minimum)
{
    if (screens.isEmpty() || kept.isEmpty())
        return kept;
    for (const QRect &screen : screens)
        if (screen.contains(kept))
            return kept;
    // Stays -1 when no screen is overlapped. The comparison below is strict, so of two equal
    // overlaps the earlier screen wins.
    int best = -1;
    qint64 bestOverlap = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect overlap = kept.intersected(screens[i]);
        // Widened before multiplying: 100000 by 100000 would overflow an int.
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestOverlap) {
            bestOverlap = area;
            best = i;
        }
    }
    const QRect area = best < 0 ? screens.first() : screens[best];
    // The minimum is itself cut to the area, so the size never exceeds the screen. A 2000x900
    // window on a 1920x1040 area with minimum 800x600 becomes 1920x900.
    const QSize size = kept.size().boundedTo(area.size()).expandedTo(minimum.boundedTo(area.size()));
    if (best < 0)
        return QRect(
            QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2), size);
    // The size fits the area, so the upper bound is never below the lower. With an area from 0 to
    // 1920 and a width of 800, x = 1500 becomes 1120.
    const int x = std::clamp(kept.x(), area.x(), area.x() + area.width() - size.width());
    const int y = std::clamp(kept.y(), area.y(), area.y() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

} // namespace appframe

WindowPlacementKeeper::WindowPlacementKeeper(QWindow *window, QString path, QObject *parent)
    : QObject(parent), m_window(window), m_path(std::move(path)), m_settle(Clock::instance().createTimer())
{
    // One shot, restarted by every change, so a drag leads to one save after it ends rather than
    // one per step.
    m_settle->setSingleShot(true);
    m_settle->setCallback([this] { settle(); });
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, &WindowPlacementKeeper::geometryChanged);
    connect(window, &QWindow::windowStateChanged, this, &WindowPlacementKeeper::geometryChanged);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, &WindowPlacementKeeper::save);
}

WindowPlacementKeeper::~WindowPlacementKeeper() = default;

void WindowPlacementKeeper::restoreAndShow()
{
    if (!m_window)
        return;
    // Also the baseline save() compares with; without a stored placement the first save writes.
    m_saved = m_path.isEmpty() ? std::nullopt : appframe::readWindowPlacement(m_path);
    if (m_saved) {
        QList<QRect> screens;
        // The primary screen goes first because fitToScreens falls back to the first entry.
        if (QScreen *primary = QGuiApplication::primaryScreen())
            screens.append(primary->availableGeometry());
        for (QScreen *screen : QGuiApplication::screens())
            if (screen != QGuiApplication::primaryScreen())
                screens.append(screen->availableGeometry());
        m_window->setGeometry(appframe::fitToScreens(m_saved->geometry, screens, m_window->minimumSize()));
    }
    // Taken before showing, so a window that starts maximized still has a normal geometry to save.
    m_normal = m_window->geometry();
    if (m_saved && m_saved->maximized)
        m_window->showMaximized();
    else
        m_window->show();
}

void WindowPlacementKeeper::geometryChanged()
{
    m_settle->start(settleMs);
}

void WindowPlacementKeeper::settle()
{
    if (!m_window || !m_window->isVisible())
        return;
    // In any other state the last normal geometry stands, and only the maximized flag can change
    // what is saved.
    if (appframe::isNormalState(m_window->windowStates()))
        m_normal = m_window->geometry();
    save();
}

std::optional<appframe::WindowPlacement> WindowPlacementKeeper::current() const
{
    if (!m_window || !m_normal)
        return std::nullopt;
    return appframe::WindowPlacement{*m_normal, m_window->windowStates().testFlag(Qt::WindowMaximized)};
}

void WindowPlacementKeeper::save()
{
    // A running timer means a change that settle() has not taken yet. It is taken here, or
    // quitting within the settle time would lose the last move.
    if (m_window && m_settle->isActive() && m_window->isVisible() &&
        appframe::isNormalState(m_window->windowStates())) {
        m_settle->stop();
        m_normal = m_window->geometry();
    }
    const std::optional<appframe::WindowPlacement> now = current();
    if (!now || now == m_saved || m_path.isEmpty())
        return;
    // Updated only after a successful write, so after a failure the next save tries again.
    if (appframe::writeWindowPlacement(m_path, *now))
        m_saved = now;
    else
        AppLogger::instance().warn(QStringLiteral("窗口位置保存失败"), m_path);
}

} // namespace orvane
