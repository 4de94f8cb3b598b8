#pragma once

// The new-bot page: one form in four modes, its subpages' controls and the
// submission; the model connection and the local bridge are sections of
// their own over the same form (`connection`, `bridge`). QML reads the form
// through `view`, which changes with `revision` (every change of the form
// raises it once), and calls the actions below.
//
// A bot that exists but whose set-up failed (the hosted model settings or
// the on-device credential) is kept with its token while the page lives:
// the page stays open with the failure in its error line, and the submit
// button retries only the step that failed.

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/media/prepared_upload.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bot_config/api/create_bot_page_view.h"
#include "features/bot_config/application/create_bot_bridge_controller.h"
#include "features/bot_config/application/create_bot_connection_controller.h"
#include "features/bot_config/application/create_bot_row_list.h"
#include "features/bot_config/application/direct_credential_store.h"
#include "features/bot_config/application/model_picker_options.h"
#include "features/bot_config/domain/connection_snippets.h"
#include "features/bot_config/domain/create_bot_form.h"
#include "features/bot_config/domain/local_host_rules.h"
#include "features/character_cards/api/character_card_import_payload.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

// A refusal or notice the page shows in the error tone.
class CreateBotPageNotice : public ApiException {
public:
    explicit CreateBotPageNotice(const QString &message) : ApiException(QStringLiteral("BOT_CONFIG_NOTICE"), message) {}
};

// What a failed request says on the page.
QString createBotFailureText(const std::exception_ptr &error);

class CreateOrvaneBotPageController : public ORVANE_ASYNC_NOTIFIER(CreateBotSpace, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CreateOrvaneBotPageHandle")
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged FINAL)
    Q_PROPERTY(orvane::botconfig::CreateBotPageView view READ view NOTIFY revisionChanged FINAL)
    // The view's lists of rows, for QML (a list of rows inside the view is
    // not readable in a compiled binding): models with the roles `key` and
    // `row`, and the two provider lists as plain lists of rows.
    Q_PROPERTY(orvane::ListModelBase *hostRows READ hostRows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *engineRows READ engineRows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *workspaceRows READ workspaceRows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *scopeRows READ scopeRows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *categoryRows READ categoryRows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *dutyRows READ dutyRows CONSTANT FINAL)
    Q_PROPERTY(QVariantList providerRows READ providerRows NOTIFY revisionChanged FINAL)
    Q_PROPERTY(QVariantList directProviderRows READ directProviderRows NOTIFY revisionChanged FINAL)
    Q_PROPERTY(orvane::botconfig::OneTimeTokenView tokenDialog READ tokenDialog NOTIFY tokenDialogChanged FINAL)
    Q_PROPERTY(orvane::botconfig::CreateBotConnectionController *connection READ connection CONSTANT FINAL)
    Q_PROPERTY(orvane::botconfig::CreateBotBridgeController *bridge READ bridge CONSTANT FINAL)

public:
    enum class Mode { byok, localDirect, localBridge, externalToken };
    Q_ENUM(Mode)
    enum class Section { none, host, engine, workspace, profile, persona, capabilities };
    Q_ENUM(Section)
    enum class TextField {
        name,
        description,
        personaPrompt,
        baseUrl,
        apiKey,
        safetyRules,
        customWorkspacePath,
        localModel,
        directBaseUrl,
        directApiKey,
        directModel,
        directTemperature
    };
    Q_ENUM(TextField)

    CreateOrvaneBotPageController();
    ~CreateOrvaneBotPageController() override;

    QCoro::Task<CreateBotSpace> build(Ref ref, QString orvaneId) override;

    int revision() const { return m_revision; }
    const CreateBotPageView &view() const { return m_view; }
    ListModelBase *hostRows() { return &m_hostRows; }
    ListModelBase *engineRows() { return &m_engineRows; }
    ListModelBase *workspaceRows() { return &m_workspaceRows; }
    ListModelBase *scopeRows() { return &m_scopeRows; }
    ListModelBase *categoryRows() { return &m_categoryRows; }
    ListModelBase *dutyRows() { return &m_dutyRows; }
    QVariantList providerRows() const { return rowList(m_view.providers); }
    QVariantList directProviderRows() const { return rowList(m_view.directProviders); }
    const OneTimeTokenView &tokenDialog() const { return m_tokenDialog; }
    CreateBotConnectionController *connection() { return &m_connection; }
    CreateBotBridgeController *bridge() { return &m_bridge; }
    const CreateBotForm &form() const { return m_form; }
    // The bot created by a submission whose set-up has still to finish.
    const std::optional<bots::CreatedOrvaneBot> &pendingBot() const { return m_pending; }

    Q_INVOKABLE void setOrvaneName(const QString &name);
    Q_INVOKABLE void selectMode(orvane::botconfig::CreateOrvaneBotPageController::Mode mode);
    Q_INVOKABLE void setText(orvane::botconfig::CreateOrvaneBotPageController::TextField field, const QString &text);
    Q_INVOKABLE void setAvatarPath(const QString &path);
    Q_INVOKABLE void clearAvatar();
    Q_INVOKABLE void importPersona(const QString &name, const QString &description, const QString &systemPrompt);
    // The persona the library picker answered: it fills the persona, and the
    // name and description where they are empty.
    Q_INVOKABLE void importCharacterCard(const orvane::charactercards::CharacterCardImportPayload &payload);

    // Hosted parameters and behaviour.
    Q_INVOKABLE void setContextWindowOverride(double tokens); // 0: automatic
    Q_INVOKABLE void setWebSearchEnabled(bool on);
    Q_INVOKABLE void setReasoningEffort(const QString &effort); // a wire value
    Q_INVOKABLE void setMaxOutputTokens(double tokens);
    Q_INVOKABLE void setMaxSteps(double steps);
    Q_INVOKABLE void setTriggerOnMention(bool on);
    Q_INVOKABLE void setTriggerOnTaskAssigned(bool on);
    Q_INVOKABLE void setOverhearEnabled(bool on);
    Q_INVOKABLE void setSafetyCheckEnabled(bool on);

    // On-device parameters.
    Q_INVOKABLE void setDirectContextWindowOverride(double tokens);
    Q_INVOKABLE void setDirectReasoningEffort(const QString &effort);
    Q_INVOKABLE void setDirectMaxOutputTokens(double tokens);

    // Local bridge.
    Q_INVOKABLE void setLocalReasoningEffort(const QString &effort); // empty: the engine's default

    // Capabilities and duties.
    Q_INVOKABLE void toggleScope(const QString &scope);
    Q_INVOKABLE void toggleToolCategory(const QString &categoryId);
    // Returns true when the duty's sheet has to confirm it first.
    Q_INVOKABLE bool toggleDuty(int duty, bool on);
    Q_INVOKABLE void confirmDutyConfig(int duty, int choice, const QString &rules);

    Q_INVOKABLE void submit();
    // The one-time token dialog was closed with "我已保存".
    Q_INVOKABLE void tokenDialogClosed();

    QCoro::Task<> submitTask();

signals:
    void revisionChanged();
    void tokenDialogChanged();
    // The page scrolls the section into view.
    void scrollToSection(orvane::botconfig::CreateOrvaneBotPageController::Section section);
    // The page opens the one-time token dialog and waits for it.
    void tokenDialogRequested();
    // The page closes with the result.
    void finished(bool created);

private:
    friend class CreateBotConnectionController;
    friend class CreateBotBridgeController;

    template <typename F> void update(F &&change)
    {
        change(m_form);
        publish();
    }
    void publish();
    void rebuildView();
    // The view's lists into the row models.
    void publishRows();
    static QVariantList rowList(const QList<CreateBotRow> &rows);
    void notifyError(const QString &message);
    void notifyOutcome(const ToggleOutcome &outcome);
    QList<LocalHostSummary> knownHosts() const;
    bool hostsLoading() const;
    void onCheckFailed(const CreateCheckFailure &failure);
    struct SetUpOutcome {
        std::exception_ptr failure;
    };
    struct SetUpServices {
        std::shared_ptr<bots::BotRepository> repository;
        std::shared_ptr<DirectCredentialStore> credentials;
        std::shared_ptr<BotAvatarPreparer> avatar;
        std::shared_ptr<AppLogger> logger;
    };
    SetUpServices setUpServices() const;
    // What follows a creation: the credential, the avatar, the hosted
    // settings. Runs to its end without the page; the first failure is returned.
    static QCoro::Task<SetUpOutcome> runSetUp(QPointer<CreateOrvaneBotPageController> self, SetUpServices services,
                                              QString orvaneId, CreateBotForm form, SettledCreate settled,
                                              bots::CreatedOrvaneBot created, bool withAvatar);
    void onCreateFailed(const std::exception_ptr &failure, const std::shared_ptr<AppLogger> &logger);
    void onSetUpDone(const bots::CreatedOrvaneBot &created, const std::exception_ptr &failure);
    void failAfterCreation(const QString &text);
    void openTokenDialog(const bots::CreatedOrvaneBot &created);

    std::optional<Ref> m_ref;
    CreateBotSpace m_space;
    CreateBotForm m_form;
    bool m_formStarted = false;
    bool m_online = true;
    int m_revision = 0;
    CreateBotPageView m_view;
    CreateBotRowModel m_hostRows;
    CreateBotRowModel m_engineRows;
    CreateBotRowModel m_workspaceRows;
    CreateBotRowModel m_scopeRows;
    CreateBotRowModel m_categoryRows;
    CreateBotRowModel m_dutyRows;
    OneTimeTokenView m_tokenDialog;
    std::optional<bots::CreatedOrvaneBot> m_pending;
    std::optional<SettledCreate> m_pendingSettled;
    QString m_apiBase;
    CreateBotConnectionController m_connection;
    CreateBotBridgeController m_bridge;
};

inline const AsyncNotifierFamily<CreateOrvaneBotPageController, QString> createOrvaneBotPageProvider{
    "createOrvaneBotPage", AutoDispose::Yes};

ORVANE_PROVIDER_HANDLE(CreateOrvaneBotPageHandle, orvane::botconfig::CreateOrvaneBotPageController,
                       createOrvaneBotPageProvider)

} // namespace orvane::botconfig
