// The user notification centre behind LocalNotificationService (macOS only;
// built from the local notifications' CMakeLists on Apple platforms).
#include "core/local_notifications/macos/user_notification_centre_service.h"

#include "core/logging/app_logger.h"
#include "core/time/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <chrono>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

#import <Foundation/Foundation.h>
#import <UserNotifications/UserNotifications.h>

// The centre's delegate: it answers on a queue of the centre's, so what it
// learns goes to the event loop, where the service (if still there) gets it.
@interface OrvaneNotificationDelegate : NSObject <UNUserNotificationCenterDelegate> {
@public
    QPointer<orvane::UserNotificationCentreService> owner; // read on the event loop only
}
@end

namespace {

int notificationIdOf(NSString *identifier)
{
    bool ok = false;
    const int id = QString::fromNSString(identifier).toInt(&ok);
    return ok ? id : -1;
}

} // namespace

@implementation OrvaneNotificationDelegate

// In front: no alert, no banner, no sound; the badge and the notification list.
- (void)userNotificationCenter:(UNUserNotificationCenter *)center
       willPresentNotification:(UNNotification *)notification
         withCompletionHandler:(void (^)(UNNotificationPresentationOptions options))completionHandler
{
    (void)center;
    UNNotificationPresentationOptions options = UNNotificationPresentationOptionBadge;
    if (@available(macOS 11.0, *))
        options |= UNNotificationPresentationOptionList;
    completionHandler(options);
    const int id = notificationIdOf(notification.request.identifier);
    OrvaneNotificationDelegate *me = self;
    QMetaObject::invokeMethod(
        qApp,
        [me, id] {
            if (me->owner && id >= 0)
                me->owner->deliverPresented(id);
        },
        Qt::QueuedConnection);
}

// Every response counts as a click: the notifications have no actions.
- (void)userNotificationCenter:(UNUserNotificationCenter *)center
    didReceiveNotificationResponse:(UNNotificationResponse *)response
             withCompletionHandler:(void (^)(void))completionHandler
{
    (void)center;
    UNNotificationRequest *request = response.notification.request;
    id payload = request.content.userInfo[@"payload"];
    const QString text = [payload isKindOfClass:[NSString class]] ? QString::fromNSString(payload) : QString();
    const int id = notificationIdOf(request.identifier);
    OrvaneNotificationDelegate *me = self;
    QMetaObject::invokeMethod(
        qApp,
        [me, id, text] {
            if (me->owner && id >= 0)
                me->owner->deliverResponse(id, text);
        },
        Qt::QueuedConnection);
    completionHandler();
}

@end

namespace orvane {
namespace {

// Carries one answer of the centre back to the event loop.
class CentreReply : public QObject {
    Q_OBJECT
public:
    QString error;
    bool granted = false;
signals:
    void finished();
};

void finish(QPointer<CentreReply> target, NSError *error, bool granted)
{
    const QString text = error ? QString::fromNSString(error.localizedDescription) : QString();
    QMetaObject::invokeMethod(
        qApp,
        [target, text, granted] {
            if (!target)
                return;
            target->error = text;
            target->granted = granted;
            emit target->finished();
        },
        Qt::QueuedConnection);
}

NSString *identifierOf(int id)
{
    return QString::number(id).toNSString();
}

// Fires once at the moment: the moment's date in UTC, to the second; one
// already due (or within a second) fires after a second, the least the
// centre takes.
UNNotificationTrigger *triggerAt(Instant at)
{
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    if (at - now < std::chrono::seconds(1))
        return [UNTimeIntervalNotificationTrigger triggerWithTimeInterval:1 repeats:NO];
    NSCalendar *calendar = [[NSCalendar alloc] initWithCalendarIdentifier:NSCalendarIdentifierGregorian];
    calendar.timeZone = [NSTimeZone timeZoneWithName:@"UTC"];
    const double seconds = double(at.time_since_epoch().count()) / 1e6;
    NSDate *date = [NSDate dateWithTimeIntervalSince1970:seconds];
    NSDateComponents *components =
        [calendar components:(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                              NSCalendarUnitMinute | NSCalendarUnitSecond)
                    fromDate:date];
    components.calendar = calendar;
    components.timeZone = calendar.timeZone;
    return [UNCalendarNotificationTrigger triggerWithDateMatchingComponents:components repeats:NO];
}

} // namespace

struct UserNotificationCentreService::Delegate {
    OrvaneNotificationDelegate *object = nil; // the centre holds its delegate weakly
};

UserNotificationCentreService::UserNotificationCentreService(QObject *parent)
    : LocalNotificationService(parent), d(std::make_unique<Delegate>())
{
    d->object = [[OrvaneNotificationDelegate alloc] init];
    d->object->owner = this;
}

UserNotificationCentreService::~UserNotificationCentreService()
{
    d->object->owner = nullptr;
    if (m_initialized) {
        UNUserNotificationCenter *centre = [UNUserNotificationCenter currentNotificationCenter];
        if (centre.delegate == d->object)
            centre.delegate = nil;
    }
}

QCoro::Task<> UserNotificationCentreService::initialize()
{
    if (m_initialized)
        co_return;
    // Outside a bundle the centre raises an exception of its own.
    if ([[NSBundle mainBundle] bundleIdentifier] == nil)
        throw std::runtime_error("not running from an application bundle: the notification centre needs one");
    UNUserNotificationCenter *centre = [UNUserNotificationCenter currentNotificationCenter];
    // No permission asked here (requestPermission does), no categories or actions.
    centre.delegate = d->object;
    [centre setNotificationCategories:[NSSet set]];
    m_initialized = true;
}

QCoro::Task<bool> UserNotificationCentreService::requestPermission()
{
    if (!m_initialized)
        co_return false;
    auto reply = std::make_unique<CentreReply>();
    QPointer<CentreReply> target(reply.get());
    // Alert, sound and badge; not provisional, not critical, no settings of our own.
    [[UNUserNotificationCenter currentNotificationCenter]
        requestAuthorizationWithOptions:(UNAuthorizationOptionAlert | UNAuthorizationOptionSound |
                                         UNAuthorizationOptionBadge)
                      completionHandler:^(BOOL granted, NSError *error) {
                        finish(target, error, granted);
                      }];
    co_await qCoro(reply.get(), &CentreReply::finished);
    if (!reply->error.isEmpty())
        throw std::runtime_error((QStringLiteral("permission request failed: ") + reply->error).toStdString());
    co_return reply->granted;
}

QCoro::Task<> UserNotificationCentreService::schedule(LocalNotification notification)
{
    if (!m_initialized)
        throw std::runtime_error("the notification service is not set up");
    if (notification.id < 0)
        throw std::invalid_argument("a notification id is not negative");
    UNMutableNotificationContent *content = [[UNMutableNotificationContent alloc] init];
    content.title = notification.title.toNSString();
    content.body = notification.body.toNSString();
    content.threadIdentifier = notification.threadId.toNSString();
    content.userInfo = @{@"payload" : notification.payload.toNSString()};
    if (@available(macOS 12.0, *))
        content.interruptionLevel = notification.timeSensitive ? UNNotificationInterruptionLevelTimeSensitive
                                                               : UNNotificationInterruptionLevelActive;
    // No sound, badge number, subtitle, category or attachments.
    UNNotificationRequest *request = [UNNotificationRequest requestWithIdentifier:identifierOf(notification.id)
                                                                          content:content
                                                                          trigger:triggerAt(notification.at)];

    QPointer<UserNotificationCentreService> self(this);
    auto reply = std::make_unique<CentreReply>();
    QPointer<CentreReply> target(reply.get());
    // A request of the same identifier replaces the pending one.
    [[UNUserNotificationCenter currentNotificationCenter] addNotificationRequest:request
                                                           withCompletionHandler:^(NSError *error) {
                                                             finish(target, error, error == nil);
                                                           }];
    co_await qCoro(reply.get(), &CentreReply::finished);
    if (!reply->error.isEmpty())
        throw std::runtime_error((QStringLiteral("the notification centre refused it: ") + reply->error).toStdString());
    if (self)
        m_scheduled.insert(notification.id, notification.at);
}

QCoro::Task<> UserNotificationCentreService::cancel(int id)
{
    if (!m_initialized)
        throw std::runtime_error("the notification service is not set up");
    NSArray<NSString *> *identifiers = @[ identifierOf(id) ];
    UNUserNotificationCenter *centre = [UNUserNotificationCenter currentNotificationCenter];
    [centre removePendingNotificationRequestsWithIdentifiers:identifiers];
    [centre removeDeliveredNotificationsWithIdentifiers:identifiers];
    m_scheduled.remove(id);
    co_return;
}

QList<int> UserNotificationCentreService::pendingIds() const
{
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    QList<int> ids;
    for (auto it = m_scheduled.cbegin(); it != m_scheduled.cend(); ++it)
        if (it.value() > now)
            ids << it.key();
    return ids;
}

void UserNotificationCentreService::adoptShown(int, const QString &, const QString &) {}

void UserNotificationCentreService::deliverResponse(int id, const QString &payload)
{
    emit responded(id, payload);
}

void UserNotificationCentreService::deliverPresented(int id)
{
    m_scheduled.remove(id);
    emit shown(id, QString::number(id));
}

} // namespace orvane

#include "user_notification_centre_service.moc"
