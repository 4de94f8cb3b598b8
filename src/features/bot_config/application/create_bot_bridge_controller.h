#pragma once

// The local bridge of the new-bot page: the computer, its engine and the
// workspace, typed, picked from the computer's list or chosen in this
// computer's folder dialog. It edits the page's form; the page publishes
// every change.

#include "core/actions/action_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

class CreateOrvaneBotPageController;

class CreateBotBridgeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by CreateOrvaneBotPageController")
    Q_PROPERTY(orvane::ActionState *pickingFolder READ pickingFolder CONSTANT FINAL)

public:
    explicit CreateBotBridgeController(CreateOrvaneBotPageController *page);
    ~CreateBotBridgeController() override;

    ActionState *pickingFolder() { return &m_pickingFolder; }
    // While the page is its provider's value (a folder picked later is dropped).
    bool mounted() const;

    Q_INVOKABLE void refreshHosts();
    Q_INVOKABLE void chooseHost(const QString &hostId);
    Q_INVOKABLE void chooseEngine(const QString &engine);
    Q_INVOKABLE void chooseWorkspace(const QString &path);
    Q_INVOKABLE void useTypedWorkspace();
    Q_INVOKABLE void choosePickedFolder(const QString &path);
    // "选择其他文件夹": this computer's folder dialog; the chosen folder is
    // added to this computer's host and becomes the workspace.
    Q_INVOKABLE void pickFolder();
    Q_INVOKABLE void validateCustomWorkspace();

    QCoro::Task<> validateCustomWorkspaceTask();
    QCoro::Task<std::optional<QString>> pickFolderTask();

private:
    void onFolderPicked(std::optional<QString> path);

    CreateOrvaneBotPageController *m_page;
    ActionState m_pickingFolder;
};

} // namespace orvane::botconfig
