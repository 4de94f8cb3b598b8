#pragma once

#include "core/actions/action_state.h"
#include "core/auth/user_profile.h"
#include "core/providers/concern_signals.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/session_profile.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
}

namespace orvane::orvanes {

// How long the change-password form shows its success before it closes.
inline constexpr qint64 passwordDoneCloseMs = 900;

struct PrivacySecurityState {
    std::optional<UserProfile> profile;
    bool online = true;
    bool deleting = false;
    QString deleteError;
    bool changingPassword = false;
    QString passwordError;
    bool passwordDone = false;
};

// The privacy and security page: presence visibility, discoverability, the
// password change and the account deletion. Every value shown comes from the
// session's profile and changes only after the service answered: a switch
// sends one key, and moves when the session takes the returned profile.
class PrivacySecurityController : public ORVANE_NOTIFIER(PrivacySecurityState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PrivacySecurityHandle")
    Q_PROPERTY(bool online READ online NOTIFY reachChanged FINAL)
    Q_PROPERTY(bool discoverable READ discoverable NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString discoverableSubtitle READ discoverableSubtitleText NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString presence READ presence NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString presenceLabel READ presenceLabelText NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString presenceDescription READ presenceDescriptionText NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QVariantList presenceOptions READ presenceOptions CONSTANT FINAL)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged FINAL)
    Q_PROPERTY(QString deleteError READ deleteError NOTIFY deletingChanged FINAL)
    Q_PROPERTY(bool changingPassword READ changingPassword NOTIFY passwordFormChanged FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordFormChanged FINAL)
    Q_PROPERTY(bool passwordDone READ passwordDone NOTIFY passwordFormChanged FINAL)
    Q_PROPERTY(orvane::ActionState *discoverableAction READ discoverableAction CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *presenceAction READ presenceAction CONSTANT FINAL)

public:
    PrivacySecurityController();
    ~PrivacySecurityController() override;
    PrivacySecurityState build(Ref &ref) override;

    bool online() const { return state().online; }
    // Signed out: shown as on.
    bool discoverable() const { return state().profile ? state().profile->discoverable : true; }
    QString discoverableSubtitleText() const;
    PresenceVisibility presenceValue() const
    {
        return state().profile ? state().profile->presenceVisibility : PresenceVisibility::friends;
    }
    QString presence() const;
    QString presenceLabelText() const;
    QString presenceDescriptionText() const;
    // [{key, value, label, description}] for the picker sheet.
    QVariantList presenceOptions() const;
    bool deleting() const { return state().deleting; }
    QString deleteError() const { return state().deleteError; }
    bool changingPassword() const { return state().changingPassword; }
    QString passwordError() const { return state().passwordError; }
    bool passwordDone() const { return state().passwordDone; }
    ActionState *discoverableAction() { return &m_discoverable; }
    ActionState *presenceAction() { return &m_presence; }

    // Sends `discoverable` = value; false (nothing sent) for the shown value,
    // offline or busy.
    Q_INVOKABLE bool setDiscoverable(bool value);
    // Sends the member named ("everyone", "friends", "nobody"); false (nothing
    // sent) for the current value, an unknown name, offline or busy.
    Q_INVOKABLE bool choosePresence(const QString &name);
    // The deletion form's submit: false when refused (the error is set) or busy.
    // On success the local session is cleared like a sign-out and
    // accountDeleted is emitted.
    Q_INVOKABLE bool deleteAccount(const QString &password);
    Q_INVOKABLE void resetDeleteForm();
    // The change-password form's submit; false when refused, busy or done.
    // Success shows for 900 ms (on the process clock), then
    // passwordFormFinished closes the form.
    Q_INVOKABLE bool changePassword(const QString &current, const QString &next, const QString &repeat);
    // The form opens: no error, not done, no close pending.
    Q_INVOKABLE bool resetPasswordForm();

signals:
    void reachChanged();
    void settingsChanged();
    void deletingChanged();
    // The change-password form: busy, its error, done.
    void passwordFormChanged();
    void accountDeleted();
    void passwordChanged();
    // 900 ms after passwordChanged: the form closes with true.
    void passwordFormFinished();

private:
    void follow();
    QCoro::Task<> sendDiscoverable(bool value);
    QCoro::Task<> sendPresence(PresenceVisibility visibility);
    QCoro::Task<> runDelete(QString password);
    QCoro::Task<> runChangePassword(QString current, QString next);

    ActionState m_discoverable;
    ActionState m_presence;
    ConcernSignals m_concerns;
    std::unique_ptr<ClockTimer> m_passwordClose;
};

inline const NotifierProvider<PrivacySecurityController> privacySecurityProvider{QStringLiteral("privacySecurity"),
                                                                                 AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(PrivacySecurityHandle, orvane::orvanes::PrivacySecurityController, privacySecurityProvider)

} // namespace orvane::orvanes
