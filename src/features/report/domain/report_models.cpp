/*
 * Supplies the fixed texts and the request body for reporting a message or a user. reportBody
 * turns the target type into its wire name and converts its strings to UTF-8 for Boost.JSON. The
 * functions keep no state apart from the reason list, which is built once.
 */
#include "features/report/domain/report_models.h"

#include <boost/json.hpp>

namespace orvane::report {

namespace {

boost::json::string utf8(const QString &s)
{
    const QByteArray u = s.toUtf8();
    // The size is passed explicitly, so the copy does not stop at an embedded null character.
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

} // namespace

const QList<ReportReason> &reportReasons()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const QList<ReportReason> reasons{
        {QStringLiteral("SPAM"), QStringLiteral("垃圾信息 / 广告")},
        {QStringLiteral("HARASSMENT"), QStringLiteral("骚扰或辱骂")},
        {QStringLiteral("PORNOGRAPHY"), QStringLiteral("色情或裸露")},
        {QStringLiteral("VIOLENCE"), QStringLiteral("暴力或血腥")},
        {QStringLiteral("ILLEGAL"), QStringLiteral("违法内容")},
        {QStringLiteral("OTHER"), QStringLiteral("其他")},
    };
    return reasons;
}

QString reportTargetWire(ReportTargetType type)
{
    return type == ReportTargetType::message ? QStringLiteral("MESSAGE") : QStringLiteral("USER");
}

std::optional<ReportTargetType> reportTargetFromWire(const QString &wire)
{
    // The match is exact and case-sensitive: "user" gives nullopt, not a default target.
    if (wire == QLatin1String("MESSAGE"))
        return ReportTargetType::message;
    if (wire == QLatin1String("USER"))
        return ReportTargetType::user;
    return std::nullopt;
}

boost::json::object reportBody(ReportTargetType type, const QString &targetId, const QString &reason,
                               const QString &note)
{
    boost::json::object body;
    body["targetType"] = utf8(reportTargetWire(type));
    body["targetId"] = utf8(targetId);
    body["reason"] = utf8(reason);
    // A note of "  spam " is sent as "spam"; one of blanks alone leaves the key out.
    const QString detail = note.trimmed();
    if (!detail.isEmpty())
        body["detail"] = utf8(detail);
    return body;
}

QString reportSheetTitle(ReportTargetType type)
{
    return type == ReportTargetType::message ? QStringLiteral("举报这条消息") : QStringLiteral("举报该用户");
}

QString reportSheetSubtitle(const QString &preview)
{
    const QString p = preview.trimmed();
    // A blank preview gives the general notice instead of an empty pair of quotation marks.
    if (p.isEmpty())
        return QStringLiteral("举报会提交给平台核实，不会通知对方。");
    return QStringLiteral("「") + p + QStringLiteral("」");
}

} // namespace orvane::report
