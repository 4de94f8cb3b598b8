#pragma once

// The receipt wallet of one space (or, without a space, of the user's direct
// tasks): completed tasks as stubs, newest first, grouped by month. The
// cached first pages paint at once and the service's answer follows
// silently; further pages load as the list nears its end.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/api/task_revision_models.h"
#include "features/tickets/application/ticket_style.h"
#include "features/tickets/application/wallet/ticket_receipt_store.h"
#include "features/tickets/application/wallet/ticket_wallet_detail.h"
#include "features/tickets/application/wallet/ticket_wallet_rules.h"
#include "features/tickets/domain/ticket_models.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
class ClockTimer;
class TaskRepository;
} // namespace orvane

namespace orvane::tickets {

class TicketWalletController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TicketWalletHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(orvane::tickets::TicketWalletDetail *detail READ detail CONSTANT FINAL)
    Q_PROPERTY(orvane::tickets::TicketEra era READ era NOTIFY styleChanged FINAL)
    Q_PROPERTY(QString holderName READ holderName NOTIFY styleChanged FINAL)
    Q_PROPERTY(bool hasSpace READ hasSpace CONSTANT FINAL)
    Q_PROPERTY(bool canChangeView READ canChangeView NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool wholeSpace READ wholeSpace NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::tickets::TicketWalletController::Body body READ body NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::tickets::TicketWalletController::Footer footer READ footer NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString noticeMessage READ noticeMessage NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString noticeAction READ noticeAction NOTIFY contentChanged FINAL)
    Q_PROPERTY(double enter READ enter NOTIFY enterChanged FINAL)

public:
    // What the page's body shows: the spinner before any data, the failure
    // notice, the empty notice, or the list.
    enum class Body { Spinner, Failed, Empty, List };
    Q_ENUM(Body)
    // Below the list: nothing, a spinner, the retry line, or the end of the
    // retention window.
    enum class Footer { Gap, Spinner, Retry, End };
    Q_ENUM(Footer)

    TicketWalletController();
    ~TicketWalletController() override;

    // The key is the space id, empty for the wallet without a space.
    quint64 build(Ref &ref, QString orvaneId) override;

    ListModelBase *rows() { return &m_rows; }
    TicketWalletDetail *detail() const { return m_detail.get(); }
    TicketEra era() const { return m_era; }
    QString holderName() const { return ticketEraTexts(m_era).holderName; }
    bool hasSpace() const { return !m_orvaneId.isEmpty(); }
    bool canChangeView() const { return hasSpace() && m_manager; }
    bool wholeSpace() const { return m_wholeSpace; }
    QString subtitle() const;
    Body body() const;
    Footer footer() const;
    bool loading() const { return m_loading; }
    QString countLabel() const;
    QString noticeTitle() const;
    QString noticeMessage() const;
    QString noticeAction() const;
    double enter() const { return m_enter; }

    // Loads from the top (the refresh button, pull-to-refresh, the notice's
    // retry). A load already running is superseded: its answer is dropped.
    Q_INVOKABLE void refresh();
    // The footer's retry: continues from the cursor.
    Q_INVOKABLE void retryMore();
    // The list built the row at `index`: near the end, the next page loads.
    Q_INVOKABLE void rowShown(int index);
    // Mine (false) or the whole space (true); only for the space's owners and admins.
    Q_INVOKABLE void setWholeSpace(bool wholeSpace);
    // The view menu's entries (the anchored menu's items), the current one checked.
    Q_INVOKABLE QVariantList viewMenuItems() const;
    // A chosen entry's value: "mine" or "whole".
    Q_INVOKABLE void viewMenuPicked(const QVariant &value);
    // The entrance of a row at the entrance value.
    Q_INVOKABLE double entranceAt(int index, double e) const { return receiptEntrance(index, e); }
    // A tap on a receipt's stub at `from` in the page stack, on a stack of
    // `stack` with the safe-area top and bottom.
    Q_INVOKABLE void pick(const QString &taskId, QRectF from, QSizeF stack, double safeTop, double safeBottom);

    // What is loaded (tests).
    const QList<TaskListItem> &items() const { return m_items; }
    bool hasMore() const;
    bool hasData() const { return m_hasData; }
    bool inFlight() const { return m_inFlight; }
    int ticketBuilds() const { return m_ticketBuilds; }
    const TicketReceiptStore &receipts() const { return m_receipts; }

signals:
    void styleChanged();
    void viewChanged();
    void contentChanged();
    void enterChanged();
    // Follow a receipt to its task (from the detail layer).
    void openTaskRequested(const QString &taskId);

private:
    struct Answer;
    struct CachedTicket {
        Instant updatedAt{};
        TicketData ticket;
    };

    void updateManager();
    void switchView(bool wholeSpace);
    bool paintFromCache();
    void startLoad(bool reset, bool silent);
    QCoro::Task<> load(bool reset, bool silent);
    void applyAnswer(const Answer &answer, bool reset);
    void regroup();
    const TicketData &listTicket(const TaskListItem &item);
    void pruneForReload(const QList<TaskListItem> &fresh);
    void schedulePrefetch(QList<TaskListItem> items);
    QCoro::Task<> prefetch(QList<TaskListItem> items);
    void runEntrance(double from);
    void setEnter(double value);
    void maybeLoadMore();
    void publish();
    void clearList();

    std::shared_ptr<TaskRepository> m_tasks;
    QString m_orvaneId;
    TicketEra m_era = TicketEra::modern;
    bool m_manager = false;
    bool m_wholeSpace = false;

    ReceiptSource m_main;   // the space's list, or the direct receipts without a space
    ReceiptSource m_direct; // the direct receipts beside the space's mine view
    QList<TaskListItem> m_items;
    bool m_hasData = false;
    bool m_loading = false;
    bool m_inFlight = false;
    bool m_pageWanted = false;
    int m_lastShown = -1;
    std::optional<QString> m_error;
    quint64 m_generation = 0;

    QHash<QString, CachedTicket> m_tickets;
    int m_ticketBuilds = 0;
    TicketReceiptStore m_receipts;
    std::unique_ptr<TicketWalletDetail> m_detail;
    KeyedListModel<TicketWalletRow> m_rows;
    std::vector<std::unique_ptr<ClockTimer>> m_prefetchTimers;
    std::unique_ptr<ClockTimer> m_enterTimer;
    bool m_pageQueued = false;
    qint64 m_enterStart = 0;
    double m_enterFrom = 0;
    double m_enter = 1;

    struct Shown {
        Body body = Body::Spinner;
        Footer footer = Footer::Gap;
        bool loading = false;
        QString countLabel, noticeTitle, noticeMessage, noticeAction;
        bool operator==(const Shown &) const = default;
    };
    Shown shown() const;
    Shown m_shown;
    quint64 m_revision = 0;
};

inline const NotifierFamily<TicketWalletController, QString> ticketWalletProvider{QStringLiteral("ticketWallet"),
                                                                                  AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TicketWalletHandle, orvane::tickets::TicketWalletController, ticketWalletProvider)

} // namespace orvane::tickets
