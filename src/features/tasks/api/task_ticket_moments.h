#pragma once

// The paper moments the task pages play around a task: the send scene after
// publishing, the receive scene when a task arrives, the receipt scene after
// the final confirmation. The pages ask through this face; the tickets
// feature, which builds on the task records, installs the player. Without one
// nothing plays and every page keeps its ordinary feedback.

#include "core/providers/provider.h"
#include "features/tasks/api/task_models.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace orvane {

enum class TicketMomentKind { receipt, send, receive };
// finished: the scene ran to its end; skipped: it was closed before; notPlayed: nothing was shown.
enum class TicketMomentResult { finished, skipped, notPlayed };

class TaskTicketMoments {
public:
    virtual ~TaskTicketMoments() = default;

    // Plays `kind` for `snapshot` over the window of `context` (its root
    // navigator, motion setting and theme); `peer` is the other person's
    // display name. The plain player shows nothing.
    virtual QCoro::Task<TicketMomentResult> play(QPointer<QQuickItem> context, TaskSnapshot snapshot,
                                                 TicketMomentKind kind, std::optional<QString> peer);

    using Factory = std::function<std::shared_ptr<TaskTicketMoments>(Ref &)>;
    // The player the provider builds from now on (the tickets feature's registration).
    static void install(Factory factory);
    static std::shared_ptr<TaskTicketMoments> make(Ref &ref);
};

// The peer of a send: the only assignee's name, "<first> 等 <n> 人" for
// several, none for none.
std::optional<QString> sendPeerText(const QStringList &assigneeNames);

inline const Provider<TaskTicketMoments> taskTicketMomentsProvider{
    QStringLiteral("taskTicketMoments"), [](Ref &ref) { return TaskTicketMoments::make(ref); }};

} // namespace orvane
