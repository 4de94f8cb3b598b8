/*
 * Serves the personal hub page from one PersonalHubState that mirrors several providers. build()
 * subscribes to them and takes the first snapshot; after that each provider change runs follow(),
 * which reads them all again and hands a new state to publish(). publish() compares what the
 * getters return before and after the swap and emits just the signals whose values moved. The
 * pending rows travel beside the state in a keyed list model. User actions go out as tasks, and
 * their effects come back through the same subscriptions.
 */
#include "features/orvanes/application/hub/personal_hub_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/logging/app_logger.h"
#include "core/providers/ui_providers.h"
#include "core/time/clock.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/about/about_controller.h"
#include "features/orvanes/application/about/client_version.h"
#include "features/orvanes/application/hub/hub_rules.h"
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

// The time comes from the Clock singleton rather than from QDateTime, so the hour follows whatever
// that clock reports; toLocalTime() then puts it in the system's time zone, giving 0..23.
int localHourNow()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time().hour();
}

// Cuts the requests down to what the card lists. At most maxPendingRows are taken, in the
// provider's order, so with 8 requests the result has the first 5. Callers use the size as
// pendingCount, which therefore counts rows on the card and not requests.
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

// The id is the key by which the model tells rows apart, and the strings are the role names that
// QML delegates bind to, so renaming one means changing the delegates too.
PersonalHubController::PersonalHubController()
    : m_pending([](const PendingRequestRow &r) { return r.id; },
                {{"requestId", [](const PendingRequestRow &r) { return QVariant(r.id); }},
                 {"orvaneName", [](const PendingRequestRow &r) { return QVariant(r.orvaneName); }}},
                this)
{}

// The providers are listened to and then read, so a change updates this controller through
// follow() instead of building it anew. The rows are applied here as well, because follow() runs
// only on a later change.
PersonalHubState PersonalHubController::build(Ref &ref)
{
    ref.listen(authControllerProvider, [this](const auto &) { follow(); });
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(themeModeProvider, [this](const auto &) { follow(); });
    ref.listen(nightModeSettingsProvider, [this](const auto &) { follow(); });
    ref.listen(myJoinRequestsProvider, [this](const auto &) { follow(); });
    ref.listen(clientVersionLabelProvider, [this](const auto &) { follow(); });
    ref.listen(hasLocalModelBotsProvider, [this](const auto &) { follow(); });

    PersonalHubState s;
    s.profile = sessionProfileOf(ref);
    s.online = ref.read(appConnectivityOnlineProvider);
    s.themeMode = ref.read(themeModeProvider);
    s.nightScheduleEnabled = ref.read(nightModeSettingsProvider).enabled;
    s.hour = localHourNow();
    const auto rows = pendingRowsOf(ref.read(myJoinRequestsProvider));
    s.pendingCount = int(rows.size());
    s.versionLabel = clientVersionLabelOf(ref.read(clientVersionLabelProvider));
    s.localModelBots = *ref.read(hasLocalModelBotsProvider);
    m_pending.apply(rows);
    return s;
}

// Starts from a copy of the current state, so a field not read again here keeps its value. The
// hour is one of these: a provider change does not move the greeting, which is left to
// refreshGreeting().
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
    next.localModelBots = *ref().read(hasLocalModelBotsProvider);
    // A label once shown stays (a reload of the version that fails keeps it).
    if (const QString label = clientVersionLabelOf(ref().read(clientVersionLabelProvider)); !label.isEmpty())
        next.versionLabel = label;
    // The model is patched before the state is published, so a handler of pendingChanged finds the
    // rows already matching hasPendingRequests().
    m_pending.apply(rows);
    publish(std::move(next));
}

// What each concern's properties show, to tell which of them a new state changes.
struct PersonalHubController::Shown {
    // The fields hold getter results, not raw state, so a change that leaves the displayed value
    // alone emits nothing. For example, a new theme mode under an active night schedule keeps the
    // same appearance text. A new property needs a field here, a value in shown() and a comparison
    // in publish(), unless it derives from fields already compared, as heroLabel does from name.
    bool signedIn;
    QString name;
    QString secondLine;
    QString userCode;
    QString avatarSpec;
    QString ringPreset;
    int retentionDays;
    QString greeting;
    QString appearance;
    bool online;
    bool retentionTappable;
    QString version;
    bool pending;
    bool localBots;
};

// The values are positional and must stay in the order in which Shown declares its fields.
PersonalHubController::Shown PersonalHubController::shown() const
{
    return {signedIn(),          name(),          secondLine(),         userCode(),           avatarSpec(),
            ringPreset(),        retentionDays(), greeting(),           appearanceValue(),    online(),
            retentionTappable(), versionLabel(),  hasPendingRequests(), showLegacyLocalBots()};
}

void PersonalHubController::publish(PersonalHubState next)
{
    if (!mounted())
        return;
    // Must be taken before setState(), since the getters read the live state. The signals follow
    // the second snapshot, so their handlers read the new values.
    const Shown a = shown();
    setState(std::move(next));
    const Shown b = shown();
    if (a.signedIn != b.signedIn || a.name != b.name || a.secondLine != b.secondLine || a.userCode != b.userCode ||
        a.avatarSpec != b.avatarSpec || a.ringPreset != b.ringPreset || a.retentionDays != b.retentionDays)
        emit profileChanged();
    if (a.greeting != b.greeting)
        emit greetingChanged();
    if (a.appearance != b.appearance)
        emit appearanceChanged();
    // retentionTappable also depends on being signed in, so signing in while online emits this
    // signal although the online flag stays the same.
    if (a.online != b.online || a.retentionTappable != b.retentionTappable)
        emit reachChanged();
    if (a.version != b.version)
        emit versionChanged();
    if (a.pending != b.pending)
        emit pendingChanged();
    if (a.localBots != b.localBots)
        emit legacyLocalBotsChanged();
}

// Does nothing while the hour is unchanged. When the hour moves but both hours share a greeting,
// the new hour is stored and publish() emits no signal.
void PersonalHubController::refreshGreeting()
{
    const int hour = localHourNow();
    if (!mounted() || hour == state().hour)
        return;
    PersonalHubState next = state();
    next.hour = hour;
    publish(std::move(next));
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

// Passes no value when there is no profile, which leaves the signed-out text to
// hubRetentionValue() instead of sending it the fallback of retentionDays().
QString PersonalHubController::retentionValue() const
{
    return hubRetentionValue(state().profile ? std::optional<int>(retentionDays()) : std::nullopt);
}

// Built from the same retentionChoices() that chooseRetention() checks against, so each offered
// value passes that check. A choice of 30 would give the key notification-retention-30 and the
// label "30 天".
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
    // Signed out, retentionDays() falls back to 90, but retentionTappable() has already refused by
    // then, so the comparison is always with a real profile's value.
    if (!retentionTappable() || days == retentionDays())
        return false;
    return runAction(m_retention, this, &PersonalHubController::sendRetention, days);
}

// Does not touch the hub's state. The page shows the new retention once follow() reads a session
// profile that carries it, so until then the old value stays on display.
QCoro::Task<> PersonalHubController::sendRetention(int days)
{
    const auto repository = ref().read(accountSettingsRepositoryProvider);
    auto applying = applyAccountChange(ref().read(sessionManagerProvider), repository->updateRetention(days));
    co_await applying;
}

QString PersonalHubController::guideUrl()
{
    return QStringLiteral("https://www.orvane.cn/docs/guide.html");
}

// Runs detached: the caller gets no result and does not wait for the browser.
void PersonalHubController::openGuide()
{
    const auto bridge = ref().read(mediaBridgeProvider);
    spawnDetached(this, bridge->openUrl(guideUrl()), "open the guide");
}

// registerOrvanePageProviders() calls this for the list pages, so a new provider of the personal
// pages needs adding only here.
void registerPersonalPageProviders(ProviderRegistry &registry)
{
    registry.add(accountSettingsRepositoryProvider);
    registry.add(personalHubProvider);
    registry.add(privacySecurityProvider);
    registry.add(aboutProvider);
    registry.add(clientVersionLabelProvider);
    registry.add(voiceTranscriptionProvider);
    registry.add(hasLocalModelBotsProvider);
}

} // namespace orvane::orvanes
