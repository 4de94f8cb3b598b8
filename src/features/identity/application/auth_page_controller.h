/*
 * Presents the sign-in page's one AuthPageState to QML as read-only properties, five writable text
 * fields and invokable actions. The getters compute from the current state and keep no copies, so
 * a value changes on the page only when a new state is published and the matching signal is
 * raised. Actions that talk to the service have coroutine counterparts that take their inputs as
 * arguments. The verification and reset views share one resend countdown, driven by a timer that
 * the controller owns.
 */
#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/time/clock.h"
#include "features/identity/application/auth_page_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::identity {

// The sign-in page: sign-in and registration, e-mail verification and
// password reset over one state. It reaches the service only through the
// session manager; a sign-in or a verified code publishes the session and
// the root gate swaps the page out, so the page itself never navigates.
class AuthPageController : public ORVANE_NOTIFIER(AuthPageState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AuthPageHandle")
    Q_PROPERTY(View view READ view NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool registerMode READ registerMode NOTIFY formChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY formChanged FINAL)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY formChanged FINAL)
    Q_PROPERTY(QString emailError READ emailError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString displayNameError READ displayNameError NOTIFY formChanged FINAL)
    Q_PROPERTY(bool hasFormError READ hasFormError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString formErrorMessage READ formErrorMessage NOTIFY formChanged FINAL)
    Q_PROPERTY(QString formErrorDetail READ formErrorDetail NOTIFY formChanged FINAL)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY formChanged FINAL)

    Q_PROPERTY(QString verificationEmail READ verificationEmail NOTIFY verificationChanged FINAL)
    Q_PROPERTY(QString verificationValidity READ verificationValidity NOTIFY verificationChanged FINAL)
    Q_PROPERTY(bool verifying READ verifying NOTIFY verificationChanged FINAL)
    Q_PROPERTY(bool resending READ resending NOTIFY resendChanged FINAL)
    Q_PROPERTY(QString codeError READ codeError NOTIFY verificationChanged FINAL)
    Q_PROPERTY(bool hasVerificationError READ hasVerificationError NOTIFY verificationChanged FINAL)
    Q_PROPERTY(QString verificationErrorMessage READ verificationErrorMessage NOTIFY verificationChanged FINAL)
    Q_PROPERTY(QString verificationErrorDetail READ verificationErrorDetail NOTIFY verificationChanged FINAL)
    Q_PROPERTY(int resendCountdown READ resendCountdown NOTIFY resendChanged FINAL)
    Q_PROPERTY(bool canResend READ canResend NOTIFY resendChanged FINAL)
    Q_PROPERTY(QString verifyResendLead READ verifyResendLead NOTIFY resendChanged FINAL)
    Q_PROPERTY(QString resetResendLead READ resetResendLead NOTIFY resendChanged FINAL)
    Q_PROPERTY(QString resendButtonLabel READ resendButtonLabel NOTIFY resendChanged FINAL)
    Q_PROPERTY(bool deliveryFailed READ deliveryFailed NOTIFY verificationChanged FINAL)

    Q_PROPERTY(bool resetCodeSent READ resetCodeSent NOTIFY resetChanged FINAL)
    Q_PROPERTY(bool resetBusy READ resetBusy NOTIFY resetChanged FINAL)
    Q_PROPERTY(bool hasResetError READ hasResetError NOTIFY resetChanged FINAL)
    Q_PROPERTY(QString resetErrorMessage READ resetErrorMessage NOTIFY resetChanged FINAL)
    Q_PROPERTY(QString resetErrorDetail READ resetErrorDetail NOTIFY resetChanged FINAL)

    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged FINAL)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged FINAL)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged FINAL)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged FINAL)

public:
    // Which of the three views the page shows.
    enum class View { main, verify, reset };
    // Makes the enumerators known to the meta-object system, so QML can compare `view` with them
    // by name.
    Q_ENUM(View)

    AuthPageController();
    ~AuthPageController() override;

    AuthPageState build(Ref &ref) override;

    // The state has no field for the view, so it has to be derived from the others; a change to
    // any value it depends on must also raise viewChanged.
    View view() const;
    bool registerMode() const { return state().mode == AuthMode::registerAccount; }
    bool busy() const { return state().busy; }
    bool passwordHidden() const { return state().passwordHidden; }
    // An absent error reads as an empty string. The field errors have no separate flag, so an
    // error set to an empty text would look the same to QML as no error.
    QString emailError() const { return state().emailError.value_or(QString()); }
    QString passwordError() const { return state().passwordError.value_or(QString()); }
    QString displayNameError() const { return state().displayNameError.value_or(QString()); }
    // Tests only whether an exception is held. The two texts below are worked out again from that
    // exception at each read, and both are empty when there is none.
    bool hasFormError() const { return bool(state().formError); }
    QString formErrorMessage() const { return authErrorLines(state().formError).message; }
    QString formErrorDetail() const { return authErrorLines(state().formError).detail; }
    // Bound to formChanged: whatever this text depends on has to raise that signal when it moves,
    // or the button keeps its old label.
    QString submitLabel() const;

    // Bound to verificationChanged, like the validity text below, so both are read again whenever
    // the verification group is announced.
    QString verificationEmail() const;
    QString verificationValidity() const;
    bool verifying() const { return state().verifying; }
    bool resending() const { return state().resending; }
    QString codeError() const { return state().codeError.value_or(QString()); }
    bool hasVerificationError() const { return bool(state().verificationError); }
    QString verificationErrorMessage() const { return authErrorLines(state().verificationError).message; }
    QString verificationErrorDetail() const { return authErrorLines(state().verificationError).detail; }
    int resendCountdown() const { return state().resendCountdown; }
    // Needs both conditions: no resend in flight and a countdown at exactly 0. With 1 second left
    // it is false, and at 0 it stays false while `resending` is set. Both inputs belong to
    // resendChanged, which is the signal this property names.
    bool canResend() const { return !state().resending && state().resendCountdown == 0; }
    // Both leads read the same countdown; the flag only picks the wording once it reaches 0. At 30
    // the two return the same text, at 0 one asks about a verification code and the other about a
    // reset code.
    QString verifyResendLead() const { return resendLeadText(state().resendCountdown, false); }
    QString resetResendLead() const { return resendLeadText(state().resendCountdown, true); }
    QString resendButtonLabel() const { return resendButtonText(state().resendCountdown, state().resending); }
    bool deliveryFailed() const { return state().deliveryFailed; }

    bool resetCodeSent() const { return state().resetCodeSent; }
    bool resetBusy() const { return state().resetBusy; }
    bool hasResetError() const { return bool(state().resetError); }
    QString resetErrorMessage() const { return authErrorLines(state().resetError).message; }
    QString resetErrorDetail() const { return authErrorLines(state().resetError).detail; }

    // The typed texts live in the state with everything else, but each has its own signal, so an
    // edit can be announced without making QML read the error and busy properties again.
    QString email() const { return state().email; }
    QString password() const { return state().password; }
    QString displayName() const { return state().displayName; }
    QString code() const { return state().code; }
    QString newPassword() const { return state().newPassword; }
    void setEmail(const QString &text);
    void setPassword(const QString &text);
    void setDisplayName(const QString &text);
    void setCode(const QString &text);
    void setNewPassword(const QString &text);

    // The main view.
    Q_INVOKABLE void switchMode(bool registerMode);
    Q_INVOKABLE void togglePasswordHidden();
    // Takes no arguments because the form is already in the state through the property setters;
    // mode and texts are handed to runSubmit as values.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void openForgot();
    // The verification view.
    Q_INVOKABLE void verifyCode();
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void backToLogin();
    // The reset view.
    Q_INVOKABLE void sendReset();
    // Shares runSendReset with sendReset, whose `resend` argument tells a repeat from the first
    // request.
    Q_INVOKABLE void resendReset();
    Q_INVOKABLE void submitReset();
    Q_INVOKABLE void backToLoginFromReset();

    // Sets the countdown and, above 0, counts it down once a second.
    void startResendCountdown(int seconds);
    bool countdownRunning() const;

signals:
    // Each of the first five signals stands for a group of properties, the others for one text
    // field each. A new property must name the signal that is raised when its state field changes,
    // otherwise its bindings go stale.
    void viewChanged();
    void formChanged();
    void verificationChanged();
    void resendChanged();
    void resetChanged();
    void emailChanged();
    void passwordChanged();
    void displayNameChanged();
    void codeChanged();
    void newPasswordChanged();

private:
    // Takes a callable that describes the change. The template's body is not in this header, so
    // calls belong in the source file that defines it.
    template <typename F> void update(F &&change);
    // Publishes the next state and tells each concern whose values moved.
    void publish(AuthPageState next);
    void cancelCountdown();
    void onCountdownTick();
    void showEmailNotVerified(const ApiException &error);
    // A refusal from the service is kept in `field` for the page to show; any
    // other failure is a fault: logged as uncaught and shown as an error toast.
    void keepServiceFailure(std::exception_ptr failure, std::exception_ptr AuthPageState::*field);

    // Arguments are taken by value on purpose to matter: a coroutine copies them into its frame,
    // so they outlive the caller, and typing during the request cannot alter what is sent.
    // References could dangle after the first suspension.
    QCoro::Task<> runSubmit(AuthMode mode, QString displayName, QString email, QString password);
    QCoro::Task<> runVerify(QString code, QString email);
    QCoro::Task<> runResend(QString email);
    QCoro::Task<> runSendReset(QString email, bool resend);
    QCoro::Task<> runSubmitReset(QString code, QString email, QString newPassword);

    // Sole owner of the timer: replacing or resetting the pointer destroys the previous one, and
    // the controller's destruction ends it too.
    std::unique_ptr<ClockTimer> m_countdown;
};

// `inline` gives all including files the same provider object instead of a copy each.
inline const NotifierProvider<AuthPageController> authPageProvider{QStringLiteral("authPage"), AutoDispose::Yes};
// QML reaches the controller through this handle, since the class itself is marked uncreatable
// there.
ORVANE_PROVIDER_HANDLE(AuthPageHandle, orvane::identity::AuthPageController, authPageProvider)

// Every provider of the identity pages, for start-up and for tests.
void registerIdentityPageProviders(ProviderRegistry &registry);

} // namespace orvane::identity
