#pragma once

// The pickers the room opens over itself: the conversation a forward goes
// to, the hall members to mention, and the quick reminder made from a
// message. Each shows what the cache holds at once and then the service's
// answer; a failed load with nothing shown offers a retry.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/time/iso8601.h"
#include "features/chat/api/conversation_models.h"
#include "features/chat/data/chat_repository.h"
#include "features/reminders/api/reminders_face.h"
#include "shared/widgets/lists/cached_picker.h"
#include "shared/widgets/pickers/calendar_day.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class OrvaneRepository;
class ProviderContainer;
struct OrvaneMember;
} // namespace orvane

namespace orvane::chat {

// "没有找到“query”".
QString noMatchText(const QString &query);

// ---- forward target ----

inline constexpr int kForwardSearchAbove = 7;

class ForwardTargetRow {
    Q_GADGET
    QML_VALUE_TYPE(forwardTargetRow)
    Q_PROPERTY(QString conversationId MEMBER conversationId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString line MEMBER line FINAL)
    Q_PROPERTY(bool current MEMBER current FINAL)
    Q_PROPERTY(bool hall MEMBER hall FINAL)
    Q_PROPERTY(QString avatarSpec MEMBER avatarSpec FINAL)
public:
    QString conversationId, title, line, avatarSpec;
    bool current = false, hall = false;
    bool operator==(const ForwardTargetRow &) const = default;
};

// The conversations a forward may go to: those the user may write in, in the list's order.
QList<Conversation> forwardCandidates(const QList<Conversation> &conversations);
// The row's second line: "当前会话", "岚驿大厅", "私聊" or "已不是好友".
ForwardTargetRow forwardTargetRow(const Conversation &conversation, const QString &currentId);
// Visible for a blank query; else by the label, or a direct chat's peer name, ignoring case.
QList<Conversation> filterForwardTargets(const QList<Conversation> &candidates, const QString &query);

class ForwardPickerController : public orvane::CachedPicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the room's actions")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString noMatch READ noMatch NOTIFY queryChanged FINAL)
public:
    // Empty: no conversation to forward to; NoMatch: the query finds none.
    enum class Phase { Loading, Error, Empty, NoMatch, List };
    Q_ENUM(Phase)

    ForwardPickerController(std::shared_ptr<ChatRepository> repo, QString currentId, QObject *parent = nullptr);

    ListModelBase *rows() { return &m_rows; }
    Phase phase() const;
    bool searchShown() const { return m_candidates && m_candidates->size() > kForwardSearchAbove; }
    QString noMatch() const { return noMatchText(query().trimmed()); }
    QStringList visibleIds() const;
    // What a tap closes the sheet with: [userId, name, isBot].
    Q_INVOKABLE QVariantList choice(const QString &userId, const QString &name, bool isBot) const
    {
        return {userId, name, isBot};
    }

protected:
    bool takeCached() override;
    QCoro::Task<> fetch() override;
    bool listed() const override { return m_candidates.has_value(); }
    void applyRows() override;

private:
    std::shared_ptr<ChatRepository> m_repo;
    QString m_currentId;
    std::optional<QList<Conversation>> m_candidates;
    KeyedListModel<ForwardTargetRow> m_rows;
};

// ---- mentions ----

inline constexpr int kMentionSearchAbove = 6;
inline constexpr auto kMentionAllKey = "__all__";
inline constexpr auto kMentionAllName = "全体成员";

class MentionPickRow {
    Q_GADGET
    QML_VALUE_TYPE(mentionPickRow)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString roleLabel MEMBER roleLabel FINAL)
    Q_PROPERTY(bool isBot MEMBER isBot FINAL)
public:
    QString userId, name, avatarPreset, roleLabel;
    bool isBot = false;
    bool operator==(const MentionPickRow &) const = default;
};

// The members to offer: all but me, in the detail's order.
QList<OrvaneMember> mentionCandidates(const QList<OrvaneMember> &members, const QString &me);
// Display names containing the trimmed query, ignoring case; all for a blank one.
QList<OrvaneMember> filterMentionMembers(const QList<OrvaneMember> &members, const QString &query);
// Owners, admins and bots carry their role's label; members none.
MentionPickRow mentionPickRow(const OrvaneMember &member);

class MentionPickerController : public orvane::CachedPicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the room's actions")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool allShown READ allShown NOTIFY queryChanged FINAL)
    Q_PROPERTY(QString noMatch READ noMatch NOTIFY queryChanged FINAL)
public:
    enum class Phase { Loading, Error, NoMatch, List };
    Q_ENUM(Phase)

    // allowAll: the 全体成员 row may be offered (owners and admins of the hall).
    MentionPickerController(std::shared_ptr<OrvaneRepository> repo, QString orvaneId, QString me, bool allowAll,
                            QObject *parent = nullptr);

    ListModelBase *rows() { return &m_rows; }
    Phase phase() const;
    bool searchShown() const { return m_members && m_members->size() > kMentionSearchAbove; }
    bool allShown() const { return m_allowAll && query().trimmed().isEmpty(); }
    QString noMatch() const { return noMatchText(query().trimmed()); }
    QStringList visibleIds() const;
    // What a tap closes the sheet with: [userId, name, isBot].
    Q_INVOKABLE QVariantList choice(const QString &userId, const QString &name, bool isBot) const
    {
        return {userId, name, isBot};
    }

protected:
    bool takeCached() override;
    QCoro::Task<> fetch() override;
    bool listed() const override { return m_members.has_value(); }
    void applyRows() override;

private:
    std::shared_ptr<OrvaneRepository> m_repo;
    QString m_orvaneId;
    QString m_me;
    bool m_allowAll = false;
    std::optional<QList<OrvaneMember>> m_members;
    KeyedListModel<MentionPickRow> m_rows;
};

// ---- quick reminder ----

// One quick time of the reminder sheet, as its card shows it.
class ReminderPresetRow {
    Q_GADGET
    QML_VALUE_TYPE(reminderPresetRow)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString timeText MEMBER timeText FINAL)
public:
    int index = 0;
    QString label, timeText;
    bool operator==(const ReminderPresetRow &) const = default;
};

// The custom pick: the date picker offers today to 1 January of the year
// five years on, with the day an hour from now chosen; the time picker then
// starts at that hour and minute.
struct CustomReminderPick {
    CalendarDay first, last, startDay;
    int startHour = 0, startMinute = 0;
    bool operator==(const CustomReminderPick &) const = default;
};
CustomReminderPick customReminderPick(Instant now);
// The moment of a chosen day, hour and minute in the machine's zone, seconds
// zero; none for a day outside the pick or a time that is not one.
std::optional<Instant> customReminderMoment(const CustomReminderPick &pick, const CalendarDay &day, int hour,
                                            int minute);

// What the reminders feature does around a reminder made from a message:
// before creating, ask once for leave to show desktop notifications; after a
// success, reload the reminders' state and the desktop's schedule (also when
// the sheet has closed meanwhile: the reminder exists). Either may be empty.
struct QuickReminderHooks {
    std::function<void()> beforeCreate;
    std::function<void()> afterCreate;
};
// The hooks over the reminders' scheduler and sync controller of the
// container, read when they run; the container outlives every sheet.
QuickReminderHooks quickReminderHooks(ProviderContainer &container);

class QuickReminderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the room's actions")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString header READ header CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *presets READ presets CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *submitting READ submitting CONSTANT FINAL)
    // The confirmation after a success ("已设提醒 · …"); empty before.
    Q_PROPERTY(QString doneText READ doneText NOTIFY doneChanged FINAL)
    // The custom date and time pick, set by beginCustomPick.
    Q_PROPERTY(orvane::CalendarDay customFirst READ customFirst NOTIFY customPickChanged FINAL)
    Q_PROPERTY(orvane::CalendarDay customLast READ customLast NOTIFY customPickChanged FINAL)
    Q_PROPERTY(orvane::CalendarDay customStartDay READ customStartDay NOTIFY customPickChanged FINAL)
    Q_PROPERTY(int customStartHour READ customStartHour NOTIFY customPickChanged FINAL)
    Q_PROPERTY(int customStartMinute READ customStartMinute NOTIFY customPickChanged FINAL)
public:
    static constexpr int kTitleLimit = 200;

    QuickReminderController(std::shared_ptr<reminders::ReminderRepository> reminders, QuickReminderHooks hooks,
                            QString conversationId, QString conversationTitle, QString preview, QString messageId,
                            QString senderName, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The sender's name, " · " and the conversation's title.
    QString header() const { return m_senderName + QStringLiteral(" · ") + m_conversationTitle; }
    ListModelBase *presets() { return &m_presets; }
    ActionState *submitting() { return &m_submitting; }
    QString doneText() const { return m_doneText; }
    std::optional<reminders::ReminderItem> created() const { return m_created; }

    // Recomputes the quick times from the clock.
    Q_INVOKABLE void refreshPresets();
    // Creates the reminder at the quick time of that card; false while submitting.
    Q_INVOKABLE bool choosePreset(int index);

    // Starts a custom pick from the clock; false while submitting.
    Q_INVOKABLE bool beginCustomPick();
    CalendarDay customFirst() const { return m_custom.first; }
    CalendarDay customLast() const { return m_custom.last; }
    CalendarDay customStartDay() const { return m_custom.startDay; }
    int customStartHour() const { return m_custom.startHour; }
    int customStartMinute() const { return m_custom.startMinute; }
    // Creates the reminder at the day, hour and minute the pickers gave; the
    // moment may lie earlier today. False outside the pick or while submitting.
    Q_INVOKABLE bool chooseCustom(const orvane::CalendarDay &day, int hour, int minute);

signals:
    void titleChanged();
    void doneChanged();
    void customPickChanged();
    // The reminder was created: the sheet closes.
    void reminderCreated(const QString &reminderId);

private:
    bool submitAt(Instant at);
    QCoro::Task<reminders::ReminderItem> submit(Instant at);
    void onCreated(reminders::ReminderItem reminder);

    std::shared_ptr<reminders::ReminderRepository> m_reminders;
    QuickReminderHooks m_hooks;
    QString m_conversationId, m_conversationTitle, m_preview, m_messageId, m_senderName;
    QString m_title;
    QList<reminders::ReminderQuickPreset> m_presetList;
    KeyedListModel<ReminderPresetRow> m_presets;
    ActionState m_submitting;
    std::optional<reminders::ReminderItem> m_created;
    QString m_doneText;
    CustomReminderPick m_custom;
};

} // namespace orvane::chat
