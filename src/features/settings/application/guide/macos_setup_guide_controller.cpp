/*
 * Keeps the permission guide's rows in step with the status read from the native side, and turns
 * taps into system requests or settings panes. A change event, the application being shown again,
 * a finished request or a refresh all lead to reloadStatus(), which stores the answer and calls
 * publish() to rebuild the rows and raise the revision. The work runs in detached coroutines that
 * can outlast the page, so they check a QPointer and mounted() after waiting and before they touch
 * the controller again.
 */
#include "features/settings/application/guide/macos_setup_guide_controller.h"

#include "core/actions/action_state.h"
#include "core/platform/platform_channels.h"
#include "core/platform/setup_guide_channel.h"
#include "core/realtime/app_lifecycle.h"
#include "features/settings/api/macos_setup_guide.h"

#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <array>

namespace orvane::settings {

namespace {

// The fixed part of a row. Title and subtitle are read as UTF-8, key and icon as Latin-1, so the
// last two have to stay plain ASCII to come out unchanged.
struct RowText {
    SetupPermission row;
    const char *key;
    const char *title;
    const char *subtitle;
    const char *icon;
};

// The order here is the order of the rows on the page. The key is both the row's identity in the
// model and what tapPermission() looks up.
const std::array<RowText, 4> kRows{{
    {SetupPermission::Microphone, "macos-perm-microphone", "麦克风", "录制并发送语音消息", "mic"},
    {SetupPermission::Notifications, "macos-perm-notifications", "系统通知", "接收新消息与任务提醒", "bell"},
    {SetupPermission::LocalNetwork, "macos-perm-local-network", "本地网络", "发现同一局域网好友设备以快传文件", "wifi"},
    {SetupPermission::FullDiskAccess, "macos-perm-full-disk", "完全磁盘访问", "读取受保护项目目录时按需开启",
     "storage"},
}};

// No status at all gives nullopt, which compares unequal to every state string, so callers can
// compare the result directly.
std::optional<QString> stateOf(const std::optional<MacOsSetupStatus> &status, SetupPermission row)
{
    if (!status)
        return std::nullopt;
    switch (row) {
    case SetupPermission::Microphone:
        return status->microphone;
    case SetupPermission::Notifications:
        return status->notifications;
    case SetupPermission::LocalNetwork:
        return status->localNetwork;
    case SetupPermission::FullDiskAccess:
        return status->fullDiskAccess;
    }
    return std::nullopt;
}

// A call whose answer and failure do not matter.
QCoro::Task<> callIgnoringFailure(QString method, QVariantMap args)
{
    // Swallowing the exception lets a caller that awaits this carry on: requestThenReload() still
    // reads the status after a failed request.
    try {
        co_await ChannelRegistry::instance().invokeMethod(setupguide::channelName(), std::move(method),
                                                          std::move(args));
    } catch (...) {
    }
}

} // namespace

// The tests run from the most specific state down, and a state that none of them matches takes the
// last label of its row.
QString setupPermissionLabel(SetupPermission row, const std::optional<QString> &state, bool requesting)
{
    const QString s = state.value_or(QString());
    switch (row) {
    case SetupPermission::Microphone:
    case SetupPermission::Notifications:
        if (s == permission::granted)
            return QStringLiteral("已开启");
        if (s == permission::denied)
            return QStringLiteral("去系统设置");
        return QStringLiteral("点击开启");
    case SetupPermission::LocalNetwork:
        // Tested before the state, so a running request shows even if a reload meanwhile brings
        // another state.
        if (requesting)
            return QStringLiteral("请求中…");
        if (s == permission::granted)
            return QStringLiteral("已开启");
        if (s == permission::denied || s == permission::requested)
            return QStringLiteral("去系统设置");
        return QStringLiteral("点击开启");
    case SetupPermission::FullDiskAccess:
        return s == permission::granted ? QStringLiteral("已开启") : QStringLiteral("去开启");
    }
    return {};
}

MacOsSetupGuideController::MacOsSetupGuideController()
    : m_rows([](const MacOsSetupPermissionRow &r) { return r.key; },
             {{"row", [](const MacOsSetupPermissionRow &r) { return QVariant::fromValue(r); }}})
{
    m_concerns.follow(this);
}

MacOsSetupGuideController::~MacOsSetupGuideController()
{
    // Only this page's own listener goes; the set-up channel keeps its handler.
    m_changes.reset();
    // Runs without an owner, as this object is going away; the coroutine is a free function that
    // holds its own arguments and never touches the controller.
    spawnDetached(nullptr, callIgnoringFailure(QStringLiteral("dismissPermissionGuide"), {}),
                  "dismiss the permission guide");
}

quint64 MacOsSetupGuideController::build(Ref &ref)
{
    QPointer<MacOsSetupGuideController> self(this);
    if (const auto lifecycle = ref.read(appLifecycleProvider)) {
        m_lifecycle = lifecycle->createListener();
        if (m_lifecycle)
            connect(m_lifecycle.get(), &AppLifecycleListener::shown, this, [self] {
                if (self && self->mounted())
                    self->reload();
            });
    }
    listenForChanges();
    present();
    // The first read starts once this value is published.
    QTimer::singleShot(0, this, [self] {
        if (self && self->mounted())
            self->reload();
    });
    // The same counter that publish() raises, so the values handed out keep growing from the first
    // one on.
    return ++m_revision;
}

void MacOsSetupGuideController::listenForChanges()
{
    QPointer<MacOsSetupGuideController> self(this);
    StreamCallbacks callbacks;
    callbacks.onEvent = [self](const QVariant &event) {
        // Other events on the channel are ignored. The event carries no status that is used here;
        // it only prompts a new read.
        if (self && self->mounted() && event.toString() == setupguide::statusChangedEvent())
            self->reload();
    };
    try {
        // Its own id: the native side tells its listeners apart by it.
        m_changes = ChannelRegistry::instance().listen(
            setupguide::eventChannelName(), QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(callbacks));
    } catch (...) {
        // No native side that tells of changes: the page reloads on resume and refresh.
        m_changes.reset();
    }
}

void MacOsSetupGuideController::present()
{
    std::vector<MacOsSetupPermissionRow> rows;
    for (const RowText &text : kRows) {
        const std::optional<QString> state = stateOf(m_status, text.row);
        MacOsSetupPermissionRow row;
        row.key = QString::fromLatin1(text.key);
        row.title = QString::fromUtf8(text.title);
        row.subtitle = QString::fromUtf8(text.subtitle);
        row.icon = QString::fromLatin1(text.icon);
        row.label = setupPermissionLabel(text.row, state,
                                         text.row == SetupPermission::LocalNetwork && m_requestingLocalNetwork);
        row.granted = state == permission::granted;
        row.quiet = text.row == SetupPermission::FullDiskAccess;
        rows.push_back(std::move(row));
    }
    m_rows.apply(std::move(rows));
}

// The rows are rebuilt before the new revision goes out, so whoever reacts to it finds them up to
// date. Raising the counter makes each publish a different value, even when only a flag such as
// m_loading changed.
void MacOsSetupGuideController::publish()
{
    present();
    setState(++m_revision);
}

void MacOsSetupGuideController::start(const MacOsSetupInitialStatus &initial)
{
    // A status read since is newer than the one the page was pushed with.
    if (!initial.status || m_status)
        return;
    m_status = initial.status;
    // A status is known now, so the placeholder rows go without waiting for the first reload,
    // which still runs and may replace it.
    m_loading = false;
    publish();
}

void MacOsSetupGuideController::reload()
{
    spawnDetached(this, reloadStatus(), "read the permission status");
}

QCoro::Task<> MacOsSetupGuideController::reloadStatus()
{
    QPointer<MacOsSetupGuideController> self(this);
    const std::optional<MacOsSetupStatus> status = co_await MacOsSetupGuide::fetchStatus();
    if (!self || !self->mounted())
        co_return;
    // A failed read keeps what is shown.
    if (status)
        self->m_status = status;
    // Cleared after a failed read too. With no status known, the page then leaves the placeholder
    // and lists the rows with their labels for an unknown state.
    self->m_loading = false;
    self->publish();
}

void MacOsSetupGuideController::tapPermission(const QString &key)
{
    for (const RowText &text : kRows) {
        if (key != QLatin1String(text.key))
            continue;
        const std::optional<QString> state = stateOf(m_status, text.row);
        // With no status this comparison is false, so the tap goes on to the row's own case.
        if (state == permission::granted)
            return;
        switch (text.row) {
        case SetupPermission::Microphone:
            // Only an undetermined state asks the system. Any other state, an unknown one
            // included, opens the settings pane instead.
            if (state == permission::notDetermined)
                spawnDetached(this, requestThenReload(QStringLiteral("requestMicrophone")), "ask for the microphone");
            else
                openPane(QStringLiteral("microphone"));
            return;
        case SetupPermission::Notifications:
            if (state == permission::notDetermined)
                spawnDetached(this, requestThenReload(QStringLiteral("requestNotifications")), "ask for notifications");
            else
                openPane(QStringLiteral("notifications"));
            return;
        case SetupPermission::LocalNetwork: {
            // Unlike the two rows above, an unknown state counts as undetermined here, so the tap
            // starts the request. A state of "requested" goes to the settings, in line with the
            // row's label.
            const QString s = state.value_or(permission::notDetermined);
            if (s == permission::denied || s == permission::requested) {
                openPane(QStringLiteral("localNetwork"));
                return;
            }
            // A second tap during a request is dropped, so two requests do not overlap.
            if (m_requestingLocalNetwork)
                return;
            spawnDetached(this, requestLocalNetwork(), "ask for the local network");
            return;
        }
        case SetupPermission::FullDiskAccess:
            spawnDetached(this, openFullDiskAccessGuide(), "open the full disk access guide");
            return;
        }
    }
}

void MacOsSetupGuideController::openApplications()
{
    openPane(QStringLiteral("applications"));
}

void MacOsSetupGuideController::openPane(const QString &pane)
{
    spawnDetached(this, callIgnoringFailure(QStringLiteral("openSystemSettings"), {{QStringLiteral("pane"), pane}}),
                  "open a system settings pane");
}

// Reads the status again whatever became of the request, since the answer itself is not passed on;
// the new label comes from that read.
QCoro::Task<> MacOsSetupGuideController::requestThenReload(QString method)
{
    QPointer<MacOsSetupGuideController> self(this);
    co_await callIgnoringFailure(std::move(method), {});
    if (self && self->mounted())
        co_await self->reloadStatus();
}

QCoro::Task<> MacOsSetupGuideController::requestLocalNetwork()
{
    QPointer<MacOsSetupGuideController> self(this);
    // Set and published before the wait, so the row shows "请求中…" while the system asks and further
    // taps are held off.
    m_requestingLocalNetwork = true;
    publish();
    bool openSettings = false;
    try {
        const QVariant answer = co_await ChannelRegistry::instance().invokeMethod(
            setupguide::channelName(), QStringLiteral("requestLocalNetwork"));
        // Only a string that says denied leads to the settings. An answer of another type is not
        // converted, and the reload below settles what the row shows.
        openSettings = answer.typeId() == QMetaType::QString && answer.toString() == permission::denied;
    } catch (...) {
        // A request that could not be made leaves the settings pane as the way to grant access.
        openSettings = true;
    }
    if (!self || !self->mounted())
        co_return;
    if (openSettings)
        self->openPane(QStringLiteral("localNetwork"));
    // Cleared ahead of the reload, so the row does not stay on "请求中…" while the status is being
    // read.
    self->m_requestingLocalNetwork = false;
    self->publish();
    co_await self->reloadStatus();
}

QCoro::Task<> MacOsSetupGuideController::openFullDiskAccessGuide()
{
    QPointer<MacOsSetupGuideController> self(this);
    bool failed = false;
    try {
        co_await ChannelRegistry::instance().invokeMethod(setupguide::channelName(),
                                                          QStringLiteral("openFullDiskAccessGuide"));
    } catch (...) {
        failed = true;
    }
    // The plain settings pane stands in when the guide could not be opened. No reload follows
    // here: a grant made later shows with the next change event, return to the application or
    // refresh.
    if (failed && self && self->mounted())
        self->openPane(QStringLiteral("fullDiskAccess"));
}

} // namespace orvane::settings
