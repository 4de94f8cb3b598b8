/*
 * Holds the rules of the feedback form that need no network: the known categories, the JSON body
 * built from the form and the app's details, and the test for a sendable screenshot. Optional
 * fields are left out of the body rather than sent empty.
 */
#include "features/feedback/domain/feedback_models.h"

#include <boost/json.hpp>

namespace orvane::feedback {

namespace {

// The length is passed explicitly, so it counts UTF-8 bytes rather than characters and does not
// stop at a null character.
boost::json::string utf8(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

} // namespace

const QList<FeedbackCategory> &feedbackCategories()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<FeedbackCategory> categories{
        {QStringLiteral("BUG"), QStringLiteral("问题反馈")},
        {QStringLiteral("SUGGESTION"), QStringLiteral("功能建议")},
        {QStringLiteral("OTHER"), QStringLiteral("其他")},
    };
    return categories;
}

bool isFeedbackCategory(const QString &wire)
{
    for (const FeedbackCategory &c : feedbackCategories())
        if (c.wire == wire)
            return true;
    return false;
}

boost::json::object feedbackBody(const AppInfo &app, const QString &category, const QString &contact,
                                 const QString &content, const QStringList &screenshotIds)
{
    boost::json::object body;
    body["category"] = utf8(category);
    body["content"] = utf8(content.trimmed());
    const QString c = contact.trimmed();
    if (!c.isEmpty())
        body["contact"] = utf8(c);
    // Version 1.2 with build 34 is sent as "1.2+34".
    if (!app.version.isEmpty())
        body["appVersion"] = utf8(app.version + QLatin1Char('+') + QString::number(app.build));
    body["platform"] = utf8(app.os.isEmpty() ? app.platform : app.os);
    if (!app.device.isEmpty())
        body["device"] = utf8(app.device);
    if (!screenshotIds.isEmpty()) {
        boost::json::array ids;
        for (const QString &id : screenshotIds)
            ids.emplace_back(utf8(id));
        body["screenshotIds"] = std::move(ids);
    }
    return body;
}

bool acceptableScreenshot(const QString &mimeType, qint64 byteSize)
{
    // The limit is inclusive: exactly 1,500,000 bytes pass.
    return mimeType == QLatin1String("image/jpeg") && byteSize <= maxScreenshotBytes;
}

} // namespace orvane::feedback
