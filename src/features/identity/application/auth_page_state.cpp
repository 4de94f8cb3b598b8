/*
 * Turns the page's failures and its resend countdown into the texts shown to the user, and bounds
 * the delay that the countdown starts from.
 */
#include "features/identity/application/auth_page_state.h"

#include "shared/widgets/states/error_lines.h"

#include <algorithm>

namespace orvane::identity {

AuthErrorLines authErrorLines(std::exception_ptr error)
{
    // Must come first: rethrowing a null exception_ptr is undefined behaviour.
    if (!error)
        return {};
    try {
        // Rethrowing is the way to learn the held type. Only a LocalCheckFailure returns here; the
        // rest fall through to ErrorLines.
        std::rethrow_exception(error);
    } catch (const LocalCheckFailure &local) {
        return {local.message(), QStringLiteral("错误码 ") + local.code()};
    } catch (...) {
    }
    const ErrorLines lines = ErrorLines::of(error);
    if (lines.code) {
        QString detail = QStringLiteral("错误码 ") + *lines.code;
        if (lines.requestId && !lines.requestId->isEmpty())
            detail += QStringLiteral(" · ") + *lines.requestId;
        return {lines.message, detail};
    }
    return {lines.message, QStringLiteral("异常类型 ") + lines.typeName.value_or(QStringLiteral("unknown"))};
}

int clampResendSeconds(int seconds)
{
    // For example 0 becomes 1 and 1000 becomes 900, while 60 stays 60.
    return std::clamp(seconds, 1, 900);
}

QString resendLeadText(int countdown, bool reset)
{
    if (countdown > 0)
        return QStringLiteral("%1 秒后可重新发送").arg(countdown);
    return reset ? QStringLiteral("没有收到重置码？") : QStringLiteral("没有收到验证码？");
}

QString resendButtonText(int countdown, bool resending)
{
    // Tested first, so a running request hides any seconds left.
    if (resending)
        return QStringLiteral("正在发送…");
    if (countdown > 0)
        return QStringLiteral("重新发送（%1 s）").arg(countdown);
    return QStringLiteral("重新发送");
}

} // namespace orvane::identity
