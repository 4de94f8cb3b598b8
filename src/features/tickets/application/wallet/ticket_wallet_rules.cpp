#include "features/tickets/application/wallet/ticket_wallet_rules.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QHash>
#include <QPointF>
#include <algorithm>
#include <chrono>

namespace orvane::tickets {

Instant receiptTime(const TaskListItem &item)
{
    return item.completedAt.value_or(item.updatedAt);
}

QList<TaskListItem> mergeReceipts(const std::vector<const ReceiptSource *> &sources)
{
    QList<TaskListItem> merged;
    QHash<QString, qsizetype> at;
    std::optional<Instant> frontier;
    for (const ReceiptSource *source : sources) {
        if (!source || !source->active)
            continue;
        for (const TaskListItem &item : source->items) {
            const auto found = at.constFind(item.id);
            if (found != at.constEnd()) {
                merged[*found] = item;
                continue;
            }
            at.insert(item.id, merged.size());
            merged.append(item);
        }
        if (source->nextCursor && !source->items.isEmpty()) {
            Instant oldest = receiptTime(source->items.first());
            for (const TaskListItem &item : source->items)
                oldest = std::min(oldest, receiptTime(item));
            frontier = frontier ? std::max(*frontier, oldest) : oldest;
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TaskListItem &a, const TaskListItem &b) { return receiptTime(a) > receiptTime(b); });
    if (frontier) {
        const auto held = std::find_if(merged.begin(), merged.end(),
                                       [&](const TaskListItem &item) { return receiptTime(item) < *frontier; });
        merged.erase(held, merged.end());
    }
    return merged;
}

QString receiptMonthLabel(int year, int month, int currentYear)
{
    if (year == currentYear)
        return QStringLiteral("%1 月").arg(month);
    return QStringLiteral("%1 年 %2 月").arg(year).arg(month);
}

QList<ReceiptMonth> groupReceiptMonths(const QList<TaskListItem> &items, int currentYear)
{
    using namespace std::chrono;
    QList<ReceiptMonth> months;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qint64 ms = duration_cast<milliseconds>(receiptTime(items[i]).time_since_epoch()).count();
        const QDate local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date();
        if (months.isEmpty() || months.last().year != local.year() || months.last().month != local.month())
            months.append(
                {receiptMonthLabel(local.year(), local.month(), currentYear), local.year(), local.month(), int(i), 0});
        ++months.last().count;
    }
    return months;
}

std::vector<TicketWalletRow> walletRows(const QList<TaskListItem> &items, int currentYear,
                                        const std::function<const TicketData &(const TaskListItem &)> &ticketOf)
{
    std::vector<TicketWalletRow> rows;
    const QList<ReceiptMonth> months = groupReceiptMonths(items, currentYear);
    rows.reserve(size_t(items.size() + months.size()));
    for (const ReceiptMonth &month : months) {
        TicketWalletRow header;
        header.key = QStringLiteral("month:%1-%2").arg(month.year).arg(month.month);
        header.header = true;
        header.label = month.label;
        header.count = month.count;
        rows.push_back(std::move(header));
        for (int i = month.first; i < month.first + month.count; ++i) {
            const TaskListItem &item = items[i];
            TicketWalletRow row;
            row.key = QStringLiteral("task:") + item.id;
            row.taskId = item.id;
            row.title = item.title;
            row.ticket = ticketOf(item);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

QString receiptCountLabel(int count, bool more)
{
    return QString::number(count) + (more ? QStringLiteral("+ 张") : QStringLiteral(" 张"));
}

double receiptEntrance(int index, double e)
{
    if (index > 12 || e >= 1)
        return 1;
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1), QPointF(1, 1));
        return c;
    }();
    const double t = std::clamp((e - 0.045 * index) / 0.5, 0.0, 1.0);
    return curve.valueForProgress(t);
}

} // namespace orvane::tickets
