#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::orvanes {

struct OrvaneListPageState {
    bool loading = true;
    bool hasList = false;
    QString error;
    std::exception_ptr failure;
    QList<OrvaneSummary> list;
    std::optional<QString> currentId;
    bool online = true;
    bool busy = false;
    QString query;
};

// What the join dialog closes with: the invite code and the note as typed.
class OrvaneJoinRequest {
    Q_GADGET
    QML_VALUE_TYPE(orvaneJoinRequest)
    Q_PROPERTY(QString code MEMBER code FINAL)
    Q_PROPERTY(QString note MEMBER note FINAL)
public:
    QString code, note;
    bool operator==(const OrvaneJoinRequest &) const = default;
};

// One row of the list page or of the all-spaces page.
struct OrvaneRow {
    QString id;
    QString name;
    QString roleLabel;
    QString monogram;
    QString avatar;
    bool avatarIsImage = false;
    bool current = false;
};

// The 我的 tab's spaces: the preview rows of the list page, the rows of the
// all-spaces page under its search, picking a space, and the create and join
// requests under one busy flag. The list itself is never copied beyond what
// the rows need: every change of the list, the current space or the online
// flag recomputes the rows, which patch their models.
class OrvaneListPageController : public ORVANE_NOTIFIER(OrvaneListPageState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneListPageHandle")
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasList READ hasList NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY contentChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString header READ header NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showViewAll READ showViewAll NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    // The all-spaces page.
    Q_PROPERTY(QString query READ query NOTIFY searchChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *allRows READ allRows CONSTANT FINAL)
    Q_PROPERTY(int allCount READ allCount NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString allHeader READ allHeader NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString allEmptyText READ allEmptyText NOTIFY searchChanged FINAL)

public:
    OrvaneListPageController();

    OrvaneListPageState build(Ref &ref) override;

    bool loading() const { return state().loading && !state().hasList; }
    bool hasList() const { return state().hasList; }
    QString error() const { return state().error; }
    ErrorInfo errorInfo() const { return state().failure ? ErrorInfo::of(state().failure) : ErrorInfo(); }
    bool busy() const { return state().busy; }
    bool online() const { return state().online; }
    int count() const { return int(state().list.size()); }
    QString header() const;
    bool showViewAll() const { return state().list.size() >= 5; }
    QString createLabel() const;
    ListModelBase *rows() { return &m_rows; }
    QString query() const { return state().query; }
    ListModelBase *allRows() { return &m_allRows; }
    int allCount() const { return int(m_allRows.rowCount()); }
    QString allHeader() const;
    QString allEmptyText() const;

    // The search field's text, as typed; an empty text clears the query.
    Q_INVOKABLE void setSearchText(const QString &text);
    // Reloads the list; a failure becomes the list's error state, and an
    // ApiException that escapes shows the error toast.
    Q_INVOKABLE void refresh();
    // Makes a listed space the active one; false when it is not listed.
    Q_INVOKABLE bool select(const QString &orvaneId);

    // The form checks: an error text, empty when fine.
    Q_INVOKABLE QString nameError(const QString &text) const;
    Q_INVOKABLE QString joinCodeError(const QString &code, const QString &note) const;
    Q_INVOKABLE QString joinNoteError(const QString &code, const QString &note) const;
    // The join dialog's answer.
    Q_INVOKABLE orvane::orvanes::OrvaneJoinRequest joinRequest(const QString &code, const QString &note) const
    {
        return {code, note};
    }

    // The requests, after their dialogs: false (nothing sent) when the input
    // is invalid. busy holds while any of them runs (the list page's rows
    // wait for it, the all-spaces page's do not). The page learns the
    // outcome through orvaneSelected; failures show the error toast.
    Q_INVOKABLE bool create(const QString &name, bool joinApprovalRequired);
    Q_INVOKABLE bool join(const QString &code, const QString &note);
    // Picks a listed space and tells the list page, which hands it to the shell.
    Q_INVOKABLE bool enter(const QString &orvaneId);
    // From the all-spaces page: the list page runs these flows.
    Q_INVOKABLE void requestCreate() { emit createRequested(); }
    Q_INVOKABLE void requestJoin() { emit joinRequested(); }
    Q_INVOKABLE void requestManage(const QString &orvaneId) { emit manageRequested(orvaneId); }
    // The all-spaces page's manage button: the page goes over that page.
    Q_INVOKABLE void requestManageOver(const QString &orvaneId) { emit manageOverRequested(orvaneId); }

signals:
    // The list's state, its counts and labels, and the online flag.
    void contentChanged();
    // The all-spaces page's rows under the search.
    void searchChanged();
    void busyChanged();
    // A space was created or joined and is now the active one.
    void orvaneSelected(const QString &orvaneId);
    void createRequested();
    void joinRequested();
    void manageRequested(const QString &orvaneId);
    void manageOverRequested(const QString &orvaneId);

private:
    static OrvaneListPageState derive(const Ref &ref, OrvaneListPageState s);
    void follow();
    void applyRows(const OrvaneListPageState &s);
    void onRequestsBusy();
    void publishRows(OrvaneListPageState next);
    void publish(OrvaneListPageState next, bool shownChanged = false);
    QCoro::Task<> runRefresh();
    QCoro::Task<OrvaneDetail> createTask(QString name, bool joinApprovalRequired);
    void onCreated(OrvaneDetail detail);
    QCoro::Task<JoinOrvaneOutcome> joinTask(QString code, std::optional<QString> note);
    void onJoined(JoinOrvaneOutcome outcome);

    KeyedListModel<OrvaneRow> m_rows;
    KeyedListModel<OrvaneRow> m_allRows;
    QString m_searchText;
    // Creating and joining: one may start while another runs (from the all-spaces page).
    ActionState m_requests{ActionState::Mode::Counted};
};

inline const NotifierProvider<OrvaneListPageController> orvaneListPageProvider{QStringLiteral("orvaneListPage"),
                                                                               AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneListPageHandle, orvane::orvanes::OrvaneListPageController, orvaneListPageProvider)

// The providers of the spaces pages.
void registerOrvanePageProviders(ProviderRegistry &registry);

} // namespace orvane::orvanes
