#include "features/orvanes/application/hub/personal_hub_controller.h"

#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/providers/ui_providers.h"
#include "core/time/clock.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/orvanes/application/about/about_controller.h"
#include "features/orvanes/application/hub/hub_rules.h"
#include "features/orvanes/application/orvane_providers.h"
#include "features/orvanes/application/privacy/privacy_rules.h"
#include "features/orvanes/application/privacy/privacy_security_controller.h"
#include "features/orvanes/application/transcription/voice_transcription_controller.h"
#include "features/orvanes/data/account_settings_repository.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>

namespace orvane::orvanes {

namespace {

int localHourNow()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time().hour();
}

std::vector<PendingRequestRow> pendingRowsOf(const AsyncValue<QList<MyJoinRequest>> &requests)
{
    std::vector<PendingRequestRow> rows;
    const QList<MyJoinRequest> *list = requests.valueOrNull();
    // Loading, failed or empty: the card shows nothing.
    if (!list || requests.hasError() || requests.isLoading())
        return rows;
    for (const MyJoinRequest &r : *list) {
        if (int(rows.size()) >= PersonalHubController::maxPendingRows)
            break;
        rows.push_back({r.id, r.orvaneName});
    }
    return rows;
}

} // namespace

PersonalHubController::PersonalHubController()
    : m_pending([](const PendingRequestRow &r) { return r.id; },
                {{"requestId", [](const PendingRequestRow &r) { return QVariant(r.id); }},
                 {"orvaneName", [](const PendingRequestRow &r) { return QVariant(r.orvaneName); }}},
                this)
{}

PersonalHubState PersonalHubController::build(Ref &ref)
{
    ref.listen(authControllerProvider, [this](const auto &) { follow(); });
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(themeModeProvider, [this](const auto &) { follow(); });
    ref.listen(nightModeSettingsProvider, [this](const auto &) { follow(); });
    ref.listen(myJoinRequestsProvider, [this](const auto &) { follow(); });

    PersonalHubState s;
    s.profile = sessionProfileOf(ref);
    s.online = ref.read(appConnectivityOnlineProvider);
    s.themeMode = ref.read(themeModeProvider);
    s.nightScheduleEnabled = ref.read(nightModeSettingsProvider).enabled;
    s.hour = localHourNow();
    const auto rows = pendingRowsOf(ref.read(myJoinRequestsProvider));
    s.pendingCount = int(rows.size());
    m_pending.apply(rows);
    // After the build has published its state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (mounted())
                spawnDetached(fetchVersion());
        },
        Qt::QueuedConnection);
    return s;
}

void PersonalHubController::follow()
{
    if (!mounted())
        return;
    PersonalHubState next = state();
    next.profile = sessionProfileOf(ref());
    next.online = ref().read(appConnectivityOnlineProvider);
    next.themeMode = ref().read(themeModeProvider);
    next.nightScheduleEnabled = ref().read(nightModeSettingsProvider).enabled;
    const auto rows = pendingRowsOf(ref().read(myJoinRequestsProvider));
    next.pendingCount = int(rows.size());
    m_pending.apply(rows);
    setState(std::move(next));
}

QCoro::Task<> PersonalHubController::fetchVersion()
{
    QPointer<PersonalHubController> self(this);
    const auto bridge = ref().read(mediaBridgeProvider);
    // No retry and no error text: the row stays without a value.
    const std::optional<QString> label = co_await bridge->versionLabel();
    if (!label)
        co_return;
    if (!self || !self->mounted())
        co_return;
    PersonalHubState next = self->state();
    next.versionLabel = *label;
    self->setState(std::move(next));
}

void PersonalHubController::refreshGreeting()
{
    const int hour = localHourNow();
    if (hour == state().hour)
        return;
    PersonalHubState next = state();
    next.hour = hour;
    setState(std::move(next));
}

QString PersonalHubController::greeting() const
{
    return hubGreeting(state().hour);
}

QString PersonalHubController::name() const
{
    if (!state().profile || state().profile->displayName.isEmpty())
        return QStringLiteral("未登录");
    return state().profile->displayName;
}

QString PersonalHubController::secondLine() const
{
    if (!state().profile || state().profile->email.isEmpty())
        return QStringLiteral("—");
    return state().profile->email;
}

QString PersonalHubController::avatarSpec() const
{
    return state().profile ? state().profile->avatarPreset.value_or(QString()) : QString();
}

QString PersonalHubController::ringPreset() const
{
    return state().profile ? state().profile->proRingPreset.value_or(QString()) : QString();
}

QString PersonalHubController::appearanceValue() const
{
    return hubAppearanceValue(state().nightScheduleEnabled, state().themeMode);
}

QString PersonalHubController::retentionValue() const
{
    return hubRetentionValue(state().profile ? std::optional<int>(retentionDays()) : std::nullopt);
}

QVariantList PersonalHubController::retentionOptions() const
{
    QVariantList out;
    for (int days : retentionChoices())
        out << QVariantMap{{QStringLiteral("key"), QStringLiteral("notification-retention-%1").arg(days)},
                           {QStringLiteral("value"), days},
                           {QStringLiteral("label"), QStringLiteral("%1 天").arg(days)},
                           {QStringLiteral("description"), QString()}};
    return out;
}

bool PersonalHubController::chooseRetention(int days)
{
    const auto &choices = retentionChoices();
    if (std::find(choices.begin(), choices.end(), days) == choices.end())
        return false;
    if (!retentionTappable() || days == retentionDays())
        return false;
    return runAction(m_retention, this, &PersonalHubController::sendRetention, days);
}

QCoro::Task<> PersonalHubController::sendRetention(int days)
{
    const auto repository = ref().read(accountSettingsRepositoryProvider);
    const auto manager = ref().read(sessionManagerProvider);
    auto sending = repository->updateRetention(days);
    const UserProfile profile = co_await sending;
    auto applying = manager->applyProfile(profile);
    co_await applying;
}

QString PersonalHubController::guideUrl()
{
    return QStringLiteral("https://www.orvane.cn/docs/guide.html");
}

void PersonalHubController::openGuide()
{
    const auto bridge = ref().read(mediaBridgeProvider);
    spawnDetached(bridge->openUrl(guideUrl()));
}

void registerPersonalPageProviders(ProviderRegistry &registry)
{
    registry.add(accountSettingsRepositoryProvider);
    registry.add(personalHubProvider);
    registry.add(privacySecurityProvider);
    registry.add(aboutProvider);
    registry.add(voiceTranscriptionProvider);
}

} // namespace orvane::orvanes
