#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bots/api/bot_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

// The tone of a bot row's pill, for QML: BotListPill.Tone.success.
class BotListPill : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("holds the pill's tones")

public:
    enum class Tone { muted, success, accent, danger };
    Q_ENUM(Tone)
};

// One bot of the space's list as its row draws it.
class BotListRow {
    Q_GADGET
    QML_VALUE_TYPE(botListRow)
    Q_PROPERTY(QString botId MEMBER botId FINAL)
    Q_PROPERTY(QString botUserId MEMBER botUserId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString bridgeMode MEMBER bridgeMode FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString pillText MEMBER pillText FINAL)
    // A BotListPill.Tone, as an int: a value type's enum does not convert to a QML int property in 6.4.
    Q_PROPERTY(int pillTone READ pillToneValue FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    // Enabled and reported online while the client is online: the name reads "在线".
    Q_PROPERTY(bool showOnline MEMBER showOnline FINAL)
    // The avatar's ring: shown online, or an on-device bot.
    Q_PROPERTY(bool avatarOnline MEMBER avatarOnline FINAL)
    Q_PROPERTY(bool first MEMBER first FINAL)
    Q_PROPERTY(bool last MEMBER last FINAL)

public:
    QString botId, botUserId, name, avatarPreset, bridgeMode, subtitle, pillText;
    BotListPill::Tone pillTone = BotListPill::Tone::muted;
    bool enabled = false;
    bool showOnline = false;
    bool avatarOnline = false;
    bool first = false;
    bool last = false;
    bool operator==(const BotListRow &) const = default;
    int pillToneValue() const { return int(pillTone); }

    static BotListRow of(const bots::OrvaneBot &bot, bool appOnline, bool first, bool last);
};

// A choice of the default duty sheet.
class DutyBotChoice {
    Q_GADGET
    QML_VALUE_TYPE(dutyBotChoice)
    Q_PROPERTY(QString botUserId MEMBER botUserId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString modeLabel MEMBER modeLabel FINAL)
    Q_PROPERTY(bool current MEMBER current FINAL)

public:
    QString botUserId, name, modeLabel;
    bool current = false;
    bool operator==(const DutyBotChoice &) const = default;
};

// The bots page of one space: its own copy of the bot list (the cached answer
// first, then a silent reload), the live list that wins once it has a value,
// the default duty bot of the hall, and what the rows and banners show.
class OrvaneBotsPageController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneBotsPageHandle")
    Q_PROPERTY(bool pageLoading READ pageLoading NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY loadChanged FINAL)
    Q_PROPERTY(bool hasList READ hasList NOTIFY listChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY loadChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY loadChanged FINAL)
    Q_PROPERTY(int botCount READ botCount NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool showLocalHostBanner READ showLocalHostBanner NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showLockNotice READ showLockNotice NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showDefaultDutyRow READ showDefaultDutyRow NOTIFY listChanged FINAL)
    Q_PROPERTY(QString defaultDutyText READ defaultDutyText NOTIFY listChanged FINAL)
    Q_PROPERTY(bool hasDefaultDutyBot READ hasDefaultDutyBot NOTIFY listChanged FINAL)
    Q_PROPERTY(QList<orvane::botconfig::DutyBotChoice> dutyChoices READ dutyChoices NOTIFY listChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged FINAL)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY listChanged FINAL)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY onlineChanged FINAL)
    // Flags of the page's own copy for the pages it opens.
    Q_PROPERTY(bool sandboxEnabled READ sandboxEnabled NOTIFY listChanged FINAL)
    Q_PROPERTY(bool byokSupported READ byokSupported NOTIFY listChanged FINAL)
    Q_PROPERTY(bool canCreateLocalBridgeBot READ canCreateLocalBridgeBot NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ActionState *savingDefault READ savingDefault CONSTANT FINAL)

public:
    // The sheet's answer that stands for no default bot.
    static constexpr const char *noneChoice = "__NONE__";

    OrvaneBotsPageController();
    ~OrvaneBotsPageController() override;

    QCoro::Task<quint64> build(Ref ref, QString orvaneId) override;

    bool pageLoading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    bool hasList() const { return shown().has_value(); }
    bool failed() const { return m_error != nullptr && !hasList(); }
    ErrorInfo errorInfo() const { return m_errorInfo; }
    int botCount() const;
    ListModelBase *rows() { return &m_rows; }
    bool showLocalHostBanner() const;
    bool showLockNotice() const;
    bool showDefaultDutyRow() const { return enabledBots().size() >= 2; }
    QString defaultDutyText() const;
    bool hasDefaultDutyBot() const { return defaultBot().has_value(); }
    QList<DutyBotChoice> dutyChoices() const;
    bool online() const { return m_online; }
    bool canCreate() const { return m_online && hasList(); }
    QString emptySubtitle() const;
    bool sandboxEnabled() const { return m_list && m_list->orvaneSandboxEnabled; }
    bool byokSupported() const { return m_list && m_list->byokSupported; }
    bool canCreateLocalBridgeBot() const { return !m_list || m_list->canCreateLocalBridgeBot; }
    ActionState *savingDefault() { return &m_savingDefault; }

    // A blocking load (the retry and the refresh button): never fails.
    Q_INVOKABLE void reload();
    // After the detail or create page reported a change.
    Q_INVOKABLE void afterChange();
    // The default duty sheet's rows: no default first, then each candidate
    // with its mode, the current choice checked.
    Q_INVOKABLE QVariantList dutySheetActions() const;
    // The sheet's answer: a bot user id, or "__NONE__" for no default.
    Q_INVOKABLE bool chooseDefaultDutyBot(const QString &answer);

    QCoro::Task<> load(bool silent);
    const std::optional<bots::OrvaneBotList> &ownList() const { return m_list; }

signals:
    void loadChanged();
    void listChanged();
    void onlineChanged();

private:
    std::optional<bots::OrvaneBotList> shown() const;
    QList<bots::OrvaneBot> enabledBots() const;
    std::optional<bots::OrvaneBot> defaultBot() const;
    QCoro::Task<> saveDefault(QString answer);
    void publish();

    QString m_orvaneId;
    std::optional<bots::OrvaneBotList> m_list;
    std::optional<bots::OrvaneBotList> m_live;
    std::optional<QString> m_defaultBotUserId;
    std::exception_ptr m_error;
    ErrorInfo m_errorInfo;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_online = true;
    quint64 m_loadGeneration = 0;
    quint64 m_revision = 0;
    KeyedListModel<BotListRow> m_rows;
    ActionState m_savingDefault;
};

inline const AsyncNotifierFamily<OrvaneBotsPageController, QString> orvaneBotsPageProvider{"orvaneBotsPage",
                                                                                           AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneBotsPageHandle, orvane::botconfig::OrvaneBotsPageController, orvaneBotsPageProvider)

} // namespace orvane::botconfig
