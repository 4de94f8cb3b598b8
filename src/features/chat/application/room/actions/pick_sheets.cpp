/*
 * Supplies the data behind three chat sheets: choosing a forward target, choosing a member to
 * mention and setting a quick reminder. Both pickers take the same path: takeCached or fetch
 * stores the unfiltered candidates, applyRows narrows them by the query into the row model, and
 * phase derives what to show from the two. The reminder controller sends a preset or a checked
 * custom moment through submitAt; submit then creates the reminder and onCreated publishes the
 * result. Coroutines here copy what they need before they wait, since the controller may be gone
 * when the answer arrives.
 */
#include "features/chat/application/room/actions/pick_sheets.h"

#include "core/actions/action_state.h"
#include "core/json/api_parsing.h"
#include "core/providers/provider.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/orvanes/api/orvane_repository.h"

#include "core/time/clock.h"
#include "shared/design/motion/haptics.h"

#include <QTimeZone>
#include <chrono>

namespace orvane::chat {

QString noMatchText(const QString &query)
{
    return QStringLiteral("没有找到“") + query + QStringLiteral("”");
}

// ---- forward target ----

QList<Conversation> forwardCandidates(const QList<Conversation> &conversations)
{
    // Conversations the reader cannot send to are dropped before any query, so they count neither
    // as candidates nor as matches.
    QList<Conversation> out;
    for (const Conversation &c : conversations) {
        if (c.canSend)
            out.append(c);
    }
    return out;
}

// The line under the title goes by precedence: the current conversation first, then a hall, then a
// friend. Whatever is left, including a private chat without a peer record, reads as no longer
// friends.
ForwardTargetRow forwardTargetRow(const Conversation &conversation, const QString &currentId)
{
    ForwardTargetRow row;
    row.conversationId = conversation.id;
    row.title = conversation.title();
    row.hall = conversation.isHall();
    row.current = conversation.id == currentId;
    // A hall shows its orvane's avatar and a private chat its peer's preset; when either is
    // missing the spec is an empty string.
    if (row.hall)
        row.avatarSpec = conversation.orvane && conversation.orvane->avatar ? *conversation.orvane->avatar : QString();
    else if (conversation.peer)
        row.avatarSpec = conversation.peer->avatarPreset.value_or(QString());
    if (row.current)
        row.line = QStringLiteral("当前会话");
    else if (row.hall)
        row.line = QStringLiteral("岚驿大厅");
    else if (conversation.peer && conversation.peer->isFriend)
        row.line = QStringLiteral("私聊");
    else
        row.line = QStringLiteral("已不是好友");
    return row;
}

// Matches substrings without regard to case or outer spaces, so " An " finds "Joanna". A blank
// query returns all candidates, and matches keep their order.
QList<Conversation> filterForwardTargets(const QList<Conversation> &candidates, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return candidates;
    QList<Conversation> out;
    for (const Conversation &c : candidates) {
        const bool byLabel = c.title().toLower().contains(q);
        // A private chat is found by its title or by its peer's display name; a hall only by its
        // title.
        const bool byPeer = !c.isHall() && c.peer && c.peer->displayName.toLower().contains(q);
        if (byLabel || byPeer)
            out.append(c);
    }
    return out;
}

// Rows are identified by conversation id, and the names in the list after it are the roles through
// which a view reads each row.
ForwardPickerController::ForwardPickerController(std::shared_ptr<ChatRepository> repo, QString currentId,
                                                 QObject *parent)
    : CachedPicker("load the forward targets", "reload the forward targets", parent), m_repo(std::move(repo)),
      m_currentId(std::move(currentId)),
      m_rows([](const ForwardTargetRow &r) { return r.conversationId; },
             {{"conversationId", [](const ForwardTargetRow &r) { return QVariant(r.conversationId); }},
              {"title", [](const ForwardTargetRow &r) { return QVariant(r.title); }},
              {"line", [](const ForwardTargetRow &r) { return QVariant(r.line); }},
              {"current", [](const ForwardTargetRow &r) { return QVariant(r.current); }},
              {"hall", [](const ForwardTargetRow &r) { return QVariant(r.hall); }},
              {"avatarSpec", [](const ForwardTargetRow &r) { return QVariant(r.avatarSpec); }}})
{}

// An unset candidate list means nothing has been loaded, which differs from a loaded but empty
// one. The error counts only in the first case, so a failed reload leaves the list on show.
ForwardPickerController::Phase ForwardPickerController::phase() const
{
    if (!m_candidates)
        return error().isEmpty() ? Phase::Loading : Phase::Error;
    if (m_candidates->isEmpty())
        return Phase::Empty;
    // Candidates exist here, so an empty model means that the query removed them all. This holds
    // only if applyRows has run since the candidates or the query last changed.
    return m_rows.rowCount() == 0 ? Phase::NoMatch : Phase::List;
}

QStringList ForwardPickerController::visibleIds() const
{
    QStringList out;
    for (const ForwardTargetRow &r : m_rows.rows())
        out << r.conversationId;
    return out;
}

// Rebuilds the rows from the stored candidates each time, so a shorter query brings earlier rows
// back without a new request. Before the first load it applies an empty list.
void ForwardPickerController::applyRows()
{
    std::vector<ForwardTargetRow> rows;
    if (m_candidates) {
        for (const Conversation &c : filterForwardTargets(*m_candidates, query()))
            rows.push_back(forwardTargetRow(c, m_currentId));
    }
    m_rows.apply(rows);
}

// Answers whether a cached list existed, even an empty one. On a miss the candidates already held
// stay as they are.
bool ForwardPickerController::takeCached()
{
    const auto repo = m_repo;
    const std::optional<QList<Conversation>> cached = peekSafely([repo] { return repo->peekConversations(); });
    if (cached)
        m_candidates = forwardCandidates(*cached);
    return cached.has_value();
}

// Fills only the candidates; the rows follow when applyRows runs. An exception from the repository
// leaves the task before the assignment, so the old candidates survive.
QCoro::Task<> ForwardPickerController::fetch()
{
    // The controller can be destroyed during the wait: the local copy keeps the repository alive,
    // and the guarded pointer must be checked before a member is touched.
    QPointer<ForwardPickerController> self(this);
    const auto repo = m_repo;
    const QList<Conversation> list = co_await repo->conversations();
    if (self)
        self->m_candidates = forwardCandidates(list);
}

// ---- mentions ----

QList<OrvaneMember> mentionCandidates(const QList<OrvaneMember> &members, const QString &me)
{
    // Leaves the reader out, so nobody is offered a mention of themselves.
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : members) {
        if (m.userId != me)
            out.append(m);
    }
    return out;
}

// Searches display names only, with the same trimming and case rules as filterForwardTargets.
QList<OrvaneMember> filterMentionMembers(const QList<OrvaneMember> &members, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return members;
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : members) {
        if (m.displayName.toLower().contains(q))
            out.append(m);
    }
    return out;
}

MentionPickRow mentionPickRow(const OrvaneMember &member)
{
    MentionPickRow row;
    row.userId = member.userId;
    row.name = member.displayName;
    row.avatarPreset = member.avatarPreset.value_or(QString());
    row.isBot = member.isBot();
    // An ordinary member keeps an empty label. There is no default case, so compilers that check
    // enum switches can point out a role added later.
    switch (member.role) {
    case OrvaneRole::owner:
        row.roleLabel = QStringLiteral("所有者");
        break;
    case OrvaneRole::admin:
        row.roleLabel = QStringLiteral("管理员");
        break;
    case OrvaneRole::bot:
        row.roleLabel = QStringLiteral("Bot");
        break;
    case OrvaneRole::member:
        break;
    }
    return row;
}

MentionPickerController::MentionPickerController(std::shared_ptr<OrvaneRepository> repo, QString orvaneId, QString me,
                                                 bool allowAll, QObject *parent)
    : CachedPicker("load the members to mention", "reload the members to mention", parent), m_repo(std::move(repo)),
      m_orvaneId(std::move(orvaneId)), m_me(std::move(me)), m_allowAll(allowAll),
      m_rows([](const MentionPickRow &r) { return r.userId; },
             {{"userId", [](const MentionPickRow &r) { return QVariant(r.userId); }},
              {"name", [](const MentionPickRow &r) { return QVariant(r.name); }},
              {"avatarPreset", [](const MentionPickRow &r) { return QVariant(r.avatarPreset); }},
              {"roleLabel", [](const MentionPickRow &r) { return QVariant(r.roleLabel); }},
              {"isBot", [](const MentionPickRow &r) { return QVariant(r.isBot); }}})
{}

MentionPickerController::Phase MentionPickerController::phase() const
{
    if (!m_members)
        return error().isEmpty() ? Phase::Loading : Phase::Error;
    // Without matching members the list still counts as shown while allShown() holds. There is no
    // separate empty phase: an orvane with no one else in it falls under the same test.
    return m_rows.rowCount() == 0 && !allShown() ? Phase::NoMatch : Phase::List;
}

QStringList MentionPickerController::visibleIds() const
{
    QStringList out;
    for (const MentionPickRow &r : m_rows.rows())
        out << r.userId;
    return out;
}

void MentionPickerController::applyRows()
{
    std::vector<MentionPickRow> rows;
    if (m_members) {
        for (const OrvaneMember &m : filterMentionMembers(*m_members, query()))
            rows.push_back(mentionPickRow(m));
    }
    m_rows.apply(rows);
}

// The members come out of the cached orvane detail, so there is no separate member cache to keep
// in step.
bool MentionPickerController::takeCached()
{
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    const std::optional<OrvaneDetail> cached = peekSafely([repo, id] { return repo->peekDetail(id); });
    if (cached)
        m_members = mentionCandidates(cached->members, m_me);
    return cached.has_value();
}

QCoro::Task<> MentionPickerController::fetch()
{
    QPointer<MentionPickerController> self(this);
    const auto repo = m_repo;
    const QString id = m_orvaneId;
    const OrvaneDetail detail = co_await repo->detail(id);
    // The reader's id is read through the guarded pointer, after the check, because the controller
    // may have gone during the wait.
    if (self)
        self->m_members = mentionCandidates(detail.members, self->m_me);
}

// ---- quick reminder ----

namespace {

// Calendar days and hours in this sheet are those of the system's time zone, while moments are
// stored as Instants.
QDateTime localOf(Instant at)
{
    return toQDateTime(at).toLocalTime();
}

// Brings the clock's reading to microseconds; the custom pick and the done text both take their
// time from here.
Instant clockNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

} // namespace

// Offers today up to 1 January five years on, starting one hour from now. At 23:30 the start is
// 00:30 of the next day, so startDay can lie one day after first. The hour is added to the moment,
// not to the local time, which keeps it a real hour across a clock change.
CustomReminderPick customReminderPick(Instant now)
{
    const QDateTime nowLocal = localOf(now);
    const QDateTime start = localOf(now + std::chrono::hours(1));
    CustomReminderPick pick;
    pick.first = CalendarDay::fromDate(nowLocal.date());
    pick.last = CalendarDay{nowLocal.date().year() + 5, 1, 1};
    pick.startDay = CalendarDay::fromDate(start.date());
    pick.startHour = start.time().hour();
    pick.startMinute = start.time().minute();
    return pick;
}

std::optional<Instant> customReminderMoment(const CustomReminderPick &pick, const CalendarDay &day, int hour,
                                            int minute)
{
    const QDate date = day.toDate();
    // Both ends of the range are allowed. An invalid first day means there is no range to check
    // against, so no day passes.
    if (!date.isValid() || !pick.first.valid() || date < pick.first.toDate() || date > pick.last.toDate())
        return std::nullopt;
    // Checked before the QTime is built, because out-of-range parts would give an invalid time
    // instead of an error.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return instantFromQDateTime(QDateTime(date, QTime(hour, minute), Qt::LocalTime));
}

// The hooks keep a plain pointer to the container, so the container must outlive them. Providers
// are read when a hook runs, not when it is made.
QuickReminderHooks quickReminderHooks(ProviderContainer &container)
{
    ProviderContainer *c = &container;
    QuickReminderHooks hooks;
    hooks.beforeCreate = [c] {
        const std::shared_ptr<reminders::ReminderLocalScheduler> scheduler =
            c->read(reminders::reminderLocalSchedulerProvider);
        // The request for permission runs detached: the hook returns at once, and creating the
        // reminder does not wait for the user's answer.
        spawnDetached(scheduler.get(), scheduler->requestPermissionIfNeeded(), "ask leave to show reminders");
    };
    // submit calls this only once the reminder exists, so a failed request neither invalidates the
    // lists nor starts a sync.
    hooks.afterCreate = [c] {
        const std::shared_ptr<reminders::ReminderSyncController> sync = c->read(reminders::reminderSyncProvider);
        sync->invalidateAll();
        sync->startSyncLocalSchedule();
    };
    return hooks;
}

// The title starts from the member m_preview because the parameter has already been moved from.
// Members are initialised in the order of their declaration, so m_preview has to be declared
// before m_title.
QuickReminderController::QuickReminderController(std::shared_ptr<reminders::ReminderRepository> reminders,
                                                 QuickReminderHooks hooks, QString conversationId,
                                                 QString conversationTitle, QString preview, QString messageId,
                                                 QString senderName, QObject *parent)
    : QObject(parent), m_reminders(std::move(reminders)), m_hooks(std::move(hooks)),
      m_conversationId(std::move(conversationId)), m_conversationTitle(std::move(conversationTitle)),
      m_preview(std::move(preview)), m_messageId(std::move(messageId)), m_senderName(std::move(senderName)),
      m_title(m_preview), m_presets([](const ReminderPresetRow &r) { return QString::number(r.index); },
                                    {{"index", [](const ReminderPresetRow &r) { return QVariant(r.index); }},
                                     {"label", [](const ReminderPresetRow &r) { return QVariant(r.label); }},
                                     {"timeText", [](const ReminderPresetRow &r) { return QVariant(r.timeText); }}})
{
    refreshPresets();
}

void QuickReminderController::setTitle(const QString &title)
{
    // The limit counts UTF-16 units. Text typed beyond it shortens to the same title, and then no
    // signal is sent.
    const QString limited = title.left(kTitleLimit);
    if (limited == m_title)
        return;
    m_title = limited;
    emit titleChanged();
}

// Stores the presets and their rows in the same order, since a row's index is the position
// choosePreset looks up. The moments are fixed here, so a preset keeps its time until the next
// refresh.
void QuickReminderController::refreshPresets()
{
    m_presetList = reminders::ReminderQuickPreset::build();
    std::vector<ReminderPresetRow> rows;
    for (int i = 0; i < m_presetList.size(); ++i)
        rows.push_back({i, m_presetList.at(i).label, m_presetList.at(i).timeText});
    m_presets.apply(std::move(rows));
}

bool QuickReminderController::choosePreset(int index)
{
    // The index comes from outside and may be stale after a refresh, so it is checked against the
    // current list.
    if (index < 0 || index >= m_presetList.size())
        return false;
    return submitAt(m_presetList.at(index).at);
}

// Must come before chooseCustom, which checks the chosen day against the range stored here. While
// a reminder is being submitted the range stays untouched.
bool QuickReminderController::beginCustomPick()
{
    if (m_submitting.busy())
        return false;
    m_custom = customReminderPick(clockNow());
    emit customPickChanged();
    return true;
}

// False means either that the day or time was refused or that submitAt did not accept the moment.
bool QuickReminderController::chooseCustom(const CalendarDay &day, int hour, int minute)
{
    const std::optional<Instant> at = customReminderMoment(m_custom, day, hour, minute);
    return at && submitAt(*at);
}

// Presets and custom times meet here and share m_submitting, the state beginCustomPick consults.
bool QuickReminderController::submitAt(Instant at)
{
    return runAction(m_submitting, this, &QuickReminderController::submit, &QuickReminderController::onCreated, at);
}

QCoro::Task<reminders::ReminderItem> QuickReminderController::submit(Instant at)
{
    const QString trimmed = m_title.trimmed();
    // A blank title falls back to the message preview, and other titles go out trimmed: "  call  "
    // is sent as "call".
    const QString title = trimmed.isEmpty() ? m_preview : trimmed;
    // Either hook may be empty, so each is tested before its call; an empty std::function would
    // throw.
    if (m_hooks.beforeCreate)
        m_hooks.beforeCreate();
    const auto repository = m_reminders;
    reminders::ReminderCreate request;
    request.title = title;
    request.remindAt = at;
    request.sourceConversationId = m_conversationId;
    request.sourceMessageId = m_messageId;
    // Copied into the coroutine along with the repository, so that nothing after the wait reads a
    // member and the hook still runs if the sheet has closed.
    const std::function<void()> afterCreate = m_hooks.afterCreate;
    auto creating = repository->create(std::move(request));
    // If creating fails, the exception leaves here and the hook below is skipped.
    reminders::ReminderItem created = co_await creating;
    if (afterCreate)
        afterCreate();
    co_return created;
}

// Stores the reminder and its text before the signals go out, so listeners find both ready. A
// reminder that comes back without a time sets no done text and sends no doneChanged, but
// reminderCreated still follows.
void QuickReminderController::onCreated(reminders::ReminderItem reminder)
{
    m_created = reminder;
    if (reminder.remindAt) {
        // The room's note of it ("已设提醒 · …") is informational: it is kept, not shown.
        m_doneText = QStringLiteral("已设提醒 · ") + reminders::formatReminderTime(*reminder.remindAt, clockNow());
        emit doneChanged();
    }
    Haptics::play(Haptics::Kind::lightImpact);
    emit reminderCreated(reminder.id);
}

} // namespace orvane::chat
