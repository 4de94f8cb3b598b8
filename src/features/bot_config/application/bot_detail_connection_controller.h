#pragma once

// The model connection of the detail page ("模型连接" and "本地遥控绑定"):
// the hosted provider, its model list and connection test, the on-device
// provider and its model list, and the local bridge's binding. What it
// fetched and said lives only as long as the page.

#include "core/actions/action_state.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bots/api/bot_models.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

class OrvaneBotDetailController;

class BotDetailConnectionView {
    Q_GADGET
    QML_VALUE_TYPE(botDetailConnectionView)
    // The hosted connection as its section draws it.
    Q_PROPERTY(QString providerLabel MEMBER providerLabel FINAL)
    Q_PROPERTY(QString apiKeyHint MEMBER apiKeyHint FINAL)
    Q_PROPERTY(QString savedKeyMask MEMBER savedKeyMask FINAL)
    Q_PROPERTY(QString defaultBaseUrl MEMBER defaultBaseUrl FINAL)
    Q_PROPERTY(bool fetchingModels MEMBER fetchingModels FINAL)
    Q_PROPERTY(QString modelsMessage MEMBER modelsMessage FINAL)
    Q_PROPERTY(bool modelsVerified MEMBER modelsVerified FINAL)
    Q_PROPERTY(int modelCount MEMBER modelCount FINAL)
    Q_PROPERTY(bool testingConnection MEMBER testingConnection FINAL)
    Q_PROPERTY(QString connectionTestMessage MEMBER connectionTestMessage FINAL)
    Q_PROPERTY(bool connectionTestOk MEMBER connectionTestOk FINAL)
    Q_PROPERTY(int resolvedContextWindow MEMBER resolvedContextWindow FINAL)
    // A hosted model is chosen; the model row's value; the connection's window selector shows.
    Q_PROPERTY(bool modelSelected MEMBER modelSelected FINAL)
    Q_PROPERTY(QString modelRowValue MEMBER modelRowValue FINAL)
    Q_PROPERTY(bool showHostedWindowSelector MEMBER showHostedWindowSelector FINAL)
    Q_PROPERTY(QString windowStatus MEMBER windowStatus FINAL)
    Q_PROPERTY(bool windowResolved MEMBER windowResolved FINAL)
    // The on-device connection.
    Q_PROPERTY(QString directProviderLabel MEMBER directProviderLabel FINAL)
    Q_PROPERTY(QString directDefaultBaseUrl MEMBER directDefaultBaseUrl FINAL)
    Q_PROPERTY(QString directDefaultModel MEMBER directDefaultModel FINAL)
    Q_PROPERTY(QString directKeyHint MEMBER directKeyHint FINAL)
    // The masked stored on-device key, or empty.
    Q_PROPERTY(QString directKeyMask MEMBER directKeyMask FINAL)
    Q_PROPERTY(int directApiDeclaredContextWindow MEMBER directApiDeclaredContextWindow FINAL)
    Q_PROPERTY(bool fetchingDirectModels MEMBER fetchingDirectModels FINAL)
    Q_PROPERTY(QString directModelsMessage MEMBER directModelsMessage FINAL)
    Q_PROPERTY(bool directModelsVerified MEMBER directModelsVerified FINAL)
    Q_PROPERTY(QString directWindowStatus MEMBER directWindowStatus FINAL)
    Q_PROPERTY(bool directWindowResolved MEMBER directWindowResolved FINAL)
    // The provider pickers' rows ({key, title, subtitle, selected}).
    Q_PROPERTY(QVariantList providers MEMBER providers FINAL)
    Q_PROPERTY(QVariantList directProviders MEMBER directProviders FINAL)
    // The local bridge's binding and its manual set-up: the connect command
    // with the token's placeholder.
    Q_PROPERTY(QString localEngineLabel MEMBER localEngineLabel FINAL)
    Q_PROPERTY(QString workspaceAlias MEMBER workspaceAlias FINAL)
    Q_PROPERTY(QString workspacePath MEMBER workspacePath FINAL)
    Q_PROPERTY(QString connectCommand MEMBER connectCommand FINAL)
    Q_PROPERTY(QString connectCopyLabel MEMBER connectCopyLabel FINAL)

public:
    QString providerLabel, apiKeyHint, savedKeyMask, defaultBaseUrl;
    bool fetchingModels = false;
    QString modelsMessage;
    bool modelsVerified = false;
    int modelCount = 0;
    bool testingConnection = false;
    QString connectionTestMessage;
    bool connectionTestOk = false;
    int resolvedContextWindow = 0; // 0: none
    bool modelSelected = false;
    QString modelRowValue;
    bool showHostedWindowSelector = false;
    QString windowStatus;
    bool windowResolved = false;
    QString directProviderLabel, directDefaultBaseUrl, directDefaultModel, directKeyHint, directKeyMask;
    int directApiDeclaredContextWindow = 0;
    bool fetchingDirectModels = false;
    QString directModelsMessage;
    bool directModelsVerified = false;
    QString directWindowStatus;
    bool directWindowResolved = false;
    QVariantList providers, directProviders;
    QString localEngineLabel, workspaceAlias, workspacePath, connectCommand, connectCopyLabel;
    bool operator==(const BotDetailConnectionView &) const = default;
};

// Owned by the detail page's controller, whose form it edits; every change
// goes through the page, which publishes the views that changed.
class BotDetailConnectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by OrvaneBotDetailController")
    Q_PROPERTY(orvane::botconfig::BotDetailConnectionView view READ view NOTIFY viewChanged FINAL)

public:
    explicit BotDetailConnectionController(OrvaneBotDetailController *page);
    ~BotDetailConnectionController() override;

    const BotDetailConnectionView &view() const { return m_view; }

    // The hosted connection.
    Q_INVOKABLE void selectProvider(const QString &wire);
    Q_INVOKABLE bool fetchModels();
    // "选择模型": fetches first when nothing was fetched, then asks the page
    // for the picker (modelPickerRequested); pickModel takes the answer.
    Q_INVOKABLE bool requestModelPicker();
    Q_INVOKABLE void pickModel(const QString &id);
    Q_INVOKABLE bool testConnection();

    // The on-device connection.
    Q_INVOKABLE void selectDirectProvider(const QString &wire);
    // "拉取模型" of the on-device section: the typed key, else the one kept on this device.
    Q_INVOKABLE bool fetchDirectModels();
    Q_INVOKABLE bool requestDirectModelPicker();
    Q_INVOKABLE void pickDirectModel(const QString &id);

    // The local bridge's manual set-up; shown also offline and while saving.
    Q_INVOKABLE void toggleManualFallback();

    // The picker's rows ({key, value, label, description}) of the fetched models.
    Q_INVOKABLE QVariantList modelPickerOptions(bool direct) const;
    // The providers the sections offer ({value, label, subtitle}).
    Q_INVOKABLE QVariantList providerOptions(bool direct) const;

    // An edit of the hosted endpoint or key: the fetched list, the chosen
    // model and the test's answer no longer hold.
    void resetHostedResults();
    // The view over the page's form and this section's results; true when it changed.
    bool refresh();

signals:
    void viewChanged();
    // The page shows the model picker over modelPickerOptions(direct).
    void modelPickerRequested(bool direct, const QString &current);

private:
    QCoro::Task<> fetchModelsTask();
    QCoro::Task<> fetchDirectModelsTask();
    QCoro::Task<> modelPickerTask(bool direct);
    QCoro::Task<> testConnectionTask();
    BotDetailForm &form() const;

    OrvaneBotDetailController *m_page;
    BotDetailConnectionView m_view;
    QList<bots::ByokModelOption> m_modelOptions;
    QString m_modelsMessage, m_connectionTestMessage;
    bool m_modelsVerified = false, m_connectionTestOk = false;
    QList<localdirect::LocalDirectModelOption> m_directModelOptions;
    QString m_directModelsMessage;
    bool m_directModelsVerified = false;
    ActionState m_fetchingModels;
    ActionState m_testingConnection;
    ActionState m_fetchingDirectModels;
    ActionState m_pickingModel;
};

} // namespace orvane::botconfig
