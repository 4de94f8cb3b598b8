#pragma once

// A ticket moment: the full-screen ticket scene played over the window of the
// calling page, awaited by the caller. Moments play one at a time: a second
// one waits until the first has ended.

#include "core/providers/ref.h"
#include "features/tasks/api/task_ticket_moments.h"
#include "features/tickets/application/scene/ticket_scene_controller.h"
#include "features/tickets/domain/ticket_models.h"

#include <QPointer>
#include <QQuickItem>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::tickets {

class TicketMoment {
public:
    // Reads the ticket style once. Nothing is shown (notPlayed) while the
    // style is off, motion accents are not allowed or the window has no
    // navigator; otherwise the scene is a modal route on the root navigator
    // of `context`, and its end gives finished, its close button or any
    // other removal of the route skipped.
    static QCoro::Task<TicketMomentResult> play(QPointer<QQuickItem> context, Ref ref, TicketData data,
                                                TicketMomentKind kind, std::optional<QString> peer = std::nullopt);

    // The print and drop times and the print curve of an era's machine.
    static TicketSceneTiming timingOf(TicketEra era);
    // The controller of the scene on show now, if any (screenshots, tests).
    static TicketSceneController *current();
};

// The player the task pages and the banners reach through
// taskTicketMomentsProvider.
class TicketMomentPlayer : public TaskTicketMoments {
public:
    explicit TicketMomentPlayer(Ref &ref);
    QCoro::Task<TicketMomentResult> play(QPointer<QQuickItem> context, TaskSnapshot snapshot, TicketMomentKind kind,
                                         std::optional<QString> peer) override;

private:
    Ref m_ref;
};

} // namespace orvane::tickets
