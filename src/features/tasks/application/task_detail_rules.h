#pragma once

// What the task detail page derives from a task: the tags of its header, the
// three stations of its gate path, the item sections and, for each item, why
// it cannot be confirmed now, where it stands in its dependency flow and
// whether it is the next one to act on; who may use which action; the texts
// of the banners and of the error view; when the completion moment plays.
// Plain functions over the records, shared by the page's controller and tests.

#include "features/tasks/api/task_models.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_detail_rows.h"

#include <QList>
#include <QString>
#include <array>
#include <exception>
#include <optional>

namespace orvane::detailpage {

// "「" + the item's name + "」": the trimmed title, else the text as stored,
// cut to 14 UTF-16 code units and "…".
QString itemLabel(const TaskItemView &item);

// Why the item cannot be confirmed now; none when it can.
std::optional<QString> blockedReason(const TaskSnapshot &snapshot, const TaskItemView &item);

// "第 <n> 步 · …" for an item inside a dependency flow of its kind; none otherwise.
std::optional<QString> dependencyNote(const TaskSnapshot &snapshot, const TaskItemView &item);

// The first item (all kinds, list order) without a blocked reason that is
// not done or awaits my co-confirmation.
std::optional<QString> nextActionableItemId(const TaskSnapshot &snapshot);

enum class StationState { done, current, locked };

struct Station {
    QString name;
    QString status;
    StationState state = StationState::locked;
    // The name, a blank, the status: what assistive technology reads.
    QString accessibleName() const { return name + QLatin1Char(' ') + status; }
};
std::array<Station, 3> gateStations(const TaskSnapshot &snapshot);

struct SectionHeader {
    QString name;
    int done = 0;
    int total = 0;
    QString note; // empty: none
    bool complete() const { return total >= 1 && done >= total; }
    QString count() const { return QString::number(done) + QLatin1Char('/') + QString::number(total); }
};
SectionHeader preconditionHeader(const TaskSnapshot &snapshot);
SectionHeader actionHeader(const TaskSnapshot &snapshot);
SectionHeader finalHeader(const TaskSnapshot &snapshot);

// "已作废" / "已完成" / "进行中" / "未开始", with its colour.
struct StatusTag {
    QString text;
    DetailStatusTone role = DetailStatusTone::muted;
};
StatusTag statusTag(const TaskSnapshot &snapshot);
// URGENT and not completed; a voided urgent task keeps it.
bool showsUrgentTag(const TaskSnapshot &snapshot);

// Who sees which action of the actions section.
struct ActionFlags {
    bool manager = false;
    bool creator = false;
    bool deletable = false;
    bool any() const { return manager || creator || deletable; }
    bool clearUrgent = false; // creator and the task is an active urgent one
};
ActionFlags actionFlags(const TaskSnapshot &snapshot, const QString &userId);

// The share button: a public task of a space.
bool canShare(const TaskSnapshot &snapshot);
// The edit button: not voided and the task or its assignees may be changed.
bool canEdit(const TaskSnapshot &snapshot);

QString cancelledBannerText(const TaskSnapshot &snapshot);
QString completedBannerText(const TaskSnapshot &snapshot);
QString softBannerText(const std::exception_ptr &error);

// The error view's message and detail line for a failed load.
struct ErrorLines {
    QString message;
    QString detail;
};
ErrorLines errorLines(const std::exception_ptr &error);

// Whether evidence may be added to the item now.
bool evidenceCanAdd(const TaskSnapshot &snapshot, const TaskItemView &item, bool online);
// Whether the item's evidence panel is shown at all.
bool evidenceShown(const TaskSnapshot &snapshot, const TaskItemView &item, const QList<AttachmentMeta> &staged,
                   bool online);

// The attachments row of the information section: value and subtitle.
struct ExpiryLines {
    QString value;
    QString subtitle;
};
ExpiryLines attachmentsExpiry(Instant expiresAt, Instant now);

// A live transition to completed: both states carry a snapshot, the earlier
// one is not the cached copy, it was not completed and the new one is.
bool completionMomentDue(const tasks::TaskDetailState &before, const tasks::TaskDetailState &after);

} // namespace orvane::detailpage
