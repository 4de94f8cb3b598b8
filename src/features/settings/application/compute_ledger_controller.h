#pragma once

// The ledger of compute credit movements, 20 at a time: the cached first page
// at once, then the service's; a reload starts again from the first page.

#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/settings/domain/entitlement_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane::settings {

class EntitlementApi;

inline constexpr int kComputeLedgerPageSize = 20;

// One movement as its row reads it.
class ComputeLedgerRow {
    Q_GADGET
    QML_VALUE_TYPE(computeLedgerRow)
    Q_PROPERTY(QString itemId MEMBER itemId FINAL)
    // The kind's label.
    Q_PROPERTY(QString title MEMBER title FINAL)
    // "2026-03-07 09:05 · 余额 24.5 点", in local time.
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    // "+3 点" for 0 or more, "-5 点" below.
    Q_PROPERTY(QString amount MEMBER amount FINAL)
    // The amount is 0 or more (the success colour), else the primary text colour.
    Q_PROPERTY(bool credit MEMBER credit FINAL)

public:
    QString itemId;
    QString title;
    QString subtitle;
    QString amount;
    bool credit = true;

    static ComputeLedgerRow of(const ComputeCreditLedgerItem &item);
    bool operator==(const ComputeLedgerRow &) const = default;
};

// The trailing amount of a movement.
QString computeLedgerAmount(double deltaCredits);

class ComputeLedgerController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ComputeLedgerHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(View view READ view NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY itemsChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingChanged FINAL)
    // A load of the first page is on its way.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY loadingChanged FINAL)

public:
    // Failed: the error view; Placeholder: the first page is loading; Empty:
    // "暂无记录"; Items: the rows.
    enum class View { Placeholder, Failed, Empty, Items };
    Q_ENUM(View)

    ComputeLedgerController();

    quint64 build(Ref &ref) override;

    ListModelBase *rows() { return &m_rows; }
    const KeyedListModel<ComputeLedgerRow> &rowModel() const { return m_rows; }
    View view() const;
    bool hasMore() const { return m_hasMore; }
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    bool loadingMore() const { return m_loadingMore; }
    bool refreshing() const { return m_running > 0; }

    const std::optional<QList<ComputeCreditLedgerItem>> &items() const { return m_items; }
    bool loading() const { return m_loading; }

    // The bar's refresh: silent while rows are shown.
    Q_INVOKABLE void refresh();
    // Pull to refresh: always silent.
    Q_INVOKABLE void pull();
    // The error view's retry: a normal load.
    Q_INVOKABLE void retry();
    // "加载更多": the next page after the rows shown.
    Q_INVOKABLE void loadMore();

signals:
    void itemsChanged();
    void loadingChanged();

private:
    bool hasItems() const { return m_items && !m_items->isEmpty(); }
    void startLoad(bool silent);
    QCoro::Task<> load(bool silent);
    QCoro::Task<> more();
    void applyRows();
    void publish();

    std::shared_ptr<EntitlementApi> m_repository;
    KeyedListModel<ComputeLedgerRow> m_rows;
    // None before the first answer.
    std::optional<QList<ComputeCreditLedgerItem>> m_items;
    bool m_hasMore = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    std::exception_ptr m_error;
    // First-page loads in flight; the newest one whose answer was taken (an
    // older answer that lands after it is dropped); and how many times a
    // first page replaced the rows: a further page asked for before that
    // belongs to a list no longer shown.
    int m_running = 0;
    quint64 m_started = 0;
    quint64 m_applied = 0;
    quint64 m_listVersion = 0;
    quint64 m_revision = 0;
    ConcernSignals m_concerns;
};

inline const NotifierProvider<ComputeLedgerController> computeLedgerProvider{"computeLedger", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ComputeLedgerHandle, orvane::settings::ComputeLedgerController, computeLedgerProvider)

} // namespace orvane::settings
