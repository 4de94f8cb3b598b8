#pragma once

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bot_config/application/bot_detail_capabilities_controller.h"
#include "features/bot_config/application/bot_detail_connection_controller.h"
#include "features/bot_config/application/bot_detail_form.h"
#include "features/bot_config/application/bot_duty_config_sheet.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/character_cards/api/character_card_import_payload.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QTimer;

namespace orvane::botconfig {

// The detail page's own rows, derived afresh from the form and the live copy
// of the bot after every change: the status and the enable row, the profile,
// the summaries of the rows that open the subpages, the conversation and
// safety rows and the save bar.
class BotDetailPageView {
    Q_GADGET
    QML_VALUE_TYPE(botDetailPageView)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString botId MEMBER botId FINAL)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)
    Q_PROPERTY(QString hint MEMBER hint FINAL)
    Q_PROPERTY(QString enableTitle MEMBER enableTitle FINAL)
    Q_PROPERTY(bool botEnabled MEMBER botEnabled FINAL)
    Q_PROPERTY(bool switchMuted MEMBER switchMuted FINAL)
    Q_PROPERTY(bool appOnline MEMBER appOnline FINAL)
    Q_PROPERTY(bool botOnline MEMBER botOnline FINAL)
    Q_PROPERTY(bool customAvatar MEMBER customAvatar FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    // Rows of "配置".
    Q_PROPERTY(bool showHostingSwitch MEMBER showHostingSwitch FINAL)
    Q_PROPERTY(bool showModelRows MEMBER showModelRows FINAL)
    Q_PROPERTY(bool showHostedSections MEMBER showHostedSections FINAL)
    Q_PROPERTY(QString modelTitle MEMBER modelTitle FINAL)
    Q_PROPERTY(QString modelKey MEMBER modelKey FINAL)
    Q_PROPERTY(QString modelSummary MEMBER modelSummary FINAL)
    Q_PROPERTY(QString personaSummary MEMBER personaSummary FINAL)
    Q_PROPERTY(QString paramsSummary MEMBER paramsSummary FINAL)
    Q_PROPERTY(bool showBehavior MEMBER showBehavior FINAL)
    Q_PROPERTY(QString behaviorSummary MEMBER behaviorSummary FINAL)
    Q_PROPERTY(bool showDuties MEMBER showDuties FINAL)
    Q_PROPERTY(QString dutiesSummary MEMBER dutiesSummary FINAL)
    Q_PROPERTY(bool anyDuty MEMBER anyDuty FINAL)
    Q_PROPERTY(QString capabilitiesSummary MEMBER capabilitiesSummary FINAL)
    Q_PROPERTY(bool anyToolCategory MEMBER anyToolCategory FINAL)
    // The on-device model subpage's missing-key row.
    Q_PROPERTY(bool showMissingKeyRow MEMBER showMissingKeyRow FINAL)
    // Rows of "会话与安全".
    Q_PROPERTY(bool showResetContext MEMBER showResetContext FINAL)
    Q_PROPERTY(QString tokenValue MEMBER tokenValue FINAL)
    Q_PROPERTY(bool showClearByok MEMBER showClearByok FINAL)
    Q_PROPERTY(bool showDisableExplicit MEMBER showDisableExplicit FINAL)
    Q_PROPERTY(bool justSaved MEMBER justSaved FINAL)
    Q_PROPERTY(QString error MEMBER error FINAL)
    // The on-device key could not be moved into the keychain and is still in clear text.
    Q_PROPERTY(bool clearTextKeyNotice MEMBER clearTextKeyNotice FINAL)
    // Something was changed on the service while the page was open.
    Q_PROPERTY(bool changed MEMBER changed FINAL)

public:
    QString title, botId, statusLabel, hint, enableTitle, avatarPreset;
    bool botEnabled = false, switchMuted = false, appOnline = true, botOnline = false, customAvatar = false;
    bool showHostingSwitch = false, showModelRows = false, showHostedSections = false;
    QString modelTitle, modelKey, modelSummary, personaSummary, paramsSummary;
    bool showBehavior = false;
    QString behaviorSummary;
    bool showDuties = false;
    QString dutiesSummary;
    bool anyDuty = false;
    QString capabilitiesSummary;
    bool anyToolCategory = false;
    bool showMissingKeyRow = false;
    bool showResetContext = false;
    QString tokenValue;
    bool showClearByok = false, showDisableExplicit = false;
    bool justSaved = false;
    QString error;
    bool clearTextKeyNotice = false;
    bool changed = false;
    bool operator==(const BotDetailPageView &) const = default;
};

// A confirmation the page asks before an operation.
class BotConfirmation {
    Q_GADGET
    QML_VALUE_TYPE(botConfirmation)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER confirmLabel FINAL)

public:
    QString title, message, confirmLabel;
    bool operator==(const BotConfirmation &) const = default;
};

// The detail page of one bot ("<space id>/<bot id>"): every editable value in
// one form that nothing sends before a save, the live copy of the bot from
// the space's runtime list, and the operations that write at once. The model
// connection and the capabilities are sections of their own over the same
// form; every edit, whichever section makes it, publishes the views it changed.
class OrvaneBotDetailController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneBotDetailHandle")
    Q_PROPERTY(orvane::botconfig::BotDetailPageView view READ view NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::botconfig::BotDetailFormValue form READ formValue NOTIFY formChanged FINAL)
    Q_PROPERTY(orvane::botconfig::BotDetailConnectionController *connection READ connection CONSTANT FINAL)
    Q_PROPERTY(orvane::botconfig::BotDetailCapabilitiesController *capabilities READ capabilities CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *avatar READ avatar CONSTANT FINAL)
    // Something was changed on the service while the page was open.
    Q_PROPERTY(bool changed READ changed NOTIFY viewChanged FINAL)
    Q_PROPERTY(
        orvane::botconfig::OrvaneBotDetailController::BridgeMode bridgeMode READ bridgeMode NOTIFY viewChanged FINAL)
    // The colours of the status (the enable row) and of the model row.
    Q_PROPERTY(orvane::botconfig::OrvaneBotDetailController::Tone statusTone READ statusTone NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::botconfig::OrvaneBotDetailController::Tone modelTone READ modelTone NOTIFY viewChanged FINAL)

public:
    enum class Operation { Disable, ClearByok, RotateToken, ResetContext, Remove };
    Q_ENUM(Operation)
    enum class BridgeMode { external, hostedByok, localBridge, localDirect };
    Q_ENUM(BridgeMode)
    enum class Tone { muted, danger, success, warning, secondary, accent };
    Q_ENUM(Tone)
    // The form's fields, as setText, setFlag and setNumber name them.
    enum class Field {
        Name,
        Description,
        SystemPrompt,
        Overhear,
        TriggerOnMention,
        // On also grants "tasks:confirm_action" and "attachments:write"; off takes nothing away.
        TriggerOnTaskAssigned,
        SafetyCheck,
        SafetyRules,
        AutoCompactThreshold,
        // Only while online.
        HostingEnabled,
        // A wire value; the on-device or the hosted effort, by the bot's mode.
        ReasoningEffort,
        MaxOutputTokens,
        MaxSteps,
        WebSearch,
        LocalModel,
        // A wire value; empty: the engine's default.
        LocalReasoningEffort,
        // An edit of the hosted endpoint or key drops the fetched list and the chosen model.
        BaseUrl,
        ApiKey,
        // 0: none.
        ContextWindow,
        // The fetched list stays: only a change of provider drops it.
        DirectBaseUrl,
        DirectApiKey,
        DirectModel,
        DirectTemperature,
        DirectContextWindow,
    };
    Q_ENUM(Field)

    static constexpr int savedFlashMs = 1800;
    static QString keyOf(const QString &orvaneId, const QString &botId) { return orvaneId + QLatin1Char('/') + botId; }

    OrvaneBotDetailController();
    ~OrvaneBotDetailController() override;

    QCoro::Task<quint64> build(Ref ref, QString key) override;

    const BotDetailPageView &view() const { return m_view; }
    const BotDetailFormValue &formValue() const { return m_formValue; }
    BotDetailConnectionController *connection() { return &m_connection; }
    BotDetailCapabilitiesController *capabilities() { return &m_capabilities; }
    ActionState *saving() { return &m_saving; }
    ActionState *avatar() { return &m_avatar; }
    bool changed() const { return m_changed; }
    BridgeMode bridgeMode() const;
    Tone statusTone() const { return m_statusTone; }
    Tone modelTone() const { return m_modelTone; }

    // The one edit path of the form's fields, by the kind of their value.
    // Nothing changes while a save runs.
    Q_INVOKABLE void setText(orvane::botconfig::OrvaneBotDetailController::Field field, const QString &text);
    Q_INVOKABLE void setFlag(orvane::botconfig::OrvaneBotDetailController::Field field, bool on);
    Q_INVOKABLE void setNumber(orvane::botconfig::OrvaneBotDetailController::Field field, double value);
    // The persona the library picker answered fills the persona and an empty
    // description; the name stays. Saved with the page.
    Q_INVOKABLE void importCharacterCard(const orvane::charactercards::CharacterCardImportPayload &payload);

    Q_INVOKABLE orvane::botconfig::BotConfirmation
    confirmation(orvane::botconfig::OrvaneBotDetailController::Operation op) const;

    // The operations (the page asks the confirmation first).
    // confirmRotation: the user agreed to make a new token because this
    // device holds none for the bot.
    Q_INVOKABLE bool saveAll(bool confirmRotation = false);
    Q_INVOKABLE bool toggleStatus(bool enable);
    Q_INVOKABLE bool clearByokConfig();
    Q_INVOKABLE bool rotateToken();
    Q_INVOKABLE bool resetContext();
    Q_INVOKABLE bool removeBot();
    Q_INVOKABLE bool uploadAvatar(const QString &croppedPath);
    Q_INVOKABLE bool removeAvatar();
    // The one-time token dialog has been closed: a rotation ends there.
    Q_INVOKABLE void tokenDialogClosed();

    // For the sections and tests.
    const BotDetailForm &form() const { return m_form; }
    BotDetailForm &editForm() { return m_form; }
    const bots::OrvaneBot &bot() const { return m_bot; }
    bots::OrvaneBot liveBot() const;
    const QString &orvaneId() const { return m_orvaneId; }
    const std::optional<DirectCredential> &directCredential() const { return m_directCredential; }
    bool editable() const { return !m_saving.busy(); }
    // Derives every view from the form after a change and announces those that changed.
    void updateState();
    // The new token this device could not store yet, kept until a save stores it.
    bool holdsUnstoredToken() const;

signals:
    void viewChanged();
    void formChanged();
    // A save found no token on this device for the bot: making one stops the
    // token on every other device, so the page asks first (then saveAll(true)).
    void rotationConfirmationNeeded(const QString &message);
    // A new token to show once (external and local-bridge bots).
    void tokenIssued(const QString &title, const QString &token, bool sandboxEnabled);
    // The bot is gone: the page closes with true.
    void removed();
    // For the rotation that waits for the dialog.
    void tokenDialogClosedSignal();

private:
    friend class BotDetailConnectionController;
    friend class BotDetailCapabilitiesController;

    void edit(Field field, const QVariant &value);
    QCoro::Task<> saveTask(bool confirmRotation);
    QCoro::Task<> toggleTask(bool enable);
    QCoro::Task<> clearByokTask();
    QCoro::Task<> rotateTask();
    QCoro::Task<> resetTask();
    QCoro::Task<> removeTask();
    QCoro::Task<> uploadAvatarTask(QString path);
    QCoro::Task<> removeAvatarTask();
    QCoro::Task<> hydrateDirectCredential();
    void afterWrite(const bots::OrvaneBot &bot);
    void invalidateSpace(bool runtime);
    void fail(const QString &message);
    // The page's own rows and tones after a change; true when any of them changed.
    bool refreshPageView();

    QString m_orvaneId;
    QString m_botId;
    QString m_apiBase;
    bool m_sandboxEnabled = false;
    bool m_byokSupported = false;
    bots::OrvaneBot m_bot;
    std::optional<bots::OrvaneBot> m_live;
    bool m_appOnline = true;
    std::optional<DirectCredential> m_directCredential;
    BotDetailForm m_form;
    bool m_changed = false;
    bool m_justSaved = false;
    bool m_keyInClearText = false;
    QString m_error;
    QTimer *m_savedFlash = nullptr;
    quint64 m_revision = 0;
    BotDetailPageView m_view;
    Tone m_statusTone = Tone::muted;
    Tone m_modelTone = Tone::accent;
    BotDetailFormValue m_formValue;
    ActionState m_saving;
    ActionState m_avatar;
    BotDetailConnectionController m_connection{this};
    BotDetailCapabilitiesController m_capabilities{this};
};

// The one rule for every edit of a field: the limits of its text, the scopes
// it grants, the mode it applies to and what it makes stale. A value of the
// wrong kind, or an effort outside the known ones, changes nothing.
struct BotDetailEditEffect {
    bool applied = false;
    // The endpoint or the key changed: what was fetched or tested with them no longer holds.
    bool hostedConnectionStale = false;
};
BotDetailEditEffect applyDetailEdit(BotDetailForm &form, BotBridgeMode mode, OrvaneBotDetailController::Field field,
                                    const QVariant &value);

inline const AsyncNotifierFamily<OrvaneBotDetailController, QString> orvaneBotDetailProvider{"orvaneBotDetail",
                                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneBotDetailHandle, orvane::botconfig::OrvaneBotDetailController, orvaneBotDetailProvider)

} // namespace orvane::botconfig
