#pragma once

#include "core/json/shared_json_object.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace orvane {
struct TaskSnapshot;
struct TaskListItem;
} // namespace orvane

namespace orvane::tickets {

// An order slip (a task sent or received) or a receipt (a task completed).
enum class TicketKind { order, receipt };

// One printed item row.
struct TicketLine {
    QString text;       // the item's title, trimmed; its text when the title is empty
    QString signerName; // receipt: the first active confirmation's name; else empty
    bool confirmed = false;

    friend bool operator==(const TicketLine &, const TicketLine &) = default;
};

// A person or bot whose confirmation a receipt shows as a sticker or seal.
struct TicketSigner {
    QString userId;
    QString name;
    SharedJsonObject sticker; // the profile sticker map as the service gave it, or none
    std::optional<QString> avatarPreset;
    bool isBot = false;

    friend bool operator==(const TicketSigner &, const TicketSigner &) = default;
};

// One task as a ticket: what every ticket surface draws.
struct TicketData {
    QString id; // the task id, a lower-case UUID
    TicketKind kind = TicketKind::order;
    QString title;
    bool isDirect = false; // a task between friends: the paper shows "好友"
    QString dateLabel;     // local month and day, "05/03"
    QList<TicketLine> lines;
    int moreCount = 0;                   // items not printed
    QString note;                        // shown when there are no lines (a list row's description)
    QList<QPair<QString, QString>> meta; // label, value; two per row on the paper
    QList<TicketSigner> signers;         // receipts of snapshots: unique, by first confirmation

    // The six-digit ticket number derived from the id.
    QString number() const;

    static TicketData fromSnapshot(const TaskSnapshot &snapshot, TicketKind kind, int maxLines = 3);
    // Always a receipt.
    static TicketData fromListItem(const TaskListItem &item);

    friend bool operator==(const TicketData &, const TicketData &) = default;
};

// The height of a wallet's long ticket: 438, 26 more for each line past the
// third and 43.2 more for each row of three stickers after the first.
double ticketLongHeight(const TicketData &data);

// The text of the QR code printed on every ticket.
struct TicketCode {
    // "ORVANE:TASK:" and the id in upper case.
    static QString encode(const QString &taskId);
    // The task id (lower case) of a scanned payload, or nothing when the text
    // is not exactly a ticket code.
    static std::optional<QString> match(const QString &scanned);
};

// The cells' texts, exposed for their tables.
QString executorNames(const QStringList &displayNames);
QString durationText(qint64 seconds);

} // namespace orvane::tickets
