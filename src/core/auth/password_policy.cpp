/*
 * Checks the length first and then each UTF-16 unit, and stops at the first broken rule.
 */
#include "core/auth/password_policy.h"

namespace orvane {

namespace {
constexpr int kMinLength = 8;
constexpr int kMaxLength = 128;
} // namespace

std::optional<QString> passwordPolicyError(const QString &password, const QString &label)
{
    if (password.size() < kMinLength)
        return label + QStringLiteral("至少 ") + QString::number(kMinLength) + QStringLiteral(" 位。");
    if (password.size() > kMaxLength)
        return label + QStringLiteral("最多 ") + QString::number(kMaxLength) + QStringLiteral(" 位。");
    for (const QChar c : password) {
        // Space is 0x20 and falls just below the range; an emoji is a surrogate pair, and both
        // halves lie far above it.
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return label + QStringLiteral("仅支持英文、数字与符号（可见 ASCII 字符），不能包含空格或中文。");
    }
    return std::nullopt;
}

} // namespace orvane
