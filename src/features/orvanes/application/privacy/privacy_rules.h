#pragma once

#include "core/auth/user_profile.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace orvane::orvanes {

// The presence choices as the page shows them.
QString presenceLabel(PresenceVisibility visibility);
QString presenceDescription(PresenceVisibility visibility);
// The members in display order: everyone, friends, nobody.
const std::vector<PresenceVisibility> &presenceChoices();
// The member of a lower-case member name ("everyone", …); none otherwise.
std::optional<PresenceVisibility> presenceFromName(const QString &name);
QString presenceName(PresenceVisibility visibility);

// The notification retention choices, in days: 30, 90, 180.
const std::vector<int> &retentionChoices();

// The discoverability row's subtitle.
QString discoverableSubtitle(bool discoverable);

// The deletion form's check: an error text, or none when the password may be
// sent (it is not trimmed: a password of blanks is sent as typed).
std::optional<QString> deletePasswordError(const QString &password);

// The change-password form's checks, in order: the current password, the new
// password's policy, the repetition, and a new password equal to the current one.
std::optional<QString> changePasswordError(const QString &current, const QString &next, const QString &repeat);

// The message of a failed deletion or password change as the form shows it:
// AUTH_INVALID_CREDENTIALS as "当前密码不正确。", else the user message.
QString credentialFailureText(const QString &code, const QString &userMessage);

} // namespace orvane::orvanes
