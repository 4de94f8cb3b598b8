#pragma once

// The personal access tokens page: the cached list at once, then the
// service's; revoking an active token; the create form it owns. A failed
// load shows the error state only while no list is known; revocations run
// one at a time and hold back a creation meanwhile.

#include "core/actions/action_state.h"
#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/identity/api/identity_face.h"
#include "features/settings/application/tokens/pat_create_form.h"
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

// One token as its row reads it.
class PatTokenRow {
    Q_GADGET
    QML_VALUE_TYPE(patTokenRow)
    Q_PROPERTY(QString tokenId MEMBER tokenId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    // "<prefix>… · 3 项权限 · 全部岚驿 · 到期 2027-03-31".
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)
    // ACTIVE: the success colour and "吊销"; EXPIRED: the warning colour;
    // otherwise the tertiary text colour.
    Q_PROPERTY(bool active MEMBER active FINAL)
    Q_PROPERTY(bool expired MEMBER expired FINAL)

public:
    QString tokenId, title, subtitle, statusLabel;
    bool active = false;
    bool expired = false;

    static PatTokenRow of(const PatToken &token);
    bool operator==(const PatTokenRow &) const = default;
};

// The row's subtitle: the prefix with "…", the scope count, the reach and the
// local expiry date.
QString patTokenSubtitle(const PatToken &token);

class PersonalTokensController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PersonalTokensHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(View view READ view NOTIFY tokensChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY tokensChanged FINAL)
    // "我的令牌（<count>）".
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY tokensChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY tokensChanged FINAL)
    Q_PROPERTY(orvane::ActionState *revoking READ revoking CONSTANT FINAL)
    // A revocation runs: no second one, no creation.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(orvane::settings::PatCreateForm *createForm READ createForm CONSTANT FINAL)

public:
    // Placeholder: the first load with nothing known; Failed: the error state;
    // Empty: the one row that opens the form; Items: the section of rows.
    enum class View { Placeholder, Failed, Empty, Items };
    Q_ENUM(View)

    PersonalTokensController();

    quint64 build(Ref &ref) override;

    ListModelBase *rows() { return &m_rows; }
    const KeyedListModel<PatTokenRow> &rowModel() const { return m_rows; }
    View view() const;
    int count() const { return m_tokens ? int(m_tokens->size()) : 0; }
    QString sectionTitle() const;
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    ActionState *revoking() { return &m_revoking; }
    bool busy() const { return m_revoking.busy(); }
    PatCreateForm *createForm() { return &m_form; }
    const std::optional<QList<PatToken>> &tokens() const { return m_tokens; }
    bool loading() const { return m_loading; }

    // The error state's reload: a normal load.
    Q_INVOKABLE void retry();
    // Revokes an active token (after the page's confirmation); false while a
    // revocation runs or for a token that is not active.
    Q_INVOKABLE bool revoke(const QString &tokenId);
    // A fresh form over the spaces known now; false while busy.
    Q_INVOKABLE bool prepareCreate();

signals:
    void tokensChanged();
    void busyChanged();

private:
    void startLoad(bool silent);
    QCoro::Task<> load(bool silent);
    QCoro::Task<> revokeToken(QString tokenId);
    void onRevoked();
    void applyRows();
    void publish();

    std::shared_ptr<PatRepository> m_repository;
    KeyedListModel<PatTokenRow> m_rows;
    std::optional<QList<PatToken>> m_tokens;
    bool m_loading = false;
    std::exception_ptr m_error;
    quint64 m_started = 0;
    quint64 m_applied = 0;
    quint64 m_revision = 0;
    ActionState m_revoking;
    PatCreateForm m_form;
    ConcernSignals m_concerns;
};

inline const NotifierProvider<PersonalTokensController> personalTokensProvider{"personalTokens", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(PersonalTokensHandle, orvane::settings::PersonalTokensController, personalTokensProvider)

} // namespace orvane::settings
