#pragma once

// The model connection of the new-bot page: the hosted provider, its model
// list and connection test, the on-device provider and its model list, and
// the model picker over either list. It edits the page's form; the page
// publishes every change.

#include "features/bot_config/application/model_picker_options.h"
#include "features/bot_config/domain/create_bot_form.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

class CreateOrvaneBotPageController;

// The model list of an on-device provider, asked with the key on this
// device; empty until the on-device model client is wired in.
using LocalDirectModelLister = std::function<QCoro::Task<QList<bots::ByokModelOption>>(QString apiKey, QString baseUrl,
                                                                                       LocalDirectProvider provider)>;
extern const Provider<LocalDirectModelLister> localDirectModelListerProvider;

// Drops what was fetched or tested with the hosted endpoint and key.
void resetCreateHostedResults(CreateBotForm &f);

class CreateBotConnectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by CreateOrvaneBotPageController")

public:
    explicit CreateBotConnectionController(CreateOrvaneBotPageController *page);
    ~CreateBotConnectionController() override;

    // Hosted connection.
    Q_INVOKABLE void selectProvider(int providerIndex);
    Q_INVOKABLE void fetchModels();
    Q_INVOKABLE void pickModel(const QString &modelId);
    Q_INVOKABLE void testConnection();
    // The model picker's rows for a filter, as indexes into the fetched list.
    Q_INVOKABLE QList<int> filteredModels(const QString &filter) const;
    // The fetched models of the current mode, for the model picker sheet.
    Q_INVOKABLE orvane::botconfig::ModelPickerOptions pickerOptions() const;
    // Opens the model picker of the current mode (modelPickerRequested),
    // fetching the list first while none has been fetched; a fetch that
    // brings no model opens nothing.
    Q_INVOKABLE void requestModelPicker();
    Q_INVOKABLE int pickerModelCount() const;
    Q_INVOKABLE QString modelId(int index) const;
    Q_INVOKABLE QString modelDisplayName(int index) const;

    // On-device connection.
    Q_INVOKABLE void selectDirectProvider(int providerIndex);
    Q_INVOKABLE void fetchDirectModels();
    Q_INVOKABLE void pickDirectModel(const QString &modelId);

    QCoro::Task<> fetchModelsTask();
    QCoro::Task<> testConnectionTask();
    QCoro::Task<> fetchDirectModelsTask();
    QCoro::Task<> openModelPickerTask();

signals:
    // The page opens the model picker over pickerOptions().
    void modelPickerRequested();

private:
    CreateOrvaneBotPageController *m_page;
};

} // namespace orvane::botconfig
