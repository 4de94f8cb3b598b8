#include "support/fake_service/fake_dev_demo.h"

#include "support/fake_service/fake_bot_create.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_local_direct_demo.h"
#include "support/fake_service/fake_local_hosts.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_reminders.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_small_features.h"
#include "support/fake_service/fake_social.h"
#include "support/fake_service/fake_storage.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QDateTime>

namespace orvane::test {

QString newStartTag()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
}

QString seedDevelopmentDemo(FakeService &service, const FakeAccount &demo, const QString &startTag, int hallMessages,
                            int reminderAfterSeconds)
{
    if (!startTag.isEmpty()) {
        // Task event ids stay decimal (they are the realtime resume cursor)
        // and grow from one start to the next: the start's milliseconds times
        // a thousand.
        const quint64 firstEvent = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
        service.store().setStartTag(startTag, firstEvent);
        fakeNotifications(service).setStartTag(startTag);
        fakeReminders(service).setStartTag(startTag);
        fakeChat(service).setMessageIdPrefix(QStringLiteral("msg_%1_").arg(startTag));
    }
    // The demo account owns a space with members and a bot, tasks in every
    // execution state along the gate path, and a blueprint with a schedule.
    service.store().seedDemo(demo);
    seedDemoAttachments(service);
    seedDemoSocial(service, demo);
    seedDemoReceipts(service, demo, startTag);
    seedDemoChat(service, hallMessages);
    seedDemoSmallFeatures(service);
    seedDemoBots(service, demo.id);
    seedDemoLocalHosts(service, demo.id);
    seedDemoCharacterCards(service, demo.id);
    seedDemoNotifications(service, demo.id);
    seedDemoReminders(service, demo.id, reminderAfterSeconds);
    seedDemoStorage(service, demo.id);
    seedDemoEntitlement(service, demo.id);
    seedDemoTokens(service, demo.id);
    return seedDemoLocalDirectBot(service, demo.id);
}

} // namespace orvane::test
