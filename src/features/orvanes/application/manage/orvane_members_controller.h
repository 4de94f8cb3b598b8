#pragma once

#include "core/actions/action_state.h"
#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/manage/orvane_manage_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::orvanes {

// A member's action sheet; an empty title for a member without one.
class MemberSheetView {
    Q_GADGET
    QML_VALUE_TYPE(memberSheetView)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    // The action sheet's entries: {action, value (the action, as the sheet
    // answers), label, destructive}.
    Q_PROPERTY(QVariantList entries MEMBER entries FINAL)
    // A role change that takes the viewer's own admin rights away asks first.
    Q_PROPERTY(bool confirmRoleChange MEMBER confirmRoleChange FINAL)
    Q_PROPERTY(QString removeMessage MEMBER removeMessage FINAL)
public:
    QString title, message;
    QVariantList entries;
    bool confirmRoleChange = false;
    QString removeMessage;
    bool operator==(const MemberSheetView &) const = default;
};

// The members page of one space: the sorted members under a search text and a
// role filter, the counts of the filter chips, and the member sheet's actions.
class OrvaneMembersController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneMembersHandle")
    Q_PROPERTY(bool detailReady READ detailReady NOTIFY detailChanged FINAL)
    Q_PROPERTY(QString detailError READ detailError NOTIFY detailChanged FINAL)
    // The failed load for the error view: message, "错误码 …" and the trace.
    Q_PROPERTY(orvane::ErrorInfo detailErrorInfo READ detailErrorInfo NOTIFY detailChanged FINAL)
    Q_PROPERTY(QString orvaneName READ orvaneName NOTIFY detailChanged FINAL)
    Q_PROPERTY(int total READ total NOTIFY detailChanged FINAL)
    Q_PROPERTY(QStringList chipLabels READ chipLabels NOTIFY detailChanged FINAL)
    Q_PROPERTY(
        orvane::orvanes::OrvaneMembersController::Filter filter READ filter WRITE setFilter NOTIFY shownChanged FINAL)
    // The index of the chosen filter's chip.
    Q_PROPERTY(int chosenChip READ chosenChip NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY shownChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY shownChanged FINAL)
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)

public:
    // The role filter; its chips come in this order.
    enum class Filter { All, Staff, Member, Bot };
    Q_ENUM(Filter)
    // A member row's role (its `roleKey`), here and in the management page's preview.
    enum class Role {
        OwnerRole = int(OrvaneRole::owner),
        AdminRole = int(OrvaneRole::admin),
        MemberRole = int(OrvaneRole::member),
        BotRole = int(OrvaneRole::bot)
    };
    Q_ENUM(Role)

    OrvaneMembersController();

    QCoro::Task<quint64> build(Ref ref, QString orvaneId) override;

    bool detailReady() const { return m_detail.has_value(); }
    QString detailError() const { return m_detailError; }
    ErrorInfo detailErrorInfo() const { return m_detailErrorInfo; }
    QString orvaneName() const { return m_detail ? m_detail->name : QString(); }
    int total() const { return m_detail ? static_cast<int>(m_detail->members.size()) : 0; }
    // "全部 N", "所有者 · 管理员 N", "成员 N" and, with bots, "Bot N"; the
    // chip at an index is the filter filterAt(index).
    QStringList chipLabels() const;
    Q_INVOKABLE orvane::orvanes::OrvaneMembersController::Filter filterAt(int index) const;
    Filter filter() const { return static_cast<Filter>(m_filter); }
    int chosenChip() const { return static_cast<int>(m_filter); }
    void setFilter(Filter filter);
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    ListModelBase *rows() { return &m_rows; }
    int shownCount() const { return static_cast<int>(m_rows.rowCount()); }
    QString emptyText() const { return membersEmptyText(m_search); }
    ActionState *acting() { return &m_acting; }

    // The sheet of a member.
    Q_INVOKABLE orvane::orvanes::MemberSheetView sheetFor(const QString &userId) const;
    // The entries' actions ("role", "remove"; confirmations are the page's).
    Q_INVOKABLE bool changeRole(const QString &userId);
    Q_INVOKABLE bool removeMember(const QString &userId);
    Q_INVOKABLE void refresh();

signals:
    // The space's detail: ready, loading, failed.
    void detailChanged();
    // The rows under the search and the filter.
    void shownChanged();

private:
    QCoro::Task<> changeRoleTask(QString userId);
    QCoro::Task<> removeTask(QString userId);
    std::optional<OrvaneMember> member(const QString &userId) const;
    void onDetail(const AsyncValue<OrvaneDetailValue> &value);
    void publish();

    QString m_orvaneId;
    std::optional<QString> m_userId;
    QList<OrvaneMember> m_sorted;
    std::optional<OrvaneDetail> m_detail;
    QString m_detailError;
    ErrorInfo m_detailErrorInfo;
    MemberFilter m_filter = MemberFilter::all;
    QString m_search;
    KeyedListModel<MemberListRow> m_rows;
    ActionState m_acting;
    quint64 m_revision = 0;
    ConcernSignals m_concerns;
};

inline const AsyncNotifierFamily<OrvaneMembersController, QString> orvaneMembersProvider{"orvaneMembers",
                                                                                         AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneMembersHandle, orvane::orvanes::OrvaneMembersController, orvaneMembersProvider)

void registerOrvaneManageProviders(ProviderRegistry &registry);

} // namespace orvane::orvanes
