/*
 * Drives the account page: logging in, registering, confirming an e-mail address by code and
 * resetting a password. The page's data sits in one AuthPageState value; setters and actions
 * change a copy through update, and publish stores it and emits the signals for what differs. An
 * action checks its guards, raises a busy flag, then starts a detached coroutine on copied inputs.
 * That coroutine awaits the session manager, checks that the page is still mounted and lowers the
 * flag last. Verification and reset share one code field, one resend countdown and one timer, so
 * moving between them has to reset these.
 */
#include "features/identity/application/auth_page_controller.h"

#include "features/identity/application/avatar_media_controller.h"

#include "core/auth/auth_providers.h"
#include "core/auth/password_policy.h"
#include "core/diagnostics/uncaught.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <boost/json.hpp>

namespace orvane::identity {

namespace {

// Expects trimmed text, since a space around the digits makes the match fail; both callers trim
// first.
bool isSixDigits(const QString &code)
{
    // [0-9], not \d: other scripts' digits are no code.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(code).hasMatch();
}

bool looksLikeEmail(const QString &email)
{
    // A quick local check that catches blank text and a missing @; it does not prove that the
    // address exists or is well formed.
    return !email.isEmpty() && email.contains(u'@');
}

// Only the error tone is drawn; a refusal the user must notice goes through it.
void toastError(const QString &message)
{
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

// A success note in the kit's info tone (not drawn: the view itself shows the outcome).
void toastNote(const QString &message)
{
    OrvaneToast::show(message);
}

// A text member of an error's details, trimmed.
std::optional<QString> detailText(const ApiException &error, const char *name)
{
    if (!error.details())
        return std::nullopt;
    const auto *value = error.details()->if_contains(name);
    // A member of another type counts as absent, so callers need just one fallback.
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(std::string(value->as_string())).trimmed();
}

// Reads a whole number however the JSON parser stored it: 3 and 3.0 both give 3, while 2.5 or a
// text gives nothing.
std::optional<qint64> detailInteger(const ApiException &error, const char *name)
{
    if (!error.details())
        return std::nullopt;
    const auto *value = error.details()->if_contains(name);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->as_int64();
    // An unsigned value above the signed maximum would not fit the result, so it is treated as
    // absent.
    if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<qint64>(value->as_uint64());
    if (value->is_double()) {
        const double d = value->as_double();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

} // namespace

AuthPageController::AuthPageController() = default;

// The timer's callback holds a plain this, so the timer must be stopped before the controller goes
// away.
AuthPageController::~AuthPageController()
{
    cancelCountdown();
}

AuthPageState AuthPageController::build(Ref &)
{
    return AuthPageState{};
}

// Applies a change to a copy of the state and publishes it once, so a change of several fields is
// seen as a whole and not field by field.
template <typename F> void AuthPageController::update(F &&change)
{
    AuthPageState next = state();
    change(next);
    publish(std::move(next));
}

// The one place that replaces the state after build. It compares old and new values and emits a
// signal per group of fields, so typing an e-mail address does not make QML read the whole form
// again. A new state field that QML shows must be added to one of these comparisons, or its change
// stays unnoticed.
void AuthPageController::publish(AuthPageState next)
{
    // An unmounted controller drops the change, and an equal state emits nothing, which also stops
    // a text field and its setter from echoing each other.
    if (!mounted() || next == state())
        return;
    const AuthPageState before = state();
    // The view is derived from the state, so the old one has to be taken before setState replaces
    // it.
    const View viewBefore = view();
    setState(std::move(next));
    const AuthPageState &now = state();
    if (view() != viewBefore)
        emit viewChanged();
    if (before.mode != now.mode || before.busy != now.busy || before.passwordHidden != now.passwordHidden ||
        before.emailError != now.emailError || before.passwordError != now.passwordError ||
        before.displayNameError != now.displayNameError || before.formError != now.formError)
        emit formChanged();
    if (before.pendingVerification != now.pendingVerification || before.verifying != now.verifying ||
        before.codeError != now.codeError || before.verificationError != now.verificationError ||
        before.deliveryFailed != now.deliveryFailed)
        emit verificationChanged();
    if (before.resending != now.resending || before.resendCountdown != now.resendCountdown)
        emit resendChanged();
    if (before.resetCodeSent != now.resetCodeSent || before.resetBusy != now.resetBusy ||
        before.resetError != now.resetError)
        emit resetChanged();
    if (before.email != now.email)
        emit emailChanged();
    if (before.password != now.password)
        emit passwordChanged();
    if (before.displayName != now.displayName)
        emit displayNameChanged();
    if (before.code != now.code)
        emit codeChanged();
    if (before.newPassword != now.newPassword)
        emit newPasswordChanged();
}

AuthPageController::View AuthPageController::view() const
{
    // Verification wins over reset: while a challenge is pending, the verify view shows even if
    // the reset flag is still set.
    if (state().pendingVerification)
        return View::verify;
    if (state().resetOpen)
        return View::reset;
    return View::main;
}

QString AuthPageController::submitLabel() const
{
    if (state().busy)
        return QStringLiteral("正在核验…");
    return registerMode() ? QStringLiteral("创建账号") : QStringLiteral("登录");
}

QString AuthPageController::verificationEmail() const
{
    return state().pendingVerification ? state().pendingVerification->email : QString();
}

QString AuthPageController::verificationValidity() const
{
    const auto &pending = state().pendingVerification;
    // Without a pending challenge or an expiry time the text is empty rather than a made-up time.
    if (!pending || !pending->expiresAt)
        return {};
    // The expiry is shown in the device's local time, hours and minutes without the date.
    return toQDateTime(*pending->expiresAt).toLocalTime().toString(QStringLiteral("HH:mm")) + QStringLiteral(" 前有效");
}

void AuthPageController::setEmail(const QString &text)
{
    update([&](AuthPageState &s) { s.email = text; });
}
void AuthPageController::setPassword(const QString &text)
{
    update([&](AuthPageState &s) { s.password = text; });
}
void AuthPageController::setDisplayName(const QString &text)
{
    update([&](AuthPageState &s) { s.displayName = text; });
}
void AuthPageController::setCode(const QString &text)
{
    update([&](AuthPageState &s) { s.code = text; });
}
void AuthPageController::setNewPassword(const QString &text)
{
    update([&](AuthPageState &s) { s.newPassword = text; });
}

void AuthPageController::togglePasswordHidden()
{
    update([](AuthPageState &s) { s.passwordHidden = !s.passwordHidden; });
}

void AuthPageController::switchMode(bool toRegister)
{
    const AuthMode mode = toRegister ? AuthMode::registerAccount : AuthMode::login;
    // Choosing the current mode again keeps the errors on screen.
    if (mode == state().mode)
        return;
    // Clears the errors, which belong to the mode being left, but keeps the typed text so it
    // carries over to the other form.
    update([mode](AuthPageState &s) {
        s.mode = mode;
        s.formError = nullptr;
        s.emailError.reset();
        s.passwordError.reset();
        s.displayNameError.reset();
    });
}

// Checks the form and starts the login or registration. Errors and the busy flag are prepared on
// one copy and published together, so the page does not briefly show a form that has neither.
void AuthPageController::submit()
{
    if (state().busy || !mounted())
        return;
    const AuthMode mode = state().mode;
    const QString email = state().email.trimmed();
    const QString password = state().password; // exactly as typed
    const QString displayName = state().displayName.trimmed();

    AuthPageState next = state();
    next.emailError.reset();
    next.passwordError.reset();
    next.displayNameError.reset();
    next.formError = nullptr;
    if (!looksLikeEmail(email))
        next.emailError = QStringLiteral("请输入有效的邮箱地址。");
    if (mode == AuthMode::registerAccount) {
        // The policy applies to new passwords. A login just needs a password that is not empty, so
        // one the policy would refuse still reaches the service.
        next.passwordError = passwordPolicyError(password);
        if (displayName.isEmpty())
            next.displayNameError = QStringLiteral("请输入显示名。");
    } else if (password.isEmpty()) {
        next.passwordError = QStringLiteral("请输入密码。");
    }
    const bool invalid = next.emailError || next.passwordError || next.displayNameError;
    // Raised before the coroutine starts, so a second submit returns at the top.
    if (!invalid)
        next.busy = true;
    publish(std::move(next));
    if (invalid)
        return;
    // The inputs go in by value: edits made while the request runs do not affect it.
    spawnDetached(runSubmit(mode, displayName, email, password));
}

QCoro::Task<> AuthPageController::runSubmit(AuthMode mode, QString displayName, QString email, QString password)
{
    // The controller may be destroyed during a wait. Nothing after a co_await may touch members
    // before self has been checked.
    QPointer<AuthPageController> self(this);
    auto manager = ref().read(sessionManagerProvider);
    std::exception_ptr failure;
    try {
        if (mode == AuthMode::registerAccount) {
            EmailVerificationChallenge challenge = co_await manager->registerAccount(displayName, email, password);
            if (!self || !self->mounted())
                co_return;
            // When the mail could not be delivered, the countdown is 0, so the user can ask for a
            // new code at once.
            const bool failed = challenge.emailDeliveryFailed();
            // The service's delay is clamped here as on every other path: a
            // negative one would keep the resend button off for good, a huge
            // one for days.
            const int countdown = failed ? 0 : clampResendSeconds(challenge.resendAfterSeconds);
            // Setting the pending challenge is what opens the verify view; an old code and old
            // errors are cleared in the same change.
            self->update([&](AuthPageState &s) {
                s.pendingVerification = challenge;
                s.verificationError = nullptr;
                s.codeError.reset();
                s.code.clear();
                s.deliveryFailed = failed;
            });
            self->startResendCountdown(countdown);
        } else {
            // A successful login changes nothing in this state except the busy flag below.
            co_await manager->login(email, password);
        }
    } catch (...) {
        // Kept for later instead of handled here, so the check that the page still exists comes
        // first for success and failure alike.
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            // This code is not shown as a form error: it leads to the verify view, where the user
            // can finish the registration.
            if (e.code() == QStringLiteral("EMAIL_NOT_VERIFIED"))
                self->showEmailNotVerified(e);
            else
                self->update([&](AuthPageState &s) { s.formError = failure; });
        } catch (...) {
            AppLogger::instance().error(QStringLiteral("登录流程未预期异常"), NetworkFailure::describe(failure));
            self->update([&](AuthPageState &s) { s.formError = failure; });
        }
    }
    // Lowered last on both paths, so the form stays locked until the outcome has been published.
    self->update([](AuthPageState &s) { s.busy = false; });
}

void AuthPageController::showEmailNotVerified(const ApiException &error)
{
    QString address = state().email.trimmed();
    // An address named by the service replaces the typed one; a missing or blank detail leaves the
    // typed one in use.
    if (const auto fromService = detailText(error, "email"); fromService && !fromService->isEmpty())
        address = *fromService;
    update([&](AuthPageState &s) {
        // The form's e-mail follows the address being verified, so it is still there when the user
        // returns to the login form.
        s.email = address;
        s.pendingVerification = EmailVerificationChallenge::fromEmail(address);
        s.verificationError = nullptr;
        s.code.clear();
        s.formError = nullptr;
        s.deliveryFailed = false;
    });
    // No code was requested just now, so resending is allowed immediately; this also stops a
    // countdown left from before.
    startResendCountdown(0);
    toastError(QStringLiteral("邮箱尚未验证，已为你打开验证页。"));
}

// Sorts a failure by type: a service answer is kept in the given state field and shown in the
// view, while anything else is reported as unexpected and shown as a toast. The member pointer
// lets verification and reset share it.
void AuthPageController::keepServiceFailure(std::exception_ptr failure, std::exception_ptr AuthPageState::*field)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &) {
        update([&](AuthPageState &s) { s.*field = failure; });
    } catch (...) {
        reportUncaughtAsyncError(failure);
        OrvaneToast::error(failure);
    }
}

void AuthPageController::openForgot()
{
    // The timer is shared with the verify view and would otherwise go on changing the count set to
    // zero below.
    cancelCountdown();
    update([](AuthPageState &s) {
        s.resetOpen = true;
        s.resetCodeSent = false;
        s.resetError = nullptr;
        s.resendCountdown = 0;
        // The code field is shared as well, so a verification code must not show up as a reset
        // code.
        s.code.clear();
        s.newPassword.clear();
    });
}

void AuthPageController::verifyCode()
{
    if (!state().pendingVerification || state().verifying || !mounted())
        return;
    const QString code = state().code.trimmed();
    if (!isSixDigits(code)) {
        update([](AuthPageState &s) { s.codeError = QStringLiteral("请输入 6 位数字验证码。"); });
        return;
    }
    // Taken from the pending challenge and not from the form, so the code is checked against the
    // address it was requested for.
    const QString email = state().pendingVerification->email;
    update([](AuthPageState &s) {
        s.verifying = true;
        s.verificationError = nullptr;
        s.codeError.reset();
    });
    spawnDetached(runVerify(code, email));
}

QCoro::Task<> AuthPageController::runVerify(QString code, QString email)
{
    QPointer<AuthPageController> self(this);
    auto manager = ref().read(sessionManagerProvider);
    std::exception_ptr failure;
    try {
        co_await manager->verifyEmail(code, email);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (!failure) {
        toastNote(QStringLiteral("邮箱验证成功，正在进入主界面。"));
        // Dropping the challenge closes the verify view.
        self->update([](AuthPageState &s) {
            s.pendingVerification.reset();
            s.mode = AuthMode::login;
            s.code.clear();
        });
        self->cancelCountdown();
    } else {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            std::optional<QString> codeError;
            if (e.code() == QStringLiteral("EMAIL_VERIFICATION_INVALID")) {
                // With attemptsRemaining at 3 the field says that three tries are left. Without
                // that number codeError stays empty and the general verification error stands
                // alone.
                if (const auto left = detailInteger(e, "attemptsRemaining"))
                    codeError = QStringLiteral("验证码不正确，还可尝试 %1 次。").arg(*left);
            }
            // Both fields are set together, so a failure of another kind also removes an old note
            // about remaining attempts.
            self->update([&](AuthPageState &s) {
                s.verificationError = failure;
                s.codeError = codeError;
            });
        } catch (...) {
            AppLogger::instance().error(QStringLiteral("邮箱验证未预期异常"), NetworkFailure::describe(failure));
            self->update([&](AuthPageState &s) { s.verificationError = failure; });
        }
    }
    self->update([](AuthPageState &s) { s.verifying = false; });
}

void AuthPageController::resendCode()
{
    // The countdown is enforced here as well, so a call from QML cannot skip the waiting time.
    if (!state().pendingVerification || state().resending || state().resendCountdown > 0 || !mounted())
        return;
    const QString email = state().pendingVerification->email;
    update([](AuthPageState &s) {
        s.resending = true;
        s.verificationError = nullptr;
        s.codeError.reset();
    });
    spawnDetached(runResend(email));
}

QCoro::Task<> AuthPageController::runResend(QString email)
{
    QPointer<AuthPageController> self(this);
    auto manager = ref().read(sessionManagerProvider);
    std::exception_ptr failure;
    EmailVerificationResend answer;
    try {
        answer = co_await manager->resendVerification(email);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (!failure) {
        toastNote(QStringLiteral("重发已受理，请查收验证码。"));
        // An accepted resend withdraws the notice that the first mail was not delivered.
        self->update([](AuthPageState &s) { s.deliveryFailed = false; });
        self->startResendCountdown(clampResendSeconds(answer.resendAfterSeconds));
    } else {
        // The countdown is not started on failure, so the user may try again right away.
        self->keepServiceFailure(failure, &AuthPageState::verificationError);
    }
    self->update([](AuthPageState &s) { s.resending = false; });
}

// Leaves verification and clears what belonged to it. The e-mail and password stay, so the user
// can log in without typing them again.
void AuthPageController::backToLogin()
{
    cancelCountdown();
    update([](AuthPageState &s) {
        s.pendingVerification.reset();
        s.verificationError = nullptr;
        s.codeError.reset();
        s.resendCountdown = 0;
        s.deliveryFailed = false;
        s.mode = AuthMode::login;
        s.code.clear();
        s.formError = nullptr;
    });
}

void AuthPageController::sendReset()
{
    if (state().resetBusy || !mounted())
        return;
    const QString email = state().email.trimmed();
    if (!looksLikeEmail(email)) {
        update([](AuthPageState &s) {
            // A local refusal is wrapped as an exception so that it travels in the same resetError
            // field as a service failure.
            s.resetError = std::make_exception_ptr(LocalCheckFailure(QStringLiteral("请输入有效的邮箱地址。")));
        });
        return;
    }
    update([](AuthPageState &s) {
        s.resetBusy = true;
        s.resetError = nullptr;
    });
    spawnDetached(runSendReset(email, false));
}

// Unlike sendReset, this raises resending instead of resetBusy, so the new-password form stays
// usable while the code is sent again.
void AuthPageController::resendReset()
{
    if (state().resending || state().resendCountdown > 0 || !mounted())
        return;
    // A failed resend sets the reset error; starting one does not clear it.
    update([](AuthPageState &s) { s.resending = true; });
    spawnDetached(runSendReset(state().email.trimmed(), true));
}

// Serves the first request and the resend. The resend argument decides which note is shown and
// which busy flag is lowered, and it must match the flag the caller raised.
QCoro::Task<> AuthPageController::runSendReset(QString email, bool resend)
{
    QPointer<AuthPageController> self(this);
    auto manager = ref().read(sessionManagerProvider);
    std::exception_ptr failure;
    int cooldown = 0;
    try {
        cooldown = co_await manager->forgotPassword(email);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (!failure) {
        // Moves the reset view on to its code step; a resend starts from there, so nothing needs
        // to change.
        if (!resend)
            self->update([](AuthPageState &s) { s.resetCodeSent = true; });
        self->startResendCountdown(clampResendSeconds(cooldown));
        // Worded conditionally, so the note does not reveal whether an account with this address
        // exists.
        toastNote(resend ? QStringLiteral("如该邮箱存在，重置码已重新发送。")
                         : QStringLiteral("如该邮箱存在，重置码已发送，请查收。"));
    } else {
        self->keepServiceFailure(failure, &AuthPageState::resetError);
    }
    // Lowering the wrong flag would leave the other one raised and block its action for good.
    self->update([resend](AuthPageState &s) {
        if (resend)
            s.resending = false;
        else
            s.resetBusy = false;
    });
}

void AuthPageController::submitReset()
{
    if (state().resetBusy || !mounted())
        return;
    const QString email = state().email.trimmed();
    const QString code = state().code.trimmed();
    const QString newPassword = state().newPassword;
    std::optional<QString> local;
    // One message at a time: the password is checked once the code has the right form.
    if (!isSixDigits(code))
        local = QStringLiteral("请输入 6 位数字重置码。");
    else
        local = passwordPolicyError(newPassword, QStringLiteral("新密码"));
    if (local) {
        // No busy flag is raised before this return, so there is none to lower.
        update([&](AuthPageState &s) { s.resetError = std::make_exception_ptr(LocalCheckFailure(*local)); });
        return;
    }
    update([](AuthPageState &s) {
        s.resetBusy = true;
        s.resetError = nullptr;
    });
    spawnDetached(runSubmitReset(code, email, newPassword));
}

QCoro::Task<> AuthPageController::runSubmitReset(QString code, QString email, QString newPassword)
{
    QPointer<AuthPageController> self(this);
    auto manager = ref().read(sessionManagerProvider);
    std::exception_ptr failure;
    try {
        co_await manager->resetPassword(code, email, newPassword);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (!failure) {
        self->cancelCountdown();
        // Closes the reset view and empties the code and new password, but keeps the e-mail for
        // the login that follows.
        self->update([](AuthPageState &s) {
            s.resetOpen = false;
            s.resetCodeSent = false;
            s.resendCountdown = 0;
            s.mode = AuthMode::login;
            s.code.clear();
            s.newPassword.clear();
        });
        toastNote(QStringLiteral("密码已重置，请使用新密码登录。"));
    } else {
        // The view stays open with what was typed, so the user can correct the code or password
        // and submit again.
        self->keepServiceFailure(failure, &AuthPageState::resetError);
    }
    self->update([](AuthPageState &s) { s.resetBusy = false; });
}

void AuthPageController::backToLoginFromReset()
{
    cancelCountdown();
    update([](AuthPageState &s) {
        s.resetOpen = false;
        s.resetCodeSent = false;
        s.resetError = nullptr;
        s.resendCountdown = 0;
        s.code.clear();
        s.newPassword.clear();
    });
}

// Restarts the wait before another code may be requested. Starting with 3 shows 3, then 2, 1 and 0
// at one-second steps; zero or less just clears the count and starts no timer.
void AuthPageController::startResendCountdown(int seconds)
{
    // The old timer is stopped first, otherwise two of them would count down together.
    cancelCountdown();
    seconds = std::max(0, seconds);
    update([seconds](AuthPageState &s) { s.resendCountdown = seconds; });
    if (seconds <= 0)
        return;
    m_countdown = Clock::instance().createTimer();
    m_countdown->setSingleShot(false);
    m_countdown->setCallback([this] { onCountdownTick(); });
    m_countdown->start(1000);
}

bool AuthPageController::countdownRunning() const
{
    return m_countdown && m_countdown->isActive();
}

void AuthPageController::onCountdownTick()
{
    if (!mounted()) {
        cancelCountdown();
        return;
    }
    // Steps 2 down to 1 here; at 1 the timer is stopped below and the count set to 0, so it does
    // not go negative.
    if (state().resendCountdown > 1) {
        update([](AuthPageState &s) { --s.resendCountdown; });
        return;
    }
    if (m_countdown)
        m_countdown->stop();
    update([](AuthPageState &s) { s.resendCountdown = 0; });
}

// Stops the timer but leaves resendCountdown as it is, so a caller that wants the resend button
// free must also set the count to 0. Calling it with no timer, or twice, does nothing more.
void AuthPageController::cancelCountdown()
{
    if (m_countdown)
        m_countdown->stop();
}

void registerIdentityPageProviders(ProviderRegistry &registry)
{
    registry.add(authPageProvider);
    registry.add(avatarMediaProvider);
}

} // namespace orvane::identity
