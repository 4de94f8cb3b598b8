#pragma once

// The sheets the room opens over itself: the task picker (a space's tasks to
// post as a task card), the hall mutes list, and the rows of the conversation
// settings.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "features/chat/api/conversation_models.h"
#include "features/chat/data/chat_repository.h"
#include "features/tasks/api/task_revision_models.h"
#include "shared/widgets/lists/cached_picker.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {
class TaskRepository;
}

namespace orvane::chat {

// ---- task picker ----

inline constexpr int kTaskPickerLimit = 100;

class TaskPickerRow {
    Q_GADGET
    QML_VALUE_TYPE(taskPickerRow)
    Q_PROPERTY(QString taskId MEMBER taskId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString line MEMBER line FINAL)
    Q_PROPERTY(Tint tint MEMBER tint FINAL)
    Q_PROPERTY(bool urgent MEMBER urgent FINAL)
    Q_PROPERTY(int position MEMBER position FINAL)
public:
    enum class Tint { Accent, Success, Danger };
    Q_ENUM(Tint)
    QString taskId, title, line;
    Tint tint = Tint::Accent;
    bool urgent = false;
    int position = 0;
    bool operator==(const TaskPickerRow &) const = default;
};

// The row of a task: the tint and label by status and priority, and
// "label · confirmed/total 项已确认" (the final confirmation is one item).
TaskPickerRow taskPickerRow(const TaskListItem &task, int position);
// Titles containing the query as typed (letter case counts); all for a blank query.
QList<TaskListItem> filterTasks(const QList<TaskListItem> &tasks, const QString &query);
QList<TaskListItem> withoutCancelled(const QList<TaskListItem> &tasks);
// "未找到“query”" for a query, else "暂无任务".
QString taskPickerEmptyTitle(const QString &query);

class TaskPickerController : public orvane::CachedPicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the room's actions")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY queryChanged FINAL)
public:
    enum class Phase { Loading, Error, Empty, List };
    Q_ENUM(Phase)

    TaskPickerController(std::shared_ptr<TaskRepository> tasks, QString orvaneId, QObject *parent = nullptr);

    ListModelBase *rows() { return &m_rows; }
    Phase phase() const;
    QString emptyTitle() const { return taskPickerEmptyTitle(query().trimmed()); }
    const std::optional<QList<TaskListItem>> &tasks() const { return m_tasks; }

protected:
    bool takeCached() override;
    QCoro::Task<> fetch() override;
    bool listed() const override { return m_tasks.has_value(); }
    void applyRows() override;

private:
    std::shared_ptr<TaskRepository> m_repo;
    QString m_orvaneId;
    std::optional<QList<TaskListItem>> m_tasks;
    KeyedListModel<TaskPickerRow> m_rows;
};

// ---- hall mutes ----

class HallMuteRow {
    Q_GADGET
    QML_VALUE_TYPE(hallMuteRow)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString until MEMBER until FINAL)
    Q_PROPERTY(QString confirmText MEMBER confirmText FINAL)
public:
    QString userId, name, avatarPreset, until, confirmText;
    bool operator==(const HallMuteRow &) const = default;
};

HallMuteRow hallMuteRow(const HallMute &mute);

class HallMutesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the room's actions")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(orvane::ActionState *unmuting READ unmuting CONSTANT FINAL)
public:
    enum class Phase { Loading, Error, Empty, List };
    Q_ENUM(Phase)

    HallMutesController(std::shared_ptr<ChatRepository> repo, QString orvaneId, QObject *parent = nullptr);

    ListModelBase *rows() { return &m_rows; }
    Phase phase() const;
    ActionState *unmuting() { return &m_unmuting; }
    const std::optional<QList<HallMute>> &mutes() const { return m_mutes; }

    void start();
    QCoro::Task<> refresh();
    QCoro::Task<> unmute(QString userId);
    Q_INVOKABLE void retry();
    Q_INVOKABLE bool unmuteNow(const QString &userId);

signals:
    void phaseChanged();

private:
    std::shared_ptr<ChatRepository> m_repo;
    QString m_orvaneId;
    std::optional<QList<HallMute>> m_mutes;
    bool m_failed = false;
    bool m_refreshing = false;
    KeyedListModel<HallMuteRow> m_rows;
    ActionState m_unmuting{ActionState::Mode::Counted};
};

// ---- conversation settings ----

class SettingsRow {
    Q_GADGET
    QML_VALUE_TYPE(settingsRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(int section MEMBER section FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(bool hasSwitch MEMBER hasSwitch FINAL)
    Q_PROPERTY(bool on MEMBER on FINAL)
    Q_PROPERTY(bool destructive MEMBER destructive FINAL)
public:
    QString key, title, subtitle;
    int section = 1;
    bool hasSwitch = false, on = false, destructive = false;
    bool operator==(const SettingsRow &) const = default;
};

// The rows by section: pin, mute, the peer's profile (direct chats), clear
// history, and the hall's mute list for owners and admins. Keys are the
// rows' view keys ("chat-pin-toggle", …, "profile" for the profile row).
QList<SettingsRow> conversationSettingsRows(const Conversation &conversation, bool pinned);
inline constexpr auto kClearHistorySubtitle = "清空你在所有设备上的聊天记录";
QString settingsSheetTitle(const Conversation &conversation);
QString clearHistoryConfirmMessage(const Conversation &conversation);

} // namespace orvane::chat
