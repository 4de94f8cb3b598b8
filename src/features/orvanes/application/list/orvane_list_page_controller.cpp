/*
 * Drives the list page and the all-spaces page from one OrvaneListPageState and two row models.
 * Provider changes and search edits pass through publishRows(), which patches both models and then
 * calls publish() to swap the state and emit signals; a busy change calls publish() directly, as
 * it affects no rows. Create and join run as tasks on a shared action state, and on success make
 * the space active before announcing it with orvaneSelected.
 */
#include "features/orvanes/application/list/orvane_list_page_controller.h"

#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "features/orvanes/application/list/orvane_list_rules.h"
#include "shared/widgets/avatar/avatar_spec.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace orvane::orvanes {

namespace {

// Both models take their roles from here, so the same row delegate can serve the preview and the
// all-spaces page.
std::vector<KeyedListModel<OrvaneRow>::Role> rowRoles()
{
    return {{"orvaneId", [](const OrvaneRow &r) { return QVariant(r.id); }},
            {"name", [](const OrvaneRow &r) { return QVariant(r.name); }},
            {"roleLabel", [](const OrvaneRow &r) { return QVariant(r.roleLabel); }},
            {"monogram", [](const OrvaneRow &r) { return QVariant(r.monogram); }},
            {"avatar", [](const OrvaneRow &r) { return QVariant(r.avatar); }},
            {"avatarIsImage", [](const OrvaneRow &r) { return QVariant(r.avatarIsImage); }},
            {"current", [](const OrvaneRow &r) { return QVariant(r.current); }}};
}

// Keeps the order of the given spaces. Without a current id no row is marked current, and a space
// without an avatar gets an empty string, leaving the monogram for the delegate to draw.
std::vector<OrvaneRow> toRows(const QList<OrvaneSummary> &spaces, const std::optional<QString> &currentId)
{
    std::vector<OrvaneRow> rows;
    rows.reserve(size_t(spaces.size()));
    for (const OrvaneSummary &s : spaces)
        rows.push_back({s.id, s.name, orvaneRoleLabel(s.role), orvaneMonogram(s.name), s.avatar.value_or(QString()),
                        AvatarSpec::isImage(s.avatar), currentId && *currentId == s.id});
    return rows;
}

// Selecting a space takes a summary, while creating one returns a detail; the user's own role in
// the detail becomes the summary's role.
OrvaneSummary summaryOf(const OrvaneDetail &detail)
{
    OrvaneSummary s;
    s.id = detail.id;
    s.name = detail.name;
    s.role = detail.myRole;
    s.settings = detail.settings;
    s.createdAt = detail.createdAt;
    s.avatar = detail.avatar;
    return s;
}

} // namespace

// The connection feeds the action's busy flag into the page state, where publish() can compare it
// like the other fields.
OrvaneListPageController::OrvaneListPageController()
    : m_rows([](const OrvaneRow &r) { return r.id; }, rowRoles(), this),
      m_allRows([](const OrvaneRow &r) { return r.id; }, rowRoles(), this)
{
    connect(&m_requests, &ActionState::busyChanged, this, &OrvaneListPageController::onRequestsBusy);
}

// The page's state over what it follows: the list, the current space and the
// online flag; the query and the busy flag stay as they were.
OrvaneListPageState OrvaneListPageController::derive(const Ref &ref, OrvaneListPageState s)
{
    const auto list = ref.read(orvaneListProvider);
    s.loading = list.isLoading();
    // An error outranks a value: if a reload fails while the provider still holds older items,
    // hasList is false and the list below is emptied, so the page shows the error and not stale
    // rows.
    s.hasList = list.hasValue() && !list.hasError();
    s.error = list.hasError() ? list.errorMessage() : QString();
    s.failure = list.error();
    const OrvaneList *value = list.valueOrNull();
    s.list = value && s.hasList ? value->items : QList<OrvaneSummary>();
    const auto current = ref.read(currentOrvaneProvider);
    // Both levels are checked, since the provider may have no value yet or a value that says there
    // is no current space.
    s.currentId = current && *current ? std::optional<QString>((*current)->id) : std::nullopt;
    s.online = ref.read(appConnectivityOnlineProvider);
    return s;
}

OrvaneListPageState OrvaneListPageController::build(Ref &ref)
{
    // Listened to, not watched: a reload of the list must not replace this
    // controller (and lose the busy flag of a running request).
    ref.listen(orvaneListProvider, [this](const auto &) { follow(); });
    ref.listen(currentOrvaneProvider, [this](const auto &) { follow(); });
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });

    // Starting from a default state gives an empty query and no busy request. No signal is needed,
    // as this is the first state.
    OrvaneListPageState s = derive(ref, {});
    applyRows(s);
    return s;
}

void OrvaneListPageController::follow()
{
    if (!mounted())
        return;
    publishRows(derive(ref(), state()));
}

// Both models must be filled from the state about to be published, not from state(), which still
// holds the old one. The preview ignores the query; only the all-spaces rows are filtered by it.
void OrvaneListPageController::applyRows(const OrvaneListPageState &s)
{
    m_rows.apply(toRows(previewOrvanes(s.list, s.currentId), s.currentId));
    m_allRows.apply(toRows(allOrvanesShown(s.list, s.currentId, s.query), s.currentId));
}

void OrvaneListPageController::publishRows(OrvaneListPageState next)
{
    if (!mounted())
        return;
    // allCount() reads the model, not the state, so the old count has to be taken before the rows
    // are patched. A search that narrows 7 rows to 2 gives 7 here and 2 afterwards, and the
    // difference is passed on as shownChanged.
    const int shownBefore = allCount();
    applyRows(next);
    publish(std::move(next), shownBefore != allCount());
}

void OrvaneListPageController::publish(OrvaneListPageState next, bool shownChanged)
{
    if (!mounted())
        return;
    // This refers to the live state, so each comparison with it must be finished before setState()
    // replaces it.
    const OrvaneListPageState &was = state();
    // Only the list's size is compared, because count, header, showViewAll and createLabel depend
    // on nothing else in it. A renamed space or a new current space reaches the page through the
    // row models instead.
    const bool content = was.loading != next.loading || was.hasList != next.hasList || was.error != next.error ||
                         was.failure != next.failure || was.list.size() != next.list.size() ||
                         was.online != next.online;
    const bool busy = was.busy != next.busy;
    // When called from publishRows() the models are already patched, so this text has the new
    // count with the old query. If 3 spaces become 4 under an unchanged query, it says 4 both
    // before and after, which is why shownChanged is needed as well.
    const QString header = allHeader();
    const QString empty = allEmptyText();
    const bool queried = was.query != next.query;
    setState(std::move(next));
    if (content)
        emit contentChanged();
    if (shownChanged || queried || header != allHeader() || empty != allEmptyText())
        emit searchChanged();
    if (busy)
        emit busyChanged();
}

// The action state counts its requests, so with a create and a join running together busy stays on
// until both have ended.
void OrvaneListPageController::onRequestsBusy()
{
    if (!mounted())
        return;
    OrvaneListPageState next = state();
    next.busy = m_requests.busy();
    publish(std::move(next));
}

QString OrvaneListPageController::header() const
{
    return orvanesHeader(state().list.size());
}

QString OrvaneListPageController::createLabel() const
{
    return state().list.isEmpty() ? QStringLiteral("创建第一个岚驿") : QStringLiteral("创建岚驿");
}

QString OrvaneListPageController::allHeader() const
{
    const int n = allCount();
    return state().query.isEmpty() ? QStringLiteral("已加入的岚驿（%1）").arg(n)
                                   : QStringLiteral("搜索结果（%1）").arg(n);
}

// Quotes the trimmed text as the user typed it, not the normalized query used for matching.
QString OrvaneListPageController::allEmptyText() const
{
    if (state().query.isEmpty())
        return QStringLiteral("暂无岚驿");
    return QStringLiteral("没有找到匹配「%1」的岚驿").arg(m_searchText);
}

void OrvaneListPageController::setSearchText(const QString &text)
{
    if (!mounted())
        return;
    // Set before publishRows(), because handlers of searchChanged read allEmptyText(), which
    // quotes this text.
    m_searchText = text.trimmed();
    OrvaneListPageState next = state();
    next.query = normalizedOrvaneQuery(text);
    publishRows(std::move(next));
}

void OrvaneListPageController::refresh()
{
    spawnDetached(this, runRefresh(), "refresh spaces", DetachedFailure::Report);
}

// The outcome is not read here; the reloaded list arrives through the listener on
// orvaneListProvider and follow().
QCoro::Task<> OrvaneListPageController::runRefresh()
{
    co_await ref().notifier(orvaneListProvider)->refresh();
}

// Looks through the whole list and not the rows on display, so a space hidden by the search or
// left out of the preview can still be picked.
bool OrvaneListPageController::select(const QString &orvaneId)
{
    if (!mounted())
        return false;
    for (const OrvaneSummary &s : state().list)
        if (s.id == orvaneId) {
            ref().notifier(activeOrvaneProvider)->select(s);
            return true;
        }
    return false;
}

// The space is made active first, so whoever receives orvaneSelected finds it already selected.
bool OrvaneListPageController::enter(const QString &orvaneId)
{
    if (!select(orvaneId))
        return false;
    emit orvaneSelected(orvaneId);
    return true;
}

QString OrvaneListPageController::nameError(const QString &text) const
{
    return orvaneNameError(text);
}

// Both fields are validated together and one error is picked out; joinNoteError() does the same
// for the other, so the form and join() follow the same rules.
QString OrvaneListPageController::joinCodeError(const QString &code, const QString &note) const
{
    return validateJoinInput(code, note).codeError;
}

QString OrvaneListPageController::joinNoteError(const QString &code, const QString &note) const
{
    return validateJoinInput(code, note).noteError;
}

// True means the request was started, not that the space exists; onCreated() runs after it
// succeeds. The name is checked as given and sent without surrounding spaces.
bool OrvaneListPageController::create(const QString &name, bool joinApprovalRequired)
{
    if (!mounted() || !orvaneNameError(name).isEmpty())
        return false;
    return runAction(m_requests, this, &OrvaneListPageController::createTask, &OrvaneListPageController::onCreated,
                     name.trimmed(), joinApprovalRequired);
}

// The name is taken by value because the coroutine outlives the call that passed it a temporary
// string.
QCoro::Task<OrvaneDetail> OrvaneListPageController::createTask(QString name, bool joinApprovalRequired)
{
    OrvaneDetail detail = co_await ref().notifier(orvaneListProvider)->create(name, joinApprovalRequired);
    co_return detail;
}

// Selects straight from the server's answer rather than through select(), so it does not depend on
// the new space being in state().list yet.
void OrvaneListPageController::onCreated(OrvaneDetail detail)
{
    const OrvaneSummary summary = summaryOf(detail);
    ref().notifier(activeOrvaneProvider)->select(summary);
    emit orvaneSelected(summary.id);
}

bool OrvaneListPageController::join(const QString &code, const QString &note)
{
    if (!mounted())
        return false;
    const JoinInput input = validateJoinInput(code, note);
    if (!input.valid())
        return false;
    // Sends the code and note that validation produced, not the raw text of the fields.
    return runAction(m_requests, this, &OrvaneListPageController::joinTask, &OrvaneListPageController::onJoined,
                     input.code, input.note);
}

QCoro::Task<JoinOrvaneOutcome> OrvaneListPageController::joinTask(QString code, std::optional<QString> note)
{
    JoinOrvaneOutcome outcome = co_await ref().notifier(orvaneListProvider)->join(code, note);
    co_return outcome;
}

// Joining can end in three ways: an application awaiting approval shows a toast and leaves the
// active space alone, an outcome without a space does nothing, and an immediate join selects the
// space and then announces it.
void OrvaneListPageController::onJoined(JoinOrvaneOutcome outcome)
{
    if (outcome.pending()) {
        OrvaneToast::show(QStringLiteral("已提交加入申请，等待管理员批准。"));
        return;
    }
    if (!outcome.orvane)
        return;
    ref().notifier(activeOrvaneProvider)->select(*outcome.orvane);
    emit orvaneSelected(outcome.orvane->id);
}

void registerOrvanePageProviders(ProviderRegistry &registry)
{
    registry.add(orvaneListPageProvider);
    registerPersonalPageProviders(registry);
}

} // namespace orvane::orvanes
