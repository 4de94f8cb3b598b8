#pragma once

// The permission guide as the home shell and the personal hub reach it: the
// status read from the set-up channel and the check after a launch.

#include "core/platform/setup_guide_channel.h"
#include "features/settings/domain/guide/macos_setup_status.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane::settings {

class MacOsSetupGuide {
public:
    static inline const QString routeName = QStringLiteral("macos-setup-guide");
    static inline const QString pageUrl = QStringLiteral("qrc:/Orvane/Settings/MacOsSetupGuidePage.qml");

    // getStatus on `channel`: none for a null answer and for every failure
    // (no native side, a native error, an answer that is no valid status).
    // Never throws.
    static QCoro::Task<std::optional<MacOsSetupStatus>> fetchStatus(QString channel = setupguide::channelName());

    // After a launch: shows the guide once (macosSetupGuideSeen), and on
    // every launch while the application runs from its disk image, pushed on
    // the navigator `context` lies in with the status just read and the
    // "开始使用" button. Completes when the guide has been closed, or at once
    // when it is not shown (also when `context` goes meanwhile). Never throws.
    static QCoro::Task<> maybeShowOnLaunch(QPointer<QQuickItem> context);
};

} // namespace orvane::settings
