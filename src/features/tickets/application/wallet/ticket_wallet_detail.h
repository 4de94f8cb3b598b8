#pragma once

// The wallet's detail layer: a picked receipt lifted out of the list into the
// middle of the page, tilted by dragging, saved as a picture or followed to
// its task. The wallet page owns it and hands it the picks of its list.

#include "features/tasks/api/task_revision_models.h"
#include "features/tickets/domain/ticket_models.h"

#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {
class TaskRepository;
}

namespace orvane::tickets {

class TicketReceiptStore;

class TicketWalletDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the wallet page")
    // A ticket is picked: lifting, open or dropping back.
    Q_PROPERTY(bool picked READ picked NOTIFY pickedChanged FINAL)
    Q_PROPERTY(QString pickedId READ pickedId NOTIFY pickedChanged FINAL)
    // The eased lift, 0 (in the list) to 1 (open).
    Q_PROPERTY(double pickValue READ pickValue NOTIFY pickValueChanged FINAL)

public:
    TicketWalletDetail(std::shared_ptr<const TaskRepository> tasks, TicketReceiptStore &receipts,
                       QObject *parent = nullptr);
    ~TicketWalletDetail() override;

    bool picked() const { return m_item.has_value(); }
    QString pickedId() const { return m_item ? m_item->id : QString(); }
    double pickValue() const { return m_pickValue; }

    // Lifts `item`, whose stub lies at `from` in the page stack's coordinates,
    // on a stack of `stack` with the safe-area insets `safe`. Ignored while a
    // ticket is picked.
    void pick(const TaskListItem &item, const TicketData &listTicket, QRectF from, QSizeF stack, QMarginsF safe);
    // Drops the picked ticket back into the list (a scrim tap, the top bar's
    // back, a back navigation while picked).
    Q_INVOKABLE void unpick();

signals:
    void pickedChanged();
    void pickValueChanged();
    // Follow the picked ticket to its task's detail page.
    void openTaskRequested(const QString &taskId);

private:
    std::shared_ptr<const TaskRepository> m_tasks;
    TicketReceiptStore &m_receipts;
    std::optional<TaskListItem> m_item;
    double m_pickValue = 0;
};

} // namespace orvane::tickets
