#include "features/tickets/domain/ticket_models.h"

#include "core/time/orvane_time.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_revision_models.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <ctime>

namespace orvane::tickets {

namespace {

// "05/03": the instant's local month and day, two digits each.
QString monthDay(Instant t)
{
    using namespace std::chrono;
    const std::time_t secs = std::time_t(floor<seconds>(t).time_since_epoch().count());
    std::tm tm{};
    localtime_r(&secs, &tm);
    return QStringLiteral("%1/%2").arg(tm.tm_mon + 1, 2, 10, QLatin1Char('0')).arg(tm.tm_mday, 2, 10, QLatin1Char('0'));
}

QStringList displayNames(const QList<AssigneeView> &people)
{
    QStringList names;
    names.reserve(people.size());
    for (const AssigneeView &person : people)
        names.append(person.displayName);
    return names;
}

QList<TicketSigner> signersOf(const TaskItemList &items)
{
    QList<const ConfirmationView *> confirmations;
    for (const TaskItemView &item : items) {
        for (const ConfirmationView &confirmation : item.activeConfirmations)
            confirmations.append(&confirmation);
    }
    // Stable: confirmations at one instant keep the task's order.
    std::stable_sort(
        confirmations.begin(), confirmations.end(),
        [](const ConfirmationView *a, const ConfirmationView *b) { return a->confirmedAt < b->confirmedAt; });
    QList<TicketSigner> signers;
    QSet<QString> seen;
    for (const ConfirmationView *c : confirmations) {
        if (seen.contains(c->userId))
            continue;
        seen.insert(c->userId);
        signers.append({c->userId, c->displayName, c->sticker, c->avatarPreset, c->accountType == u"BOT"});
    }
    return signers;
}

qint64 wholeSeconds(std::chrono::microseconds d)
{
    return std::chrono::floor<std::chrono::seconds>(d).count();
}

} // namespace

QString executorNames(const QStringList &names)
{
    if (names.isEmpty())
        return QStringLiteral("未指派");
    if (names.size() <= 2)
        return names.join(QStringLiteral("、"));
    return names.first() + QStringLiteral(" 等 ") + QString::number(names.size()) + QStringLiteral(" 人");
}

QString durationText(qint64 seconds)
{
    // Whole units, truncated towards zero; every negative span is under a minute.
    const qint64 m = seconds / 60;
    const qint64 h = seconds / 3600;
    const qint64 d = seconds / 86400;
    if (m < 1)
        return QStringLiteral("不到 1 分钟");
    if (h < 1)
        return QString::number(m) + QStringLiteral(" 分钟");
    if (d > 0) {
        if (h % 24 != 0)
            return QString::number(d) + QStringLiteral(" 天 ") + QString::number(h % 24) + QStringLiteral(" 小时");
        return QString::number(d) + QStringLiteral(" 天");
    }
    if (m % 60 != 0)
        return QString::number(h) + QStringLiteral(" 小时 ") + QString::number(m % 60) + QStringLiteral(" 分");
    return QString::number(h) + QStringLiteral(" 小时");
}

QString TicketData::number() const
{
    quint32 h = 7;
    for (const QChar c : id)
        h = (h * 31u + c.unicode()) & 0x7FFFFFFFu;
    return QStringLiteral("%1").arg(h % 1000000u, 6, 10, QLatin1Char('0'));
}

TicketData TicketData::fromSnapshot(const TaskSnapshot &snapshot, TicketKind kind, int maxLines)
{
    const bool receipt = kind == TicketKind::receipt;
    const qsizetype total = snapshot.items.size();
    const qsizetype printed = std::clamp<qsizetype>(maxLines, 0, total);

    TicketData t;
    t.id = snapshot.id;
    t.kind = kind;
    t.title = snapshot.title;
    t.isDirect = snapshot.scope == TaskScope::direct;
    for (qsizetype i = 0; i < printed; ++i) {
        const TaskItemView &item = snapshot.items.at(i);
        TicketLine line{item.content.summary(), {}, false};
        if (receipt) {
            if (!item.activeConfirmations.isEmpty())
                line.signerName = item.activeConfirmations.first().displayName;
            line.confirmed = item.confirmed || !item.activeConfirmations.isEmpty();
        }
        t.lines.append(line);
    }
    t.moreCount = int(total - printed);

    const Instant at = receipt ? snapshot.completedAt.value_or(snapshot.updatedAt) : snapshot.createdAt;
    t.dateLabel = monthDay(at);
    t.meta.append({QStringLiteral("发布"), snapshot.creator ? snapshot.creator->displayName : QStringLiteral("—")});
    t.meta.append({QStringLiteral("执行"), executorNames(displayNames(snapshot.assignees))});
    if (receipt) {
        t.meta.append({QStringLiteral("完成于"), OrvaneTime::monthDayMinute(at)});
        t.meta.append({QStringLiteral("用时"), durationText(wholeSeconds(at - snapshot.createdAt))});
        t.signers = signersOf(snapshot.items);
    } else {
        t.meta.append({QStringLiteral("发布于"), OrvaneTime::monthDayMinute(at)});
        t.meta.append({QStringLiteral("条目"), QString::number(total) + QStringLiteral(" 条")});
    }
    return t;
}

TicketData TicketData::fromListItem(const TaskListItem &item)
{
    const Instant at = item.completedAt.value_or(item.updatedAt);
    const TaskCounts &c = item.counts;
    // Counts come from the service: each is held to 0..1e9, so the sums cannot overflow.
    const auto count = [](qint64 n) { return std::clamp<qint64>(n, 0, 1'000'000'000); };
    const qint64 confirmed = count(c.preconditionsConfirmed) + count(c.actionsConfirmed) + (c.finalConfirmed ? 1 : 0);
    const qint64 total = count(c.preconditionsTotal) + count(c.actionsTotal) + 1;

    TicketData t;
    t.id = item.id;
    t.kind = TicketKind::receipt;
    t.title = item.title;
    t.isDirect = item.scope == TaskScope::direct;
    t.dateLabel = monthDay(at);
    t.note = item.description.trimmed();
    t.meta.append({QStringLiteral("执行"), executorNames(displayNames(item.assignees))});
    t.meta.append({QStringLiteral("完成于"), OrvaneTime::monthDayMinute(at)});
    t.meta.append({QStringLiteral("条目"),
                   QString::number(confirmed) + u'/' + QString::number(total) + QStringLiteral(" 已确认")});
    t.meta.append({QStringLiteral("状态"), executionStatusLabel(item.executionStatus)});
    return t;
}

QString TicketCode::encode(const QString &taskId)
{
    return QStringLiteral("ORVANE:TASK:") + taskId.toUpper();
}

std::optional<QString> TicketCode::match(const QString &scanned)
{
    // \A and \z: "$" would also match before a final newline.
    static const QRegularExpression format(
        QStringLiteral("\\AORVANE:TASK:([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})\\z"));
    const QRegularExpressionMatch m = format.match(scanned);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLower();
}

double ticketLongHeight(const TicketData &data)
{
    const int lines = int(data.lines.size());
    const int signers = int(data.signers.size());
    double height = 438 + 26.0 * std::max(0, lines - 3);
    if (signers >= 1)
        height += ((signers - 1) / 3) * 60 * 0.72;
    return height;
}

} // namespace orvane::tickets
