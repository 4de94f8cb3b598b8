/*
 * Runs one opening of the ring sheet on its own copy of the profile. choose() moves the selection
 * and rebuilds the tiles; apply() either finishes at once or starts send(), whose Outcome onSent()
 * turns into an error line or the closing signal. The selection is always an id that the preset
 * table knows.
 */
#include "features/settings/application/ring/pro_ring_picker_controller.h"

#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "core/errors/api_exception.h"
#include "core/providers/provider_container.h"
#include "features/identity/api/identity_face.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/aura_ring/pro_ring_preset.h"

#include <QPointer>

namespace orvane::settings {

namespace {

KeyedListModel<ProRingPresetRow>::KeyOf rowKey()
{
    return [](const ProRingPresetRow &r) { return r.presetId; };
}

std::vector<KeyedListModel<ProRingPresetRow>::Role> rowRoles()
{
    return {{"row", [](const ProRingPresetRow &r) { return QVariant::fromValue(r); }}};
}

} // namespace

bool proRingChoiceNeedsSave(const QString &selected, const std::optional<QString> &stored)
{
    // The stored id is resolved before comparing. A stored unknown id shows as prism, so choosing
    // prism needs no save; with nothing stored, prism is sent even though the sheet already shows
    // it.
    return !(stored && proRingPresetSpecFor(stored).id == selected);
}

ProRingPickerController::ProRingPickerController(ProviderContainer &container, UserProfile profile, QObject *parent)
    : QObject(parent), m_container(container), m_profile(std::move(profile)), m_rows(rowKey(), rowRoles())
{
    // The resolved id is kept, not the stored one, so that exactly one tile can match it in
    // present().
    m_selectedId = proRingPresetSpecFor(m_profile.proRingPreset).id;
    present();
}

QString ProRingPickerController::selectedName() const
{
    return proRingPresetSpecFor(m_selectedId).label;
}

void ProRingPickerController::present()
{
    std::vector<ProRingPresetRow> rows;
    for (const ProRingPresetSpec &spec : ProRingPresetSpec::all())
        rows.push_back(ProRingPresetRow{spec.id, spec.label, spec.id == m_selectedId,
                                        QStringLiteral("pro-ring-preset-") + spec.id});
    m_rows.apply(std::move(rows));
}

void ProRingPickerController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void ProRingPickerController::choose(const QString &presetId)
{
    // The lookup falls back to a default look for an unknown id, so an id that does not come back
    // unchanged is not in the table.
    if (proRingPresetSpecFor(presetId).id != presetId)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    // Tapping the tile already chosen still clears the error, which is why this precedes the
    // comparison below.
    setError(QString());
    if (presetId == m_selectedId)
        return;
    m_selectedId = presetId;
    present();
    emit selectionChanged();
}

bool ProRingPickerController::apply()
{
    if (m_saving.busy())
        return false;
    // The comparison is with the profile the sheet opened with, not with the session's present
    // one.
    if (!proRingChoiceNeedsSave(m_selectedId, m_profile.proRingPreset)) {
        emit finished();
        return true;
    }
    setError(QString());
    return runQuietAction(m_saving, this, &ProRingPickerController::send, &ProRingPickerController::onSent,
                          m_selectedId);
}

QCoro::Task<ProRingPickerController::Outcome> ProRingPickerController::send(QString presetId)
{
    // The container and both services are put in locals before the first wait; nothing after it
    // reads a member of this controller.
    ProviderContainer *container = &m_container;
    const std::shared_ptr<ProfileRepository> profiles = container->read(profileRepositoryProvider);
    const std::shared_ptr<SessionManager> sessions = container->read(sessionManagerProvider);
    Outcome outcome;
    // Failures become an Outcome instead of leaving the coroutine, so onSent() handles both
    // endings and the text is chosen here. An error while the session adopts the profile is caught
    // as well.
    try {
        ProfileRepository::ProfileChange change;
        change.proRingPreset = presetId;
        auto sending = profiles->update(std::move(change));
        UserProfile profile = co_await sending;
        // The session takes the new look even when the sheet went meanwhile.
        auto adopting = sessions->applyProfile(std::move(profile));
        co_await adopting;
        outcome.saved = true;
    } catch (const ApiException &e) {
        // The service's own sentence, not the code's table text (which
        // stands in only when the service sent none).
        outcome.error = e.message().isEmpty() ? e.userMessage() : e.message();
    } catch (const std::exception &e) {
        outcome.error = QStringLiteral("保存失败：") + QString::fromUtf8(e.what());
    }
    co_return outcome;
}

void ProRingPickerController::onSent(Outcome outcome)
{
    if (!outcome.saved) {
        // finished() is not emitted, so the sheet stays open with its selection for another try.
        setError(outcome.error);
        return;
    }
    Haptics::play(Haptics::Kind::lightImpact);
    emit finished();
}

} // namespace orvane::settings
