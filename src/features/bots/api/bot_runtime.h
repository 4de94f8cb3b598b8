#pragma once

// The live bots of a space: the bot list seeded from the cache, reloaded from
// the service, patched by the realtime local-state and metrics events and
// shown offline while the client is; the metrics the service pushed per bot;
// the metrics this device computed for its own model bots; and, for one bot,
// the metrics to show.
//
// A reload keeps the patches that arrived while it ran (they are newer than
// its snapshot), and of overlapping reloads only the latest is taken.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/bots/api/bot_models.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane::bots {

class BotRepository;

using BotListState = std::optional<OrvaneBotList>;
using BotMetricsMap = QMap<QString, BotRuntimeMetrics>; // by bot user id

// One bot as a list row.
class BotRow {
    Q_GADGET
    QML_VALUE_TYPE(botRow)
    Q_PROPERTY(QString botId MEMBER botId FINAL)
    Q_PROPERTY(QString botUserId MEMBER botUserId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(bool online MEMBER online FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    Q_PROPERTY(QString modeLabel MEMBER modeLabel FINAL)

public:
    QString botId, botUserId, name, modeLabel;
    bool online = false;
    bool enabled = false;
    bool operator==(const BotRow &) const = default;
};

// Offline, no bot is online and none shows a local state.
OrvaneBotList applyConnectivity(OrvaneBotList list, bool online);

// A realtime change of one bot, read once from its event: the local state
// (its presence says whether the bot is online) or the context metrics.
struct BotListPatch {
    QString botUserId;
    bool isMetrics = false;
    std::optional<BotLocalRuntimeState> state;
    std::optional<BotRuntimeMetrics> metrics;

    // A state object that does not read throws.
    static BotListPatch of(const RealtimeBotLocalStateEvent &event);
    static BotListPatch of(const RealtimeBotMetricsEvent &event);
};

// The index of the bot of that user in the list, or -1.
int botIndexOfUser(const OrvaneBotList &list, const QString &botUserId);
// Whether the patch changes the bot, and the patch made on the bot in place
// (what OrvaneBot::copyWith would give).
bool botPatchChanges(const OrvaneBot &bot, const BotListPatch &patch);
void applyBotPatch(OrvaneBot &bot, const BotListPatch &patch);
BotRow botRowOf(const OrvaneBot &bot);

class OrvaneBotsRuntimeNotifier : public ORVANE_NOTIFIER(orvane::bots::BotListState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneBotsRuntimeHandle")
    Q_PROPERTY(orvane::ListModelBase *bots READ bots CONSTANT FINAL)

public:
    OrvaneBotsRuntimeNotifier();
    ~OrvaneBotsRuntimeNotifier() override;

    BotListState build(Ref &ref, QString orvaneId) override;
    // Never fails: a failed load keeps what is shown.
    QCoro::Task<> refresh();

    ListModelBase *bots() { return &m_rows; }

private:
    void onLocalState(const RealtimeBotLocalStateEvent &event);
    void onMetrics(const RealtimeBotMetricsEvent &event);
    // Publishes the patched bot at `at` of the shown list, and its row alone.
    void publishPatch(const BotListPatch &patch, int at);
    void startRefresh();
    void disposeAll();

    QString m_orvaneId;
    bool m_online = true;
    std::shared_ptr<BotRepository> m_repository;
    std::vector<EventSubscription> m_subscriptions;
    bool m_wasConnected = false;
    quint64 m_generation = 0;
    bool m_reloading = false;
    bool m_patching = false; // a patch publishes its own row
    std::vector<BotListPatch> m_seen;
    KeyedListModel<BotRow> m_rows;
};

class OrvaneBotRealtimeMetricsNotifier : public ORVANE_NOTIFIER(orvane::bots::BotMetricsMap, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("read through the effective metrics")

public:
    ~OrvaneBotRealtimeMetricsNotifier() override;
    BotMetricsMap build(Ref &ref, QString orvaneId) override;

private:
    QString m_orvaneId;
    EventSubscription m_subscription;
};

class BotLocalDirectMetricsNotifier : public ORVANE_NOTIFIER(orvane::bots::BotMetricsMap) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("written by the on-device model runner")

public:
    BotMetricsMap build(Ref &ref) override;
    void update(const QString &botUserId, std::optional<BotRuntimeMetrics> metrics);
};

inline const NotifierFamily<OrvaneBotsRuntimeNotifier, QString> orvaneBotsRuntimeProvider{"orvaneBotsRuntime",
                                                                                          AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneBotsRuntimeHandle, orvane::bots::OrvaneBotsRuntimeNotifier, orvaneBotsRuntimeProvider)

inline const NotifierFamily<OrvaneBotRealtimeMetricsNotifier, QString> orvaneBotRealtimeMetricsProvider{
    "orvaneBotRealtimeMetrics", AutoDispose::Yes};
inline const NotifierProvider<BotLocalDirectMetricsNotifier> botLocalDirectMetricsProvider{"botLocalDirectMetrics"};

// The metrics to show for one bot: the device's own, else the pushed ones,
// else those in the space's list. Key: orvaneId + "\n" + botUserId.
QString effectiveMetricsKey(const QString &orvaneId, const QString &botUserId);
inline const ProviderFamily<std::optional<BotRuntimeMetrics>, QString> botEffectiveMetricsProvider{
    "botEffectiveMetrics",
    [](Ref &ref, const QString &key) -> std::shared_ptr<std::optional<BotRuntimeMetrics>> {
        const qsizetype cut = key.indexOf(QLatin1Char('\n'));
        const QString orvaneId = key.left(cut);
        const QString botUserId = key.mid(cut + 1);
        const BotMetricsMap local = ref.watch(botLocalDirectMetricsProvider);
        const BotMetricsMap pushed = ref.watch(orvaneBotRealtimeMetricsProvider(orvaneId));
        const BotListState list = ref.watch(orvaneBotsRuntimeProvider(orvaneId));
        if (local.contains(botUserId))
            return std::make_shared<std::optional<BotRuntimeMetrics>>(local.value(botUserId));
        if (pushed.contains(botUserId))
            return std::make_shared<std::optional<BotRuntimeMetrics>>(pushed.value(botUserId));
        if (list) {
            for (const OrvaneBot &b : list->items) {
                if (b.botUserId == botUserId)
                    return std::make_shared<std::optional<BotRuntimeMetrics>>(b.runtimeMetrics);
            }
        }
        return std::make_shared<std::optional<BotRuntimeMetrics>>();
    },
    AutoDispose::Yes};

} // namespace orvane::bots
