#pragma once

// The reminder editor sheet's state: create or edit a reminder's title,
// notes, remind time, repeat rule, list and flag, and save it.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider_container.h"
#include "features/reminders/application/reminder_quick_preset.h"
#include "features/reminders/data/reminder_repository.h"
#include "features/reminders/domain/reminder_models.h"
#include "shared/design/app_v2_palette.h"
#include "shared/widgets/pickers/calendar_day.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane {
class ClockTimer;
}

namespace orvane::reminders {

// What the page opening the editor gives it. The list and the time stand in
// for those the edited reminder lacks; the flag is a new reminder's only.
struct ReminderEditorOptions {
    std::optional<ReminderItem> initial; // none: create
    std::optional<QString> initialListId;
    bool initialFlagged = false;
    std::optional<Instant> initialRemindAt;
};

// What the sheet edits, taken once from the options.
struct ReminderEditorDraft {
    QString title;
    QString notes;
    std::optional<QString> listId; // never empty
    std::optional<Instant> remindAt;
    ReminderRepeatRule repeatRule = ReminderRepeatRule::none;
    ReminderPriority priority = ReminderPriority::none; // never edited, sent back as it came
    bool flagged = false;

    static ReminderEditorDraft from(const ReminderEditorOptions &options);
    bool operator==(const ReminderEditorDraft &) const = default;
};

// Why the draft cannot be saved ("请先输入提醒内容" for a blank title,
// "设置重复前请先选择提醒时间" for a repeat without a time), or empty.
QString reminderDraftRefusal(const ReminderEditorDraft &draft);
// A new reminder: the trimmed title and notes, the list and time when known.
ReminderCreate reminderCreateRequest(const ReminderEditorDraft &draft);
// A change of an existing one: title, flag, priority and repeat always; notes
// (null once emptied) and remind time (null once cleared) always; the list
// only when known.
ReminderUpdate reminderUpdateRequest(const ReminderEditorDraft &draft);

// The date and time pickers of a custom remind time: days from January 1 of
// last year to January 1 ten years ahead, opening on the start (the remind
// time, else an hour from now) or on today when the start lies before now;
// the time picker at the start's hour and minute.
class ReminderCustomPick {
    Q_GADGET
    QML_VALUE_TYPE(reminderCustomPick)
    Q_PROPERTY(orvane::CalendarDay first MEMBER first FINAL)
    Q_PROPERTY(orvane::CalendarDay last MEMBER last FINAL)
    Q_PROPERTY(orvane::CalendarDay initial MEMBER initial FINAL)
    Q_PROPERTY(int hour MEMBER hour FINAL)
    Q_PROPERTY(int minute MEMBER minute FINAL)
public:
    CalendarDay first, last, initial;
    int hour = 0;
    int minute = 0;

    static ReminderCustomPick at(Instant now, std::optional<Instant> remindAt);
    bool operator==(const ReminderCustomPick &) const = default;
};
// The chosen local day at hour:minute, seconds zero; none for an invalid day or time.
std::optional<Instant> reminderPickedMoment(const CalendarDay &day, int hour, int minute);

// A quick time as its pill shows it.
class ReminderPresetPill {
    Q_GADGET
    QML_VALUE_TYPE(reminderPresetPill)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
public:
    int index = 0;
    QString text; // "明早 09:00"
    bool selected = false;
    bool operator==(const ReminderPresetPill &) const = default;
};

// A reminder list as its pill shows it.
class ReminderListPill {
    Q_GADGET
    QML_VALUE_TYPE(reminderListPill)
    Q_PROPERTY(QString listId MEMBER listId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString colorKey MEMBER colorKey FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
public:
    QString listId, name, icon, colorKey;
    bool selected = false;
    bool operator==(const ReminderListPill &) const = default;
};

class ReminderEditorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that opens the editor")
    Q_PROPERTY(bool editing READ editing CONSTANT FINAL)
    Q_PROPERTY(QString heading READ heading CONSTANT FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *presets READ presets CONSTANT FINAL)
    Q_PROPERTY(int matchedPreset READ matchedPreset NOTIFY timeChanged FINAL)
    Q_PROPERTY(bool hasTime READ hasTime NOTIFY timeChanged FINAL)
    Q_PROPERTY(QString timeValue READ timeValue NOTIFY timeChanged FINAL)
    Q_PROPERTY(TimeTone timeTone READ timeTone NOTIFY timeChanged FINAL)
    Q_PROPERTY(QString repeatValue READ repeatValue NOTIFY repeatChanged FINAL)
    Q_PROPERTY(QString repeatLabel READ repeatLabel NOTIFY repeatChanged FINAL)
    Q_PROPERTY(bool repeatOptionsOpen READ repeatOptionsOpen NOTIFY repeatChanged FINAL)
    Q_PROPERTY(QVariantList repeatOptions READ repeatOptions CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *lists READ lists CONSTANT FINAL)
    Q_PROPERTY(bool showsListRow READ showsListRow NOTIFY listChanged FINAL)
    Q_PROPERTY(bool listChoosable READ listChoosable NOTIFY listChanged FINAL)
    Q_PROPERTY(QString listName READ listName NOTIFY listChanged FINAL)
    Q_PROPERTY(QString listIcon READ listIcon NOTIFY listChanged FINAL)
    Q_PROPERTY(QString listColorKey READ listColorKey NOTIFY listChanged FINAL)
    Q_PROPERTY(bool listOptionsOpen READ listOptionsOpen NOTIFY listChanged FINAL)
    Q_PROPERTY(bool flagged READ flagged WRITE setFlagged NOTIFY flagChanged FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    Q_PROPERTY(orvane::reminders::ReminderCustomPick customPick READ customPick NOTIFY customPickChanged FINAL)

public:
    // How the time row's value is drawn: unset, a quick time, a time of its own.
    enum class TimeTone { Muted, Plain, Accent };
    Q_ENUM(TimeTone)

    static constexpr int kTitleLimit = 200;
    static constexpr int kNotesLimit = 2000;

    // The container outlives every sheet.
    ReminderEditorController(ProviderContainer &container, ReminderEditorOptions options, QObject *parent = nullptr);
    ~ReminderEditorController() override;

    bool editing() const { return m_options.initial.has_value(); }
    QString heading() const;
    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    QString notes() const { return m_draft.notes; }
    void setNotes(const QString &notes);
    ListModelBase *presets() { return &m_presetPills; }
    int matchedPreset() const { return m_matched; }
    bool hasTime() const { return m_draft.remindAt.has_value(); }
    QString timeValue() const { return m_timeValue; }
    TimeTone timeTone() const;
    QString repeatValue() const { return wireValue(m_draft.repeatRule); }
    QString repeatLabel() const { return reminders::repeatLabel(m_draft.repeatRule); }
    bool repeatOptionsOpen() const { return m_repeatOpen; }
    static QVariantList repeatOptions();
    ListModelBase *lists() { return &m_listPills; }
    bool showsListRow() const { return !m_lists.isEmpty(); }
    bool listChoosable() const { return m_lists.size() >= 2; }
    QString listName() const;
    QString listIcon() const;
    QString listColorKey() const;
    bool listOptionsOpen() const { return m_listOpen; }
    bool flagged() const { return m_draft.flagged; }
    void setFlagged(bool flagged);
    ActionState *saving() { return &m_saving; }
    ReminderCustomPick customPick() const { return m_customPick; }

    // The state as it stands, and the quick times of the last rebuild.
    const ReminderEditorDraft &draft() const { return m_draft; }
    const QList<ReminderQuickPreset> &quickPresets() const { return m_quickPresets; }

    // The list pills' colour in a palette.
    Q_INVOKABLE QColor listColor(const orvane::AppV2Palette &palette, const QString &key) const;

    // The matched pill clears the time (and the repeat); another sets its time.
    Q_INVOKABLE void tapPreset(int index);
    // No time, no repeat, repeat options closed.
    Q_INVOKABLE void clearTime();
    Q_INVOKABLE void toggleRepeatOptions();
    // A repeat rule by its wire value; closes the options.
    Q_INVOKABLE void chooseRepeat(const QString &wire);
    // Opens or closes the list pills (with two lists or more).
    Q_INVOKABLE void toggleListOptions();
    Q_INVOKABLE void chooseList(const QString &listId);
    Q_INVOKABLE void toggleFlag();
    // Takes the pickers' bounds from the clock (customPick); the day chosen,
    // then the time chosen set the remind time.
    Q_INVOKABLE void beginCustomPick();
    Q_INVOKABLE void pickDay(const orvane::CalendarDay &day);
    Q_INVOKABLE bool pickTime(int hour, int minute);
    // Recomputes the quick times from the clock and what they show.
    Q_INVOKABLE void rebuild();

    // Saves (false when refused: while saving, or with a refusal toasted).
    Q_INVOKABLE bool save();
    // The sheet closed: the editor goes after this turn.
    Q_INVOKABLE void release();

    // The reminder the service returned, after a save.
    std::optional<ReminderItem> savedReminder() const { return m_savedReminder; }

signals:
    void titleChanged();
    void notesChanged();
    void timeChanged();
    void repeatChanged();
    void listChanged();
    void flagChanged();
    void customPickChanged();
    // The service saved the reminder: the sheet closes.
    void saved(const QString &reminderId);

private:
    QCoro::Task<ReminderItem> store(ReminderEditorDraft draft, std::optional<QString> reminderId);
    void onStored(ReminderItem reminder);
    void setRemindAt(std::optional<Instant> at);
    void setLists(const QList<ReminderList> &lists);
    void rebuildLists();

    ProviderContainer &m_container;
    ReminderEditorOptions m_options;
    ReminderEditorDraft m_draft;
    bool m_repeatOpen = false;
    bool m_listOpen = false;
    QList<ReminderList> m_lists;
    QList<ReminderQuickPreset> m_quickPresets;
    int m_matched = -1;
    QString m_timeValue;
    KeyedListModel<ReminderPresetPill> m_presetPills;
    KeyedListModel<ReminderListPill> m_listPills;
    ActionState m_saving;
    ReminderCustomPick m_customPick;
    std::optional<CalendarDay> m_pickedDay;
    std::optional<ReminderItem> m_savedReminder;
    std::unique_ptr<ClockTimer> m_tick;
    Subscription m_summary;
};

} // namespace orvane::reminders
