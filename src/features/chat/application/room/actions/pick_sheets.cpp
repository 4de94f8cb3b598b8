#include "features/chat/application/room/actions/pick_sheets.h"

#include "core/actions/action_state.h"
#include "core/json/api_parsing.h"
#include "core/providers/provider.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/orvanes/api/orvane_repository.h"

#include <QTimeZone>

namespace orvane::chat {

QString noMatchText(const QString &query)
{
    return QStringLiteral("没有找到“") + query + QStringLiteral("”");
}

// ---- forward target ----

QList<Conversation> forwardCandidates(const QList<Conversation> &conversations)
{
    QList<Conversation> out;
    for (const Conversation &c : conversations) {
        if (c.canSend)
            out.append(c);
    }
    return out;
}

ForwardTargetRow forwardTargetRow(const Conversation &conversation, const QString &currentId)
{
    ForwardTargetRow row;
    row.conversationId = conversation.id;
    row.title = conversation.title();
    row.hall = conversation.isHall();
    row.current = conversation.id == currentId;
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

QList<Conversation> filterForwardTargets(const QList<Conversation> &candidates, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return candidates;
    QList<Conversation> out;
    for (const Conversation &c : candidates) {
        const bool byLabel = c.title().toLower().contains(q);
        const bool byPeer = !c.isHall() && c.peer && c.peer->displayName.toLower().contains(q);
        if (byLabel || byPeer)
            out.append(c);
    }
    return out;
}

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

ForwardPickerController::Phase ForwardPickerController::phase() const
{
    if (!m_candidates)
        return error().isEmpty() ? Phase::Loading : Phase::Error;
    if (m_candidates->isEmpty())
        return Phase::Empty;
    return m_rows.rowCount() == 0 ? Phase::NoMatch : Phase::List;
}

QStringList ForwardPickerController::visibleIds() const
{
    QStringList out;
    for (const ForwardTargetRow &r : m_rows.rows())
        out << r.conversationId;
    return out;
}

void ForwardPickerController::applyRows()
{
    std::vector<ForwardTargetRow> rows;
    if (m_candidates) {
        for (const Conversation &c : filterForwardTargets(*m_candidates, query()))
            rows.push_back(forwardTargetRow(c, m_currentId));
    }
    m_rows.apply(rows);
}

bool ForwardPickerController::takeCached()
{
    const auto repo = m_repo;
    const std::optional<QList<Conversation>> cached = peekSafely([repo] { return repo->peekConversations(); });
    if (cached)
        m_candidates = forwardCandidates(*cached);
    return cached.has_value();
}

QCoro::Task<> ForwardPickerController::fetch()
{
    QPointer<ForwardPickerController> self(this);
    const auto repo = m_repo;
    const QList<Conversation> list = co_await repo->conversations();
    if (self)
        self->m_candidates = forwardCandidates(list);
}

// ---- mentions ----

QList<OrvaneMember> mentionCandidates(const QList<OrvaneMember> &members, const QString &me)
{
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : members) {
        if (m.userId != me)
            out.append(m);
    }
    return out;
}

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
    if (self)
        self->m_members = mentionCandidates(detail.members, self->m_me);
}

// ---- quick reminder ----

namespace {

QString clockText(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

} // namespace

QList<ReminderPresetRow> reminderPresets(const QDateTime &nowLocal)
{
    const QDate tomorrow = nowLocal.date().addDays(1);
    QList<ReminderPresetRow> out;
    const QDateTime in15 = nowLocal.addSecs(15 * 60);
    out.append({0, QStringLiteral("15 分钟后"), clockText(in15), in15});
    const QDateTime in60 = nowLocal.addSecs(60 * 60);
    out.append({1, QStringLiteral("1 小时后"), clockText(in60), in60});
    const QDateTime tonight(nowLocal.date(), QTime(20, 0), nowLocal.timeZone());
    if (tonight > nowLocal.addSecs(20 * 60))
        out.append({2, QStringLiteral("今晚"), QStringLiteral("20:00"), tonight});
    else
        out.append({2, QStringLiteral("明天中午"), QStringLiteral("12:00"),
                    QDateTime(tomorrow, QTime(12, 0), nowLocal.timeZone())});
    out.append(
        {3, QStringLiteral("明早"), QStringLiteral("09:00"), QDateTime(tomorrow, QTime(9, 0), nowLocal.timeZone())});
    return out;
}

CustomReminderPick customReminderPick(const QDateTime &nowLocal)
{
    CustomReminderPick pick;
    const QDateTime start = nowLocal.addSecs(60 * 60);
    pick.first = nowLocal.date();
    pick.last = QDate(nowLocal.date().year() + 5, 1, 1);
    pick.startDate = start.date();
    pick.startHour = start.time().hour();
    pick.startMinute = start.time().minute();
    return pick;
}

QString customPickDayLabel(const QDate &day, const QDate &today)
{
    const qint64 offset = today.daysTo(day);
    if (offset == 0)
        return QStringLiteral("今天");
    if (offset == 1)
        return QStringLiteral("明天");
    static const QString weekdays[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                       QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                       QStringLiteral("日")};
    const QString md = QStringLiteral("%1月%2日 周").arg(day.month()).arg(day.day()) + weekdays[day.dayOfWeek() - 1];
    if (day.year() == today.year())
        return md;
    return QStringLiteral("%1年").arg(day.year()) + md;
}

QuickReminderHooks quickReminderHooks(ProviderContainer &container)
{
    ProviderContainer *c = &container;
    QuickReminderHooks hooks;
    hooks.beforeCreate = [c] {
        const std::shared_ptr<reminders::ReminderLocalScheduler> scheduler =
            c->read(reminders::reminderLocalSchedulerProvider);
        spawnDetached(scheduler.get(), scheduler->requestPermissionIfNeeded(), "ask leave to show reminders");
    };
    hooks.afterCreate = [c] {
        const std::shared_ptr<reminders::ReminderSyncController> sync = c->read(reminders::reminderSyncProvider);
        sync->invalidateAll();
        sync->startSyncLocalSchedule();
    };
    return hooks;
}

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
    const QString limited = title.left(kTitleLimit);
    if (limited == m_title)
        return;
    m_title = limited;
    emit titleChanged();
}

void QuickReminderController::refreshPresets()
{
    m_presetList = reminderPresets(QDateTime::currentDateTime());
    m_presets.apply(std::vector<ReminderPresetRow>(m_presetList.cbegin(), m_presetList.cend()));
}

bool QuickReminderController::choosePreset(int index)
{
    if (index < 0 || index >= m_presetList.size())
        return false;
    return runAction(m_submitting, this, &QuickReminderController::submit, &QuickReminderController::onCreated,
                     m_presetList.at(index).at);
}

bool QuickReminderController::chooseTime(const QDateTime &local)
{
    if (!local.isValid())
        return false;
    QDateTime at = local;
    at.setTime(QTime(local.time().hour(), local.time().minute()));
    return runAction(m_submitting, this, &QuickReminderController::submit, &QuickReminderController::onCreated, at);
}

bool QuickReminderController::beginCustomPick()
{
    if (m_submitting.busy())
        return false;
    m_custom = customReminderPick(QDateTime::currentDateTime());
    emit customPickChanged();
    return true;
}

QString QuickReminderController::customDayLabel(int day) const
{
    if (day < 0 || day >= m_custom.dayCount())
        return QString();
    return customPickDayLabel(m_custom.first.addDays(day), QDate::currentDate());
}

bool QuickReminderController::chooseCustom(int day, int hour, int minute)
{
    if (!m_custom.first.isValid() || day < 0 || day >= m_custom.dayCount() || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        return false;
    return chooseTime(QDateTime(m_custom.first.addDays(day), QTime(hour, minute)));
}

QCoro::Task<reminders::ReminderItem> QuickReminderController::submit(QDateTime at)
{
    const QString trimmed = m_title.trimmed();
    const QString title = trimmed.isEmpty() ? m_preview : trimmed;
    const std::optional<Instant> when = instantFromQDateTime(at);
    if (!when)
        throw ApiException(QStringLiteral("VALIDATION_FAILED"), QStringLiteral("提醒时间无效"));
    if (m_hooks.beforeCreate)
        m_hooks.beforeCreate();
    const auto repository = m_reminders;
    reminders::ReminderCreate request;
    request.title = title;
    request.remindAt = when;
    request.sourceConversationId = m_conversationId;
    request.sourceMessageId = m_messageId;
    const std::function<void()> afterCreate = m_hooks.afterCreate;
    auto creating = repository->create(std::move(request));
    reminders::ReminderItem created = co_await creating;
    if (afterCreate)
        afterCreate();
    co_return created;
}

void QuickReminderController::onCreated(reminders::ReminderItem reminder)
{
    m_created = reminder;
    if (reminder.remindAt) {
        // Against the wall clock the quick times were computed from.
        const std::optional<Instant> now = instantFromQDateTime(QDateTime::currentDateTime());
        m_doneText = QStringLiteral("已设提醒 · ") + (now ? reminders::formatReminderTime(*reminder.remindAt, *now)
                                                          : reminders::formatReminderTime(*reminder.remindAt));
        emit doneChanged();
    }
    emit reminderCreated(reminder.id);
}

} // namespace orvane::chat
