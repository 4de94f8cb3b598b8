#include "features/reminders/domain/reminder_models.h"
