/*
 * Turns camera frames into one result: the page's route closes with the first ticket id found. Two
 * flags steer it and neither is ever cleared: one ends detection, the other switches the hint. A
 * frame counts only while the page's route and those around it are current.
 */
#include "features/tickets/application/scanner/ticket_scanner_controller.h"

#include "features/tickets/domain/ticket_models.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"

namespace orvane::tickets {

std::optional<QString> ticketIdOf(const QrCapture &capture)
{
    for (const std::optional<QString> &raw : capture.codes)
        if (std::optional<QString> id = TicketCode::match(raw.value_or(QString())))
            return id;
    return std::nullopt;
}

void TicketScannerController::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

QString TicketScannerController::hintText() const
{
    return m_invalid ? QStringLiteral("未识别为任务票，请对准票面左下角的二维码。")
                     : QStringLiteral("将票面左下角的二维码对准相机，轻点画面可对焦");
}

bool TicketScannerController::onTopRoute() const
{
    if (!m_view || !m_view->window())
        return false;
    const OrvaneRoute *route = routeOf(m_view);
    if (!route)
        return false;
    // A pane's navigator lies on a route of the navigator around it: a dialog
    // on the window's root navigator covers the pages of every pane.
    while (route) {
        // Each route on the way out must be current; the walk ends well when no further navigator
        // or route encloses the page.
        if (!route->isCurrent())
            return false;
        const OrvaneNavigator *navigator = route->navigator();
        route = navigator ? routeOf(navigator->parentItem()) : nullptr;
    }
    return true;
}

void TicketScannerController::detect(const orvane::QrCapture &capture)
{
    if (m_handled || !onTopRoute())
        return;
    if (const std::optional<QString> id = ticketIdOf(capture)) {
        // Set before the signal and the close, so a frame arriving during either is ignored.
        m_handled = true;
        emit handledChanged();
        routeOf(m_view)->close(*id);
        return;
    }
    // Signalled once only; a ticket code in a later frame is still accepted.
    if (!m_invalid) {
        m_invalid = true;
        emit invalidChanged();
    }
}

void TicketScannerController::back()
{
    if (OrvaneRoute *route = m_view ? routeOf(m_view) : nullptr)
        route->maybePop();
}

} // namespace orvane::tickets
