#pragma once

#include "core/media/media_types.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace boost::json {
class object;
}

namespace orvane::feedback {

struct FeedbackCategory {
    QString wire;
    QString label;
};
// BUG (the default), SUGGESTION and OTHER, in the page's order.
const QList<FeedbackCategory> &feedbackCategories();
bool isFeedbackCategory(const QString &wire);

// The body of POST /feedback: the trimmed content, the trimmed contact only
// when not blank, "<version>+<build>" only with a version, the system's
// version text (or the platform), the device only when known, the screenshot
// ids only when there are some.
boost::json::object feedbackBody(const AppInfo &app, const QString &category, const QString &contact,
                                 const QString &content, const QStringList &screenshotIds);

// A prepared picture may be sent only as a JPEG of at most 1,500,000 bytes.
inline constexpr qint64 maxScreenshotBytes = 1'500'000;
inline constexpr int maxScreenshots = 3;
bool acceptableScreenshot(const QString &mimeType, qint64 byteSize);

inline constexpr auto supportEmail = "support@orvane.app";

} // namespace orvane::feedback
