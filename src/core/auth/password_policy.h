#pragma once

#include <QString>
#include <optional>

namespace orvane {

// The client's rule for a new password: 8 to 128 UTF-16 code units, each one
// visible ASCII ("!" to "~"). Returns the first broken rule as a sentence that
// begins with the label, or none when the password is acceptable. Forms that
// set a new password over an old one pass the label "新密码".
std::optional<QString> passwordPolicyError(const QString &password, const QString &label = QStringLiteral("密码"));

} // namespace orvane
