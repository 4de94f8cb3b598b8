/*
 * Runs the privacy page: two account switches, the account deletion form and the password form,
 * all over one PrivacySecurityState value. Methods copy the state, edit the copy and hand it to
 * setState. The profile and the online flag flow in through follow(), while the form flags are
 * written by the submit, run and reset methods. Each submit raises its busy flag before spawning a
 * detached task, and the task lowers it once the answer is in.
 */
#include "features/orvanes/application/privacy/privacy_security_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/orvanes/application/privacy/privacy_rules.h"
#include "features/orvanes/data/account_settings_repository.h"

#include <QPointer>
#include <QVariantMap>

namespace orvane::orvanes {

// Unwraps two layers: the async value of the auth controller, which may not be there yet, and the
// session inside it, which may be empty. Either gap gives nullopt, and the getters then fall back
// to discoverable on and friends.
std::optional<UserProfile> sessionProfileOf(const Ref &ref)
{
    const auto session = ref.read(authControllerProvider);
    if (const auto *value = session.valueOrNull(); value && *value)
        return (*value)->user;
    return std::nullopt;
}

PrivacySecurityController::PrivacySecurityController()
{
    m_concerns.follow(this);
}

// Defined here because the unique_ptr member needs the complete ClockTimer type to destroy it, and
// the header only declares that type.
PrivacySecurityController::~PrivacySecurityController() = default;

PrivacySecurityState PrivacySecurityController::build(Ref &ref)
{
    // Listened to rather than rebuilt on: build() returns a fresh state, which would drop a
    // running form's busy flag and error, whereas follow() carries them over.
    ref.listen(authControllerProvider, [this](const auto &) { follow(); });
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    PrivacySecurityState s;
    s.profile = sessionProfileOf(ref);
    s.online = ref.read(appConnectivityOnlineProvider);
    return s;
}

void PrivacySecurityController::follow()
{
    if (!mounted())
        return;
    // Starts from a copy of the current state and replaces two fields only, so a session or
    // connectivity change leaves both forms untouched.
    PrivacySecurityState next = state();
    next.profile = sessionProfileOf(ref());
    next.online = ref().read(appConnectivityOnlineProvider);
    setState(std::move(next));
}

QString PrivacySecurityController::discoverableSubtitleText() const
{
    return discoverableSubtitle(discoverable());
}

QString PrivacySecurityController::presence() const
{
    return presenceName(presenceValue());
}

QString PrivacySecurityController::presenceLabelText() const
{
    return presenceLabel(presenceValue());
}

QString PrivacySecurityController::presenceDescriptionText() const
{
    return presenceDescription(presenceValue());
}

QVariantList PrivacySecurityController::presenceOptions() const
{
    QVariantList out;
    // Follows the display order of presenceChoices. The value is what choosePresence accepts back;
    // the key for everyone reads "presence-visibility-everyone".
    for (PresenceVisibility v : presenceChoices())
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("presence-visibility-") + presenceName(v)},
                           {QStringLiteral("value"), presenceName(v)},
                           {QStringLiteral("label"), presenceLabel(v)},
                           {QStringLiteral("description"), presenceDescription(v)}};
    return out;
}

bool PrivacySecurityController::setDiscoverable(bool value)
{
    // The comparison uses the shown value, so without a profile, where it reads as on, passing
    // true sends nothing.
    if (!state().online || value == discoverable())
        return false;
    return runAction(m_discoverable, this, &PrivacySecurityController::sendDiscoverable, value);
}

// Writes no page state itself: the switch moves when the session's new profile arrives through
// follow().
QCoro::Task<> PrivacySecurityController::sendDiscoverable(bool value)
{
    const auto repository = ref().read(accountSettingsRepositoryProvider);
    auto applying = applyAccountChange(ref().read(sessionManagerProvider), repository->updateDiscoverable(value));
    co_await applying;
}

bool PrivacySecurityController::choosePresence(const QString &name)
{
    const auto chosen = presenceFromName(name);
    // The missing choice is tested first, which makes the dereference in the next condition valid.
    if (!chosen || *chosen == presenceValue() || !state().online)
        return false;
    // Uses an ActionState separate from the discoverable one, so each switch tracks its own
    // request.
    return runAction(m_presence, this, &PrivacySecurityController::sendPresence, *chosen);
}

QCoro::Task<> PrivacySecurityController::sendPresence(PresenceVisibility visibility)
{
    const auto repository = ref().read(accountSettingsRepositoryProvider);
    auto applying = applyAccountChange(ref().read(sessionManagerProvider), repository->updatePresence(visibility));
    co_await applying;
}

bool PrivacySecurityController::deleteAccount(const QString &password)
{
    // Checked before the password, so a second submit during a running deletion changes neither
    // the error nor the state.
    if (state().deleting)
        return false;
    PrivacySecurityState next = state();
    if (const auto refusal = deletePasswordError(password)) {
        next.deleteError = *refusal;
        setState(std::move(next));
        return false;
    }
    next.deleting = true;
    next.deleteError.clear();
    setState(std::move(next));
    spawnDetached(this, runDelete(password), "delete the account");
    return true;
}

// Takes the password by value: the coroutine outlives the call that started it, and a reference
// could dangle after the first suspension.
QCoro::Task<> PrivacySecurityController::runDelete(QString password)
{
    QPointer<PrivacySecurityController> self(this);
    const auto repository = ref().read(accountSettingsRepositoryProvider);
    const auto manager = ref().read(sessionManagerProvider);
    QString error;
    bool deleted = false;
    try {
        auto deleting = repository->deleteAccount(password);
        co_await deleting;
        // The same local clean-up as a sign-out: session file, the user's
        // cached answers, drafts and every registered local step.
        auto clearing = manager->clearAfterAccountDeletion();
        co_await clearing;
        // Set only after both the service call and the local clean-up finished, so accountDeleted
        // is not emitted if either throws.
        deleted = true;
    } catch (const ApiException &e) {
        error = credentialFailureText(e.code(), e.userMessage());
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("注销账号失败"), QString::fromUtf8(e.what()));
        error = QStringLiteral("注销失败，请稍后重试");
    }
    // The wait may outlast the page; then there is no form left to update and no signal is sent.
    if (!self || !self->mounted())
        co_return;
    // Read again after the wait instead of reusing an earlier copy, so profile or online changes
    // that came in meanwhile are kept.
    PrivacySecurityState next = self->state();
    next.deleting = false;
    next.deleteError = error;
    self->setState(std::move(next));
    if (deleted)
        emit self->accountDeleted();
}

// Does nothing while a deletion runs, which leaves the busy state for runDelete to settle.
void PrivacySecurityController::resetDeleteForm()
{
    if (state().deleting)
        return;
    PrivacySecurityState next = state();
    next.deleteError.clear();
    setState(std::move(next));
}

bool PrivacySecurityController::changePassword(const QString &current, const QString &next, const QString &repeat)
{
    // A finished change blocks another submit as well, through the time the success is shown and
    // until resetPasswordForm clears the flag.
    if (state().changingPassword || state().passwordDone)
        return false;
    PrivacySecurityState s = state();
    if (const auto refusal = changePasswordError(current, next, repeat)) {
        s.passwordError = *refusal;
        setState(std::move(s));
        return false;
    }
    s.changingPassword = true;
    s.passwordError.clear();
    setState(std::move(s));
    spawnDetached(this, runChangePassword(current, next), "change the password");
    return true;
}

// The repetition is not passed on, as it has served its purpose in the check. Both passwords are
// copied into the coroutine so that they survive its suspensions.
QCoro::Task<> PrivacySecurityController::runChangePassword(QString current, QString next)
{
    QPointer<PrivacySecurityController> self(this);
    const auto manager = ref().read(sessionManagerProvider);
    QString error;
    bool done = false;
    try {
        auto changing = manager->changePassword(current, next);
        co_await changing;
        done = true;
    } catch (const ApiException &e) {
        error = credentialFailureText(e.code(), e.userMessage());
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("修改密码失败"), QString::fromUtf8(e.what()));
        error = QStringLiteral("修改失败，请稍后重试");
    }
    if (!self || !self->mounted())
        co_return;
    PrivacySecurityState s = self->state();
    s.changingPassword = false;
    s.passwordError = error;
    s.passwordDone = done;
    self->setState(std::move(s));
    // On failure the form stays open with its error; only a success goes on to the signals and the
    // delayed close.
    if (!done)
        co_return;
    emit self->passwordChanged();
    // Kept in a member so that resetPasswordForm can drop the pending close.
    self->m_passwordClose = singleShot(passwordDoneCloseMs, [self] {
        if (self)
            emit self->passwordFormFinished();
    });
}

bool PrivacySecurityController::resetPasswordForm()
{
    // A change of an earlier opening still running answers into its own
    // form: a new one opens once it settled.
    if (state().changingPassword)
        return false;
    // Drops a close still pending from an earlier success; a form reopened within the 900 ms would
    // otherwise be closed by it.
    m_passwordClose.reset();
    PrivacySecurityState s = state();
    s.passwordError.clear();
    s.passwordDone = false;
    setState(std::move(s));
    return true;
}

} // namespace orvane::orvanes
