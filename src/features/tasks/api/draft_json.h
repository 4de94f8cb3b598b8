#pragma once

// The JSON pieces of a form's fingerprint, which the task form and the
// blueprint editor's snapshot are both written from (for their .cpp files:
// JSON stays out of the headers pages include).

#include <QString>
#include <QStringList>
#include <boost/json.hpp>

namespace orvane::draft_json {

boost::json::string text(const QString &s);
boost::json::array textArray(const QStringList &list);

} // namespace orvane::draft_json
