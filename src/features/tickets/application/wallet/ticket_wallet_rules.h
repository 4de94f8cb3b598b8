#pragma once

// The wallet's list rules, free of the page: which receipts show in which
// order, the month headers, the count pill and the entrance of the rows.

#include "core/time/iso8601.h"
#include "features/tasks/api/task_revision_models.h"
#include "features/tickets/domain/ticket_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace orvane::tickets {

// When the receipt was completed: completedAt, else updatedAt.
Instant receiptTime(const TaskListItem &item);

// The loaded pages of one source of receipts (the space's list or the
// direct receipts), in the order the service gave them.
struct ReceiptSource {
    QList<TaskListItem> items;
    std::optional<QString> nextCursor; // none once the last page is loaded
    bool active = false;               // this source is read at all
};

// Every loaded item of the sources as one list: one entry per task id (the
// later answer's value wins), newest completion first. Items older than what
// a source with further pages has reached are held back, so that a page
// still to come cannot land above a row already shown: the list only grows
// at its end.
QList<TaskListItem> mergeReceipts(const std::vector<const ReceiptSource *> &sources);

// "12 月" in the current year, else "2025 年 12 月".
QString receiptMonthLabel(int year, int month, int currentYear);

// One month of the list: its label, its first item's index and how many items it holds.
struct ReceiptMonth {
    QString label;
    int year = 0;
    int month = 0;
    int first = 0;
    int count = 0;
};
// The items' months in local time, in order; an item of another month than
// the one before it opens a new one.
QList<ReceiptMonth> groupReceiptMonths(const QList<TaskListItem> &items, int currentYear);

// One line of the list: a month header (label, count) or a receipt (the
// task's id and title, with its list ticket for the stub).
class TicketWalletRow {
    Q_GADGET
    QML_VALUE_TYPE(ticketWalletRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(bool header MEMBER header FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(int count MEMBER count FINAL)
    Q_PROPERTY(QString taskId MEMBER taskId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)

public:
    QString key;
    bool header = false;
    QString label;
    int count = 0;
    QString taskId;
    QString title;
    TicketData ticket; // a receipt's list ticket (the stub draws it)

    bool operator==(const TicketWalletRow &) const = default;
};

// The list's rows: each month's header, then its receipts with their list
// tickets (from `ticketOf`).
std::vector<TicketWalletRow> walletRows(const QList<TaskListItem> &items, int currentYear,
                                        const std::function<const TicketData &(const TaskListItem &)> &ticketOf);

// The header pill: "30 张", or "30+ 张" while a further page exists.
QString receiptCountLabel(int count, bool more);

// The entrance of row `index` at the entrance value `e` (0..1): 0 hidden, 1
// in place. Rows past 12 are in place at once.
double receiptEntrance(int index, double e);

} // namespace orvane::tickets
