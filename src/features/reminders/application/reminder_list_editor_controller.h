#pragma once

// The list editor sheet's state: a reminder list's name, one of six colours
// and one of eight icons, for a new list or one being edited, and its save.
// A stored key the sheet does not offer stays as it is (no swatch or tile
// is chosen) and goes back unchanged unless the user picks another.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "features/reminders/data/reminder_repository.h"
#include "features/reminders/domain/reminder_models.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class ProviderContainer;
}

namespace orvane::reminders {

inline constexpr int kReminderListNameMax = 40;

// "iris", "coral", "amber", "mint", "sky", "plum".
const QStringList &reminderListColorKeys();
// "list", "work", "home", "star", "bookmark", "shopping", "idea", "heart".
const QStringList &reminderListIconKeys();

// What a save sends: the trimmed name and both keys as they are; none when
// the trimmed name is empty.
std::optional<ReminderListDraft> reminderListDraft(const QString &name, const QString &color, const QString &icon);

// One offered colour or icon as its swatch or tile reads it.
class ReminderListStyleOption {
    Q_GADGET
    QML_VALUE_TYPE(reminderListStyleOption)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    // The kit icon (icon options only).
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(bool chosen MEMBER chosen FINAL)
    // What a screen reader says of the swatch or tile.
    Q_PROPERTY(QString label MEMBER label FINAL)

public:
    QString key;
    QColor color;
    QString icon;
    bool chosen = false;
    QString label;
    bool operator==(const ReminderListStyleOption &) const = default;
};

class ReminderListEditorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that opens the list editor")
    // "新建列表" or "编辑列表".
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool editing READ editing CONSTANT FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString colorKey READ colorKey NOTIFY styleChanged FINAL)
    Q_PROPERTY(QString iconKey READ iconKey NOTIFY styleChanged FINAL)
    // The colour of the chosen key (the save button, the chosen tile).
    Q_PROPERTY(QColor chosenColor READ chosenColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *colors READ colors CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *icons READ icons CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    // "保存", "保存中" while saving.
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY savingChanged FINAL)

public:
    // The container outlives every sheet. No initial list: create.
    ReminderListEditorController(ProviderContainer &container, std::optional<ReminderList> initial,
                                 QObject *parent = nullptr);
    ~ReminderListEditorController() override;

    QString title() const;
    bool editing() const { return m_initial.has_value(); }
    QString name() const { return m_name; }
    // Cut to 40 UTF-16 units, as the field allows, at a character's boundary.
    void setName(const QString &name);
    QString colorKey() const { return m_colorKey; }
    QString iconKey() const { return m_iconKey; }
    QColor chosenColor() const;
    ListModelBase *colors() { return &m_colors; }
    ListModelBase *icons() { return &m_icons; }
    const KeyedListModel<ReminderListStyleOption> &colorRows() const { return m_colors; }
    const KeyedListModel<ReminderListStyleOption> &iconRows() const { return m_icons; }
    ActionState *saving() { return &m_saving; }
    QString saveLabel() const;
    // The list the service returned after the save.
    const std::optional<ReminderList> &savedList() const { return m_saved; }

    // A tap on a swatch or a tile: a selection haptic; only offered keys.
    Q_INVOKABLE void chooseColor(const QString &key);
    Q_INVOKABLE void chooseIcon(const QString &key);
    // "保存": refused while saving; a blank name shows "请输入列表名称" in
    // the error tone and sends nothing.
    Q_INVOKABLE bool save();
    // The sheet closed: its opener lets the editor go.
    Q_INVOKABLE void release() { deleteLater(); }

signals:
    void nameChanged();
    void styleChanged();
    void savingChanged();
    // The service saved the list: the sheet closes.
    void saved(const QString &listId);

private:
    void present();
    QCoro::Task<ReminderList> send(ReminderListDraft draft);
    void onSaved(ReminderList list);

    ProviderContainer &m_container;
    std::optional<ReminderList> m_initial;
    QString m_name;
    QString m_colorKey;
    QString m_iconKey;
    KeyedListModel<ReminderListStyleOption> m_colors;
    KeyedListModel<ReminderListStyleOption> m_icons;
    ActionState m_saving;
    std::optional<ReminderList> m_saved;
    int m_themeToken = 0;
};

} // namespace orvane::reminders
