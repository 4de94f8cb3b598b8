// A task read from arbitrary JSON, then arbitrary realtime frames applied to
// it as task events. Properties:
//   - reading the task and decoding a frame throw nothing but the JSON parse
//     and format errors; the appliers throw nothing at all;
//   - the sequence and the version of a task or a row never go back;
//   - an event at a sequence already included gives the snapshot itself;
//   - an event applied twice gives what applying it once gives: again at its
//     own sequence (the result itself), and again at the next sequence (the
//     same task but for its sequence and version);
//   - ids that were unique stay unique;
//   - the index kept with a result gives what building it again gives.
//
// Input: parts split at 0xff bytes; the first is the task, the rest frames.
#include "core/json/json_document.h"
#include "core/json/json_format_exception.h"
#include "core/realtime/realtime_codec.h"
#include "features/tasks/domain/task_realtime_apply.h"
#include "fuzz_support.h"

#include <QSet>
#include <QStringList>
#include <limits>

using namespace orvane;

namespace {

QString text(const std::optional<QString> &s)
{
    return s ? QStringLiteral("'") + *s + QStringLiteral("'") : QStringLiteral("-");
}

QString text(const std::optional<Instant> &t)
{
    return t ? QString::number(qint64(t->time_since_epoch().count())) : QStringLiteral("-");
}

QString number(qint64 n)
{
    return QString::number(n);
}

// Everything the appliers can change, but the sequence and the version. Fields
// are joined, not formatted: a value may hold any text.
QString describe(const TaskSnapshot &s)
{
    QStringList out{s.title,
                    s.description,
                    s.lifecycleStatus,
                    number(int(s.priority)),
                    text(s.completedAt),
                    text(s.cancelledAt),
                    text(s.cancelReason),
                    number(s.gates.preconditionsComplete),
                    number(s.gates.actionsComplete),
                    number(s.gates.finalReady),
                    number(int(s.executionStatus)),
                    number(qint64(s.updatedAt.time_since_epoch().count()))};
    for (const AssigneeView &a : s.assignees)
        out << QStringLiteral("assignee") << a.id << a.displayName << text(a.avatarPreset);
    for (const TaskItemView &i : s.items) {
        out << QStringLiteral("item") << i.id << number(int(i.kind)) << number(i.sortOrder) << number(i.currentVersion)
            << text(i.content.title) << i.content.text << i.content.attachments.join(u',') << number(i.edited)
            << number(i.confirmed) << text(i.myConfirmationId) << number(i.canConfirm) << number(i.canRevokeOwn)
            << i.dependsOn.join(u',') << i.blockedBy.join(u',') << number(i.dependencyLevel);
        for (const ConfirmationView &c : i.activeConfirmations)
            out << QStringLiteral("confirmation") << c.id << c.userId << c.displayName << number(c.eventSequence)
                << text(c.avatarPreset) << c.attachmentIds.join(u',');
    }
    return out.join(u'\x1f');
}

bool uniqueIds(const TaskSnapshot &s)
{
    QSet<QString> seen;
    for (const TaskItemView &i : s.items)
        if (seen.contains(i.id))
            return false;
        else
            seen.insert(i.id);
    return true;
}

std::optional<TaskSnapshot> readTask(const QByteArray &json)
{
    try {
        const JsonDocument document = JsonDocument::parse(std::string_view(json.constData(), size_t(json.size())));
        JsonObject root;
        if (document.root().element().get(root) != simdjson::SUCCESS)
            return std::nullopt;
        return TaskSnapshot::fromJson(root);
    } catch (const JsonParseException &) {
        return std::nullopt;
    } catch (const JsonFormatException &) {
        return std::nullopt;
    }
}

std::optional<RealtimeTaskEvent> readEvent(const QByteArray &frame)
{
    try {
        const auto envelope = RealtimeCodec::decode(QString::fromUtf8(frame));
        if (const auto *task = envelope ? std::get_if<TaskEventEnvelope>(&*envelope) : nullptr)
            return task->event;
    } catch (const JsonParseException &) {
    } catch (const JsonFormatException &) {
    }
    return std::nullopt;
}

const std::optional<QString> me = QStringLiteral("u1");

void checkRow(const TaskSnapshot &task, const RealtimeTaskEvent &e)
{
    TaskListItem row;
    row.id = task.id;
    row.taskVersion = task.taskVersion;
    row.assignees = task.assignees;
    const auto once = applyTaskEventToListItem(row, e);
    if (!once)
        return;
    if (once->taskVersion < row.taskVersion)
        fuzz::fail("a row's version never goes back");
    RealtimeTaskEvent next = e;
    next.sequence = e.sequence + 1;
    const auto twice = applyTaskEventToListItem(*once, next);
    if (!twice || twice->assignees != once->assignees || twice->title != once->title ||
        twice->lifecycleStatus != once->lifecycleStatus)
        fuzz::fail("a row event applied twice gives what applying it once gives", e.type);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 9);
    std::optional<TaskSnapshot> task = readTask(parts.value(0));
    if (!task)
        return 0;
    for (qsizetype p = 1; p < parts.size(); ++p) {
        const auto event = readEvent(parts.at(p));
        if (!event)
            continue;
        const RealtimeTaskEvent &e = *event;
        (void)timelineEventFromRealtime(e);
        checkRow(*task, e);

        const TaskSnapshot &before = *task;
        const auto once = applyTaskEventToSnapshot(me, e, before);
        if (e.sequence <= before.lastEventSequence) {
            if (!once || once->lastEventSequence != before.lastEventSequence || describe(*once) != describe(before))
                fuzz::fail("an event already included gives the snapshot itself", e.type);
            continue;
        }
        if (!once)
            continue;
        if (once->lastEventSequence < before.lastEventSequence || once->taskVersion < before.taskVersion)
            fuzz::fail("the sequence and the version never go back", e.type);
        const bool unique = uniqueIds(before);
        if (unique && !uniqueIds(*once))
            fuzz::fail("ids stay unique", e.type);
        const QString described = describe(*once);

        TaskSnapshot rebuilt = before;
        rebuilt.itemIndex.reset();
        const auto fresh = applyTaskEventToSnapshot(me, e, rebuilt);
        if (!fresh || describe(*fresh) != described)
            fuzz::fail("the kept index gives what building it again gives", e.type);

        const auto again = applyTaskEventToSnapshot(me, e, *once);
        if (!again || again->lastEventSequence != once->lastEventSequence || describe(*again) != described)
            fuzz::fail("an event at a sequence already applied changes nothing", e.type);
        if (unique && once->lastEventSequence < std::numeric_limits<qint64>::max()) {
            RealtimeTaskEvent next = e;
            next.sequence = once->lastEventSequence + 1;
            const auto twice = applyTaskEventToSnapshot(me, next, *once);
            if (!twice || describe(*twice) != described)
                fuzz::fail("an event applied twice gives what applying it once gives",
                           e.type + u'\n' + described + u'\n' + (twice ? describe(*twice) : QString()));
        }
        task = *once;
    }
    return 0;
}
