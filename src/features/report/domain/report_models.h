#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace boost::json {
class object;
}

namespace orvane::report {

enum class ReportTargetType { message, user };

struct ReportReason {
    QString wire;
    QString label;
};

// The reasons in the order the sheet lists them; the first is the default.
const QList<ReportReason> &reportReasons();
QString reportTargetWire(ReportTargetType type);
std::optional<ReportTargetType> reportTargetFromWire(const QString &wire);

// The body of POST /reports: `detail` only when the trimmed note is not empty.
boost::json::object reportBody(ReportTargetType type, const QString &targetId, const QString &reason,
                               const QString &note);

// The sheet's title and subtitle.
QString reportSheetTitle(ReportTargetType type);
QString reportSheetSubtitle(const QString &preview);

} // namespace orvane::report
