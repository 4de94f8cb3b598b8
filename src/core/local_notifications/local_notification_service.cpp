#include "core/local_notifications/local_notification_service.h"
