#pragma once

// The notification controllers in a container of their own over the real
// fake service (HTTP through the native channel, the realtime websocket
// through the native host) with the manual clock: the chat lists' fixture
// plus the notification and space providers.

#include "features/chat/application/chat_lists_fixture.h"
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_notifications.h"
#include "support/manual_clock.h"

namespace orvane::test {

class NotificationsTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        registerOrvaneProviders(container.registry());
        notifications::registerNotificationProviders(container.registry());
    }

    FakeNotifications &store() { return fakeNotifications(service); }
    // A notification for the owner, `minutesAgo` before the clock's time.
    FakeNotification &add(const char *type, boost::json::object payload = {}, int minutesAgo = 0)
    {
        FakeNotification &n = store().create(owner->id, QString::fromLatin1(type), std::move(payload));
        n.createdAt = Clock::instance().now() - std::chrono::minutes(minutesAgo);
        return n;
    }
    int listGets() const { return service.requestCount("/notifications", "GET"); }
};

} // namespace orvane::test
