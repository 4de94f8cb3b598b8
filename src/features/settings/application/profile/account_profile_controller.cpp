/*
 * Mirrors the session's profile and the online flag into one state value, and runs the nickname
 * and avatar saves on top of it. build() makes the first state and follow() refreshes its two
 * session-fed fields, leaving the dialogs' own fields alone. A save checks its input, runs a
 * coroutine that sends a change, and hands the returned profile to the session; the listener on
 * the session then brings it back here. Each form has its own ActionState, whose busy flag guards
 * both opening the form and saving from it.
 */
#include "features/settings/application/profile/account_profile_controller.h"

#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "core/connectivity/app_connectivity.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/identity/api/identity_face.h"
#include "features/settings/application/profile/account_profile_rules.h"
#include "features/settings/application/ring/pro_ring_picker_controller.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/aura_ring/pro_ring_preset.h"

#include <QPointer>

namespace orvane::settings {

namespace {

std::optional<UserProfile> sessionProfile(const Ref &ref)
{
    const auto session = ref.read(authControllerProvider);
    // Two levels can be empty: the provider may hold no value yet, and the value it holds may be
    // no session. Both count as signed out.
    if (const auto *value = session.valueOrNull(); value && *value)
        return (*value)->user;
    return std::nullopt;
}

// The spec identifies a row across updates, so a change of selection alters a row's content but
// not its key.
KeyedListModel<AccountAvatarPresetRow>::KeyOf presetKey()
{
    return [](const AccountAvatarPresetRow &r) { return r.spec; };
}

// The whole row is exposed under one role, "row", and a delegate reads its spec and selected from
// there.
std::vector<KeyedListModel<AccountAvatarPresetRow>::Role> presetRoles()
{
    return {{"row", [](const AccountAvatarPresetRow &r) { return QVariant::fromValue(r); }}};
}

} // namespace

AccountProfileController::AccountProfileController() : m_presetRows(presetKey(), presetRoles())
{
    m_concerns.follow(this);
    // A failed nickname save arrives here as a message and becomes the dialog's error line. The
    // mounted() check comes first because the answer can arrive after the notifier is gone.
    connect(&m_nicknameSaving, &ActionState::failed, this, [this](const QString &message) {
        if (!mounted())
            return;
        AccountProfileState s = state();
        s.nicknameError = message;
        setState(std::move(s));
    });
    // The rows store their own selected flag instead of reading the state, so they have to be
    // rebuilt when the avatar form changes.
    connect(this, &AccountProfileController::avatarFormChanged, this, &AccountProfileController::presentPresets);
}

AccountProfileState AccountProfileController::build(Ref &ref)
{
    // Listeners are used so that a change goes through follow(), which edits a copy of the present
    // state. Running build() again would start from a blank state and lose the error line, the
    // chosen preset and the picked image.
    ref.listen(authControllerProvider, [this](const auto &) { follow(); });
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    AccountProfileState s;
    s.profile = sessionProfile(ref);
    s.online = ref.read(appConnectivityOnlineProvider);
    s.avatarSelected = initialAvatarSelection(s.profile ? s.profile->avatarPreset : std::nullopt);
    return s;
}

void AccountProfileController::follow()
{
    if (!mounted())
        return;
    // Only profile and online are replaced. An open avatar dialog therefore keeps its choice when
    // the session's profile changes under it; openAvatarForm() is what sets the choice back to the
    // profile's preset.
    AccountProfileState s = state();
    s.profile = sessionProfile(ref());
    s.online = ref().read(appConnectivityOnlineProvider);
    setState(std::move(s));
}

void AccountProfileController::presentPresets()
{
    std::vector<AccountAvatarPresetRow> rows;
    // With "gradient:aqua" selected and no image, only that row is marked. Once an image is picked
    // no row is, although avatarSelected keeps its value. A stored preset outside the offered list
    // marks none either.
    for (const QString &spec : avatarPresetSpecs())
        rows.push_back({spec, state().avatarPicked.isEmpty() && spec == state().avatarSelected});
    m_presetRows.apply(std::move(rows));
}

QString AccountProfileController::avatarSpec() const
{
    return state().profile ? state().profile->avatarPreset.value_or(QString()) : QString();
}

QString AccountProfileController::ringPreset() const
{
    return proRingPresetSpecFor(state().profile ? state().profile->proRingPreset : std::nullopt).id;
}

QString AccountProfileController::ringName() const
{
    return proRingPresetSpecFor(state().profile ? state().profile->proRingPreset : std::nullopt).label;
}

bool AccountProfileController::openNicknameForm()
{
    if (!signedIn() || !online())
        return false;
    // A save of an earlier opening still running answers into its own
    // form: a new one opens once it settled, with its fields cleared.
    if (m_nicknameSaving.busy())
        return false;
    AccountProfileState s = state();
    s.nicknameError.clear();
    setState(std::move(s));
    return true;
}

bool AccountProfileController::saveNickname(const QString &text)
{
    // The busy check precedes any change of state, so a second press does not touch the error line
    // of the save in progress.
    if (m_nicknameSaving.busy() || !signedIn())
        return false;
    // Both the check and the request use the trimmed text, so surrounding spaces neither count
    // toward the length nor get saved.
    const QString trimmed = text.trimmed();
    AccountProfileState s = state();
    if (const auto refusal = nicknameRefusal(trimmed)) {
        s.nicknameError = *refusal;
        setState(std::move(s));
        return false;
    }
    // An error left by an earlier attempt is cleared before sending, so whatever appears next
    // belongs to this attempt.
    s.nicknameError.clear();
    setState(std::move(s));
    return runQuietAction(m_nicknameSaving, this, &AccountProfileController::sendNickname,
                          &AccountProfileController::onNicknameSaved, trimmed);
}

QCoro::Task<> AccountProfileController::sendNickname(QString name)
{
    // An unchanged nickname ends the task here without a request.
    if (name == displayName())
        co_return;
    // The services are taken before the first co_await and held as shared pointers in the
    // coroutine. What follows the wait uses only these locals, not the controller.
    const std::shared_ptr<ProfileRepository> profiles = ref().read(profileRepositoryProvider);
    const std::shared_ptr<SessionManager> sessions = ref().read(sessionManagerProvider);
    ProfileRepository::ProfileChange change;
    change.displayName = name;
    auto sending = profiles->update(std::move(change));
    UserProfile profile = co_await sending;
    // The session takes what the service saved, whether or not the page is still there.
    auto adopting = sessions->applyProfile(std::move(profile));
    co_await adopting;
}

void AccountProfileController::onNicknameSaved()
{
    emit nicknameSaved();
}

bool AccountProfileController::openAvatarForm()
{
    if (!signedIn() || !online())
        return false;
    // A save of an earlier opening still running answers into its own
    // form: a new one opens once it settled, with its fields cleared.
    if (m_avatarSaving.busy())
        return false;
    AccountProfileState s = state();
    // signedIn() above guarantees that the profile is there to dereference. The choice starts
    // afresh at each opening, so one abandoned earlier does not come back.
    s.avatarSelected = initialAvatarSelection(s.profile->avatarPreset);
    s.avatarPicked.clear();
    setState(std::move(s));
    return true;
}

void AccountProfileController::selectAvatarPreset(const QString &spec)
{
    // Only offered presets are accepted, and the choice is frozen while a save runs, so the dialog
    // keeps showing what is being sent.
    if (!avatarPresetSpecs().contains(spec) || m_avatarSaving.busy())
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    AccountProfileState s = state();
    s.avatarSelected = spec;
    // The picked image has to go, since avatarSaveFor() lets an image win over any preset.
    s.avatarPicked.clear();
    setState(std::move(s));
}

void AccountProfileController::takePickedAvatar(const QString &path)
{
    // An empty path leaves the earlier choice as it was.
    if (path.isEmpty() || m_avatarSaving.busy())
        return;
    AccountProfileState s = state();
    s.avatarPicked = path;
    setState(std::move(s));
}

bool AccountProfileController::saveAvatar()
{
    if (m_avatarSaving.busy() || !signedIn())
        return false;
    return runAction(m_avatarSaving, this, &AccountProfileController::sendAvatar,
                     &AccountProfileController::onAvatarSaved, state().avatarSelected, state().avatarPicked);
}

QCoro::Task<> AccountProfileController::sendAvatar(QString preset, QString imagePath)
{
    // What to send is decided once, at the start, against the profile of that moment.
    const AvatarSave what =
        avatarSaveFor(preset, imagePath, state().profile ? state().profile->avatarPreset : std::nullopt);
    if (what == AvatarSave::Nothing)
        co_return;
    const std::shared_ptr<ProfileRepository> profiles = ref().read(profileRepositoryProvider);
    const std::shared_ptr<SessionManager> sessions = ref().read(sessionManagerProvider);
    // Read here for the same reason as the services: after a wait the controller is not consulted
    // again.
    const QString workDirectory = ref().read(attachmentRepositoryProvider)->workDirectory();
    UserProfile profile;
    if (what == AvatarSave::Image) {
        auto uploading = identity::uploadOwnAvatar(profiles, workDirectory, imagePath);
        // Either branch ends with the profile the service returned, so a single adoption below
        // serves both.
        profile = co_await uploading;
    } else {
        ProfileRepository::ProfileChange change;
        change.avatarPreset = preset;
        auto sending = profiles->update(std::move(change));
        profile = co_await sending;
    }
    auto adopting = sessions->applyProfile(std::move(profile));
    co_await adopting;
}

void AccountProfileController::onAvatarSaved()
{
    emit avatarSaved();
}

ProRingPickerController *AccountProfileController::ringPicker()
{
    if (!signedIn() || !online())
        return nullptr;
    // Parented here, so that QML does not collect it; the sheet releases it.
    return new ProRingPickerController(ref().container(), *state().profile, this);
}

} // namespace orvane::settings
