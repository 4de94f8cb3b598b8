#include "features/reminders/application/reminder_editor_controller.h"

namespace orvane::reminders {

ReminderEditorController::ReminderEditorController(ProviderContainer &container, ReminderEditorOptions options,
                                                   QObject *parent)
    : QObject(parent), m_container(container), m_options(std::move(options))
{}

ReminderEditorController::~ReminderEditorController() = default;

} // namespace orvane::reminders
