/*
 * Applies the choice of computer, engine and folder to the new-bot page's form. The form belongs
 * to the page, and changes go through its update() with a function that edits it. Two steps wait
 * for an answer: the folder dialog, whose result comes back through onFolderPicked(), and the
 * check of a typed path. Both look again after the wait at whether the result may still be
 * applied.
 */
#include "features/bot_config/application/create_bot_bridge_controller.h"

#include "core/media/media_bridge.h"
#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_hosts_controller.h"
#include "features/local_hosts/api/local_host_repository.h"

#include <QPointer>

namespace orvane::botconfig {

CreateBotBridgeController::CreateBotBridgeController(CreateOrvaneBotPageController *page) : m_page(page) {}

CreateBotBridgeController::~CreateBotBridgeController() = default;

bool CreateBotBridgeController::mounted() const
{
    return m_page->mounted();
}

void CreateBotBridgeController::refreshHosts()
{
    if (m_page->m_ref)
        m_page->m_ref->invalidate(localhosts::localHostsProvider);
}

void CreateBotBridgeController::chooseHost(const QString &hostId)
{
    // Only usable hosts are searched, so an id that is unknown or not usable leaves the form as it
    // was.
    for (const LocalHostSummary &h : usableHosts(m_page->knownHosts())) {
        if (h.id == hostId)
            m_page->update([&](CreateBotForm &f) { botconfig::chooseHost(f, h); });
    }
}

void CreateBotBridgeController::chooseEngine(const QString &engine)
{
    m_page->update([&](CreateBotForm &f) {
        f.selectedEngine = engine;
        f.errors.engine.reset();
    });
}

void CreateBotBridgeController::chooseWorkspace(const QString &path)
{
    // Workspaces belong to the selected host; without one there is no list to match the path
    // against.
    const auto host = activeHost(m_page->knownHosts(), m_page->m_form.selectedHostId);
    if (!host)
        return;
    for (const LocalHostWorkspace &w : host->workspaces) {
        if (w.path == path)
            m_page->update([&](CreateBotForm &f) { botconfig::chooseWorkspace(f, w); });
    }
}

void CreateBotBridgeController::useTypedWorkspace()
{
    m_page->update([](CreateBotForm &f) { botconfig::useTypedWorkspace(f); });
}

void CreateBotBridgeController::choosePickedFolder(const QString &path)
{
    if (path.trimmed().isEmpty())
        return;
    // The namespace is needed because the member hides the free function of the same name.
    m_page->update([&](CreateBotForm &f) { botconfig::choosePickedFolder(f, path.trimmed()); });
    refreshHosts();
}

void CreateBotBridgeController::pickFolder()
{
    // pickFolderTask() uses the page's ref without a check of its own, so it must be present here.
    if (!m_page->m_ref || m_page->m_form.submitting)
        return;
    runAction(m_pickingFolder, this, &CreateBotBridgeController::pickFolderTask,
              &CreateBotBridgeController::onFolderPicked);
}

QCoro::Task<std::optional<QString>> CreateBotBridgeController::pickFolderTask()
{
    const std::shared_ptr<localhosts::DesktopLocalHostController> desktop = m_page->m_ref->read(localhosts::desktopLocalHostProvider);
    std::optional<QString> path;
    std::optional<QString> refusal;
    try {
        auto picking = desktop->pickAndAddWorkspace();
        path = co_await picking;
    } catch (const MediaBridgeException &e) {
        refusal = e.message(); // the dialog's own sentence ("当前设备不支持选取文件夹")
    }
    // The dialog's refusal is rethrown as a page notice with the same sentence; other exceptions
    // leave the task unchanged.
    if (refusal)
        throw CreateBotPageNotice(*refusal);
    co_return path;
}

void CreateBotBridgeController::onFolderPicked(std::optional<QString> path)
{
    // A submission may have begun while the dialog was open, so the form is checked again. No path
    // means there is nothing to apply.
    if (path && !m_page->m_form.submitting)
        choosePickedFolder(*path);
}

void CreateBotBridgeController::validateCustomWorkspace()
{
    spawnDetached(this, validateCustomWorkspaceTask(), "validate workspace");
}

QCoro::Task<> CreateBotBridgeController::validateCustomWorkspaceTask()
{
    const auto host = activeHost(m_page->knownHosts(), m_page->m_form.selectedHostId);
    if (!host)
        co_return;
    // The path is copied before the wait, so the request and the later messages use the same text.
    const QString path = m_page->m_form.customWorkspacePath.trimmed();
    if (path.isEmpty()) {
        m_page->update([](CreateBotForm &f) {
            f.workspaceValid = false;
            f.workspaceValidationMessage = QStringLiteral("请输入目录绝对路径");
        });
        co_return;
    }
    m_page->update([](CreateBotForm &f) {
        f.validatingWorkspace = true;
        f.workspaceValidationMessage.reset();
    });
    QPointer<CreateBotBridgeController> self(this);
    const auto repository = m_page->m_ref->read(localhosts::localHostRepositoryProvider);
    std::exception_ptr failure;
    ValidateLocalWorkspaceResult result;
    try {
        auto validating = repository->validateWorkspace(host->id, path);
        result = co_await validating;
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer turns null if this controller is destroyed during the wait; m_page must not be
    // touched then.
    if (!self)
        co_return;
    m_page->update([&](CreateBotForm &f) {
        f.validatingWorkspace = false;
        // A failed check ends the busy state but keeps the workspace selected before.
        if (failure) {
            f.workspaceValid = false;
            f.workspaceValidationMessage = createBotFailureText(failure);
            return;
        }
        f.workspaceValid = result.valid;
        // The message prefers the alias, then the resolved path, then the typed one. Without an
        // alias, "/a/../b" resolved to "/b" shows "/b", which also becomes the selected path.
        if (result.valid) {
            f.workspaceValidationMessage =
                QStringLiteral("目录可用 · ") + result.alias.value_or(result.resolvedPath.value_or(path));
            f.selectedWorkspacePath = result.resolvedPath.value_or(path);
            f.selectedWorkspaceAlias = result.alias;
        } else {
            f.workspaceValidationMessage = result.message.value_or(QStringLiteral("目录不存在或无读权限"));
        }
    });
}

} // namespace orvane::botconfig
