#pragma once

#include "core/time/clock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeAccounts;
class FakeRealtime;
struct FakeRealtimeConnection;
struct FakeAccount;

// The spaces, tasks, blueprints, schedules and personal tokens of the fake
// service, in memory. Route handlers (routes/*.cpp) change it; every change of
// a task or a space is published over the realtime websocket to the members
// of the space (task_event with the task's next sequence, orvane_changed).
struct FakeMember {
    QString userId;
    QString role; // OWNER, ADMIN, MEMBER, BOT
    QString accountType = QStringLiteral("HUMAN");
    QString displayName;
    Clock::TimePoint joinedAt;
};

struct FakeInvite {
    QString id;
    QString code;
    Clock::TimePoint createdAt;
    Clock::TimePoint expiresAt;
    QString createdByName;
    int useCount = 0;
};

struct FakeJoinRequest {
    QString id;
    QString orvaneId;
    QString userId;
    QString displayName;
    QString status = QStringLiteral("PENDING");
    Clock::TimePoint requestedAt;
    std::optional<Clock::TimePoint> resolvedAt;
    std::optional<QString> note;
};

struct FakeSpace {
    QString id;
    QString name;
    QString creatorUserId;
    bool membersCanPublish = true;
    bool hallTaskFeed = true;
    bool joinApprovalRequired = true;
    int hallRetentionDays = 90;
    std::optional<QString> defaultBotUserId;
    Clock::TimePoint createdAt;
    Clock::TimePoint updatedAt;
    std::optional<QString> avatar;
    QList<FakeMember> members;
    QList<FakeInvite> invites;
    QList<FakeJoinRequest> joinRequests;
    std::optional<boost::json::object> asrConfig; // with the key itself under "apiKey"

    FakeMember *member(const QString &userId);
};

struct FakeConfirmation {
    QString id;
    QString userId;
    QString displayName;
    QString accountType = QStringLiteral("HUMAN");
    Clock::TimePoint confirmedAt;
    qint64 eventSequence = 0;
    QStringList attachmentIds;
};

struct FakeRevision {
    qint64 version = 1;
    std::optional<QString> title;
    QString text;
    QStringList attachments;
    QString authorId;
    Clock::TimePoint changedAt;
};

struct FakeItem {
    QString id;
    QString kind; // PRECONDITION, ACTION, FINAL_CONFIRMATION
    qint64 sortOrder = 0;
    qint64 version = 1;
    std::optional<QString> title;
    QString text;
    QStringList attachments;
    bool edited = false;
    QList<FakeConfirmation> confirmations;
    QStringList dependsOn;
    QList<FakeRevision> revisions;

    bool done() const { return !confirmations.isEmpty(); }
};

struct FakeEvent {
    QString eventId;
    qint64 sequence = 0;
    qint64 taskVersion = 0;
    QString type;
    std::optional<QString> actorId;
    std::optional<QString> itemId;
    Clock::TimePoint occurredAt;
    boost::json::object payload;
    boost::json::object summary;
};

struct FakeTask {
    QString id;
    std::optional<QString> orvaneId; // none for a direct task
    QString title;
    QString description;
    QString createdBy;
    bool allowOtherMembersEdit = false;
    QString lifecycleStatus = QStringLiteral("PUBLISHED");
    qint64 taskVersion = 1;
    qint64 lastEventSequence = 0;
    std::optional<Clock::TimePoint> completedAt;
    Clock::TimePoint createdAt;
    Clock::TimePoint updatedAt;
    QStringList assigneeIds;
    QList<FakeItem> items;
    QString priority = QStringLiteral("NORMAL");
    QString visibility = QStringLiteral("PUBLIC");
    std::optional<Clock::TimePoint> cancelledAt;
    std::optional<QString> cancelReason;
    std::optional<Clock::TimePoint> deletedAt;
    std::optional<QString> sourceBlueprintId;
    qint64 sourceBlueprintVersion = 0;
    std::optional<QString> sourceScheduleId;
    QList<FakeEvent> events;

    FakeItem *item(const QString &itemId);
    bool isDirect() const { return !orvaneId; }
    QString executionStatus() const;
    bool preconditionsComplete() const;
    bool actionsComplete() const;
};

struct FakeBlueprintItem {
    QString key;
    QString kind;
    std::optional<QString> title;
    QString text;
    QStringList attachments;
    QStringList dependsOn;
};

struct FakeBlueprint {
    QString id;
    QString orvaneId;
    QString title;
    QString description;
    qint64 version = 1;
    QString authorId;
    QList<FakeBlueprintItem> items;
    Clock::TimePoint createdAt;
    Clock::TimePoint updatedAt;
};

struct FakeScheduleRun {
    Clock::TimePoint occurrenceAt;
    QString status;
    std::optional<QString> errorCode;
    std::optional<QString> taskId;
};

struct FakeSchedule {
    QString id;
    QString orvaneId;
    QString name;
    std::optional<QString> blueprintId;
    std::optional<boost::json::object> templateJson;
    std::optional<QString> taskTitle;
    QStringList assigneeIds;
    QString priority = QStringLiteral("NORMAL");
    bool allowOtherMembersEdit = false;
    boost::json::object rule;
    bool enabled = true;
    std::optional<QString> pausedReason;
    qint64 version = 1;
    QString createdBy;
    Clock::TimePoint createdAt;
    QList<FakeScheduleRun> runs;
};

struct FakeToken {
    QString id;
    QString userId;
    QString name;
    QString token;
    QStringList scopes;
    std::optional<QStringList> allowedOrvaneIds;
    bool allowPersonalScope = false;
    Clock::TimePoint createdAt;
    Clock::TimePoint expiresAt;
    std::optional<Clock::TimePoint> revokedAt;
};

class FakeStore {
public:
    FakeStore(FakeAccounts *accounts, FakeRealtime *realtime) : m_accounts(accounts), m_realtime(realtime) {}

    // "<prefix>_<n>", or "<prefix>_<tag>_<n>" once a start tag is set.
    QString newId(const char *prefix);
    // The development service gives each start's tasks, items, confirmations,
    // blueprints, schedules and the rest ids of their own ("task_<tag>_1"),
    // and its task events ids from `firstEventId` on (decimal, so that a
    // client's resume cursor from an earlier start stays below them): its
    // data starts anew, while a client keeps the earlier start's snapshots by
    // id. Spaces keep their plain ids (the demo space stays the same space).
    void setStartTag(const QString &tag, quint64 firstEventId);

    // Spaces.
    FakeSpace &createSpace(const QString &name, const FakeAccount &owner, bool joinApprovalRequired = true);
    FakeSpace *space(const QString &id);
    QList<FakeSpace *> spacesOf(const QString &userId);
    QList<FakeSpace *> allSpaces();
    void addMember(FakeSpace &space, const QString &userId, const QString &role, const QString &displayName,
                   const QString &accountType = QStringLiteral("HUMAN"));
    void removeSpace(const QString &id);
    boost::json::object summaryJson(const FakeSpace &space, const QString &viewerId) const;
    boost::json::object detailJson(const FakeSpace &space, const QString &viewerId) const;
    boost::json::object inviteJson(const FakeInvite &invite) const;
    boost::json::object joinRequestJson(const FakeJoinRequest &request) const;
    boost::json::object myJoinRequestJson(const FakeJoinRequest &request) const;
    boost::json::object asrJson(const FakeSpace &space) const;
    // orvane_changed to the members of the space.
    void publishSpaceChange(const FakeSpace &space, const QString &scope);

    // Tasks.
    QList<FakeTask> &tasks() { return m_tasks; }
    FakeTask *task(const QString &id);
    // Visible to the user: a member of its space (private tasks: creator and
    // assignees only), or the creator or an assignee of a direct task.
    bool canSee(const FakeTask &task, const QString &userId);
    QString roleIn(const FakeTask &task, const QString &userId);
    boost::json::object taskJson(const FakeTask &task, const QString &viewerId);
    boost::json::object taskRowJson(const FakeTask &task, const QString &viewerId);
    boost::json::object eventJson(const FakeTask &task, const FakeEvent &event);
    // Appends an event (next sequence), bumps the version and publishes it.
    FakeEvent &recordEvent(FakeTask &task, const QString &type, const std::optional<QString> &actorId,
                           const std::optional<QString> &itemId, boost::json::object payload = {},
                           boost::json::object summary = {});
    // Sends the connection every task event after `since` (a decimal event
    // id) that its user may see, in event order: the replay of a resume.
    void replayTo(int connectionId, const QString &since);
    // Stores a new task (ids given to it and its items, first revisions made)
    // and records TASK_PUBLISHED.
    FakeTask &addTask(FakeTask task, const QString &actorId);
    // Adds the user's confirmation and records ITEM_CONFIRMED (and
    // TASK_COMPLETED after the final confirmation). Checks nothing.
    FakeConfirmation confirmItem(FakeTask &task, const QString &itemId, const QString &userId,
                                 const QStringList &attachmentIds = {});
    // Recomputes completion after a confirmation or revocation.
    void settleCompletion(FakeTask &task, const QString &actorId);
    QString displayNameOf(const QString &userId);
    bool canConfirmItem(FakeTask &task, FakeItem &item, const QString &userId, QString *refusal);

    // Blueprints, favourites, schedules, tokens.
    QList<FakeBlueprint> &blueprints() { return m_blueprints; }
    FakeBlueprint *blueprint(const QString &id);
    QHash<QString, QStringList> &favorites() { return m_favorites; }
    boost::json::object blueprintSummaryJson(const FakeBlueprint &blueprint, const QString &viewerId);
    boost::json::object blueprintJson(const FakeBlueprint &blueprint, const QString &viewerId);
    QList<FakeSchedule> &schedules() { return m_schedules; }
    FakeSchedule *schedule(const QString &orvaneId, const QString &id);
    boost::json::object scheduleJson(const FakeSchedule &schedule, const QString &viewerId);
    QList<FakeToken> &tokens() { return m_tokens; }
    boost::json::object tokenJson(const FakeToken &token) const;

    // Occurrences of a rule object in Asia/Shanghai after `from`, at most `count`.
    static QList<Clock::TimePoint> occurrences(const boost::json::object &rule, Clock::TimePoint from, int count);
    static QString ruleText(const boost::json::object &rule);

    // The demo data of the development service: a space owned by `owner` with
    // members and a bot, tasks in every execution state along the gate path,
    // a blueprint and a schedule from it.
    void seedDemo(const FakeAccount &owner);

    FakeAccounts &accounts() { return *m_accounts; }

    // The metadata of these attachment ids, for task answers (set by the attachments resource).
    std::function<boost::json::array(const QStringList &ids)> attachmentsJson;
    // Told of every task published (set by the chat resource: the hall's feed).
    std::function<void(const FakeTask &task, const QString &actorId)> taskPublished;
    // New tasks get ids in the real service's form, lower-case UUIDs (the
    // development service), instead of "task_<n>".
    bool uuidTaskIds = false;

private:
    void publishTask(const FakeTask &task, const FakeEvent &event);
    boost::json::object taskFrame(const FakeTask &task, const FakeEvent &event);
    bool receivesTask(const FakeRealtimeConnection &connection, const FakeTask &task);
    QStringList audienceOf(const FakeTask &task);

    FakeAccounts *m_accounts;
    FakeRealtime *m_realtime;
    quint64 m_nextId = 1;
    quint64 m_nextEventId = 1;
    QString m_startTag;
    QList<FakeSpace> m_spaces;
    QList<FakeTask> m_tasks;
    QList<FakeBlueprint> m_blueprints;
    QHash<QString, QStringList> m_favorites;
    QList<FakeSchedule> m_schedules;
    QList<FakeToken> m_tokens;
};

QString utf8Text(const boost::json::value &value);

} // namespace orvane::test
