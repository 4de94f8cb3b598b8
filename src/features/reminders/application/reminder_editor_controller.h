#pragma once

// The reminder editor sheet's state: create or edit a reminder's title,
// notes, remind time, repeat rule, list and flag, and save it.

#include "features/reminders/domain/reminder_models.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {
class ProviderContainer;
}

namespace orvane::reminders {

// What the page opening the editor gives it.
struct ReminderEditorOptions {
    std::optional<ReminderItem> initial; // none: create
    std::optional<QString> initialListId;
    bool initialFlagged = false;
    std::optional<Instant> initialRemindAt;
};

class ReminderEditorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that opens the editor")
public:
    // The container outlives every sheet.
    ReminderEditorController(ProviderContainer &container, ReminderEditorOptions options, QObject *parent = nullptr);
    ~ReminderEditorController() override;

signals:
    // The service saved the reminder: the sheet closes.
    void saved(const QString &reminderId);

private:
    ProviderContainer &m_container;
    ReminderEditorOptions m_options;
};

} // namespace orvane::reminders
