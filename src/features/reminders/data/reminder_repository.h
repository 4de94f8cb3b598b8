#pragma once

// The reminders resource of the service (/reminders, /reminders/summary,
// /reminder-lists) over the one API client. Calls that let the service reason
// about calendar days carry the service's zone "Asia/Shanghai"; moments are
// sent in UTC. Ids are percent-encoded into their path segment; an id that
// would name another resource however encoded (empty, "." or "..") fails with
// ApiException INVALID_ID before anything is sent. A failure of the request,
// and a response of the wrong shape, reach the caller as an ApiException
// (INVALID_RESPONSE for the latter); the repository keeps no state.

#include "core/providers/provider.h"
#include "core/time/iso8601.h"
#include "features/reminders/domain/reminder_models.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class ApiClient;
}

namespace orvane::reminders {

inline constexpr auto kReminderServiceZone = "Asia/Shanghai";

// Optional parts of a listing.
struct ReminderListOptions {
    int limit = 100;
    std::optional<QString> listId; // sent when not empty
    std::optional<QString> q;      // sent trimmed, when not blank
};

struct ReminderCreate {
    QString title; // sent unchanged (callers trim)
    std::optional<Instant> remindAt;
    std::optional<QString> listId;
    std::optional<QString> notes; // sent trimmed, when not blank
    ReminderPriority priority = ReminderPriority::none;
    bool flagged = false;
    ReminderRepeatRule repeatRule = ReminderRepeatRule::none;
    std::optional<QString> sourceConversationId;
    std::optional<QString> sourceMessageId;
};

// Members not given are left out; flagged is always sent.
struct ReminderUpdate {
    bool flagged = false;
    std::optional<QString> listId;
    std::optional<QString> title;
    std::optional<QString> notes; // untrimmed
    bool clearNotes = false;      // sends notes null
    std::optional<ReminderPriority> priority;
    std::optional<Instant> remindAt;
    bool clearRemindAt = false; // sends remindAt null
    std::optional<ReminderRepeatRule> repeatRule;
};

// name, color and icon are always sent.
struct ReminderListDraft {
    QString name;
    QString color;
    QString icon;
};

class ReminderRepository {
public:
    explicit ReminderRepository(std::shared_ptr<ApiClient> api);

    QCoro::Task<ReminderSummary> summary() const;
    QCoro::Task<QList<ReminderItem>> list(std::optional<ReminderViewFilter> view,
                                          ReminderListOptions options = {}) const;
    QCoro::Task<ReminderItem> create(ReminderCreate request) const;
    QCoro::Task<ReminderItem> update(QString id, ReminderUpdate request) const;
    QCoro::Task<> remove(QString id) const;
    QCoro::Task<ReminderItem> snooze(QString id, int minutes) const;
    QCoro::Task<ReminderItem> complete(QString id) const;
    QCoro::Task<ReminderItem> reopen(QString id) const;
    QCoro::Task<ReminderList> createList(ReminderListDraft draft) const;
    QCoro::Task<ReminderList> updateList(QString id, ReminderListDraft draft) const;
    QCoro::Task<> deleteList(QString id) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

// Built from the one API client.
extern const Provider<ReminderRepository> reminderRepositoryProvider;

} // namespace orvane::reminders
