#pragma once

// What the detail sheet shows of one notification, and what the center and
// the banner host hand it.

#include "features/notifications/domain/app_notification.h"
#include "features/notifications/domain/notification_texts.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class MediaBridge;
}

namespace orvane::notifications {

class NotificationDetail {
    Q_GADGET
    QML_VALUE_TYPE(notificationDetail)
    Q_PROPERTY(QString notificationId MEMBER notificationId FINAL)
    Q_PROPERTY(QString iconLabel MEMBER iconLabel FINAL)
    Q_PROPERTY(QString timeText MEMBER timeText FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString body MEMBER body FINAL)
    // An int for QML: a value type's enum does not convert to a QML int property in 6.4.
    Q_PROPERTY(int tone READ toneValue FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString spaceName MEMBER spaceName FINAL)
    Q_PROPERTY(bool hasActor MEMBER hasActor FINAL)
    Q_PROPERTY(QString actorName MEMBER actorName FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString actionUrl MEMBER actionUrl FINAL)
    // The filled action button: none (only "我知道了"), or its label.
    Q_PROPERTY(bool hasAction MEMBER hasAction FINAL)
    Q_PROPERTY(QString actionLabel MEMBER actionLabel FINAL)
    Q_PROPERTY(bool navigates MEMBER navigates FINAL)
public:
    int toneValue() const { return int(tone); }
    // The colour of a notification's type (NotificationTone), here and in the
    // center's rows and the banners.
    enum class Tone {
        accent = int(NotificationTone::accent),
        accentSoft = int(NotificationTone::accentSoft),
        success = int(NotificationTone::success),
        danger = int(NotificationTone::danger),
        warning = int(NotificationTone::warning)
    };
    Q_ENUM(Tone)

    QString notificationId, iconLabel, timeText, title, body, icon, spaceName, actorName, avatarPreset, actionUrl,
        actionLabel;
    Tone tone = Tone::accentSoft;
    bool hasActor = false;
    bool hasAction = false;
    bool navigates = false;
    bool operator==(const NotificationDetail &) const = default;

    // canNavigate: a navigate operation is given (the caller allows it and
    // the notification leads somewhere). An action address wins over it.
    static NotificationDetail from(const AppNotification &n, const std::optional<QString> &viewer, bool canNavigate);
};

// Opens an announcement's address outside the app. A failure is an
// ApiException whose message is the bridge's own, or "无法打开链接" for any
// other failure, so that it reaches the error toast as it stands.
QCoro::Task<> openNotificationLink(std::shared_ptr<MediaBridge> bridge, QString url);

} // namespace orvane::notifications
