/*
 * Repackages ErrorLines as a value type that QML can read, and offers QML the same wording for
 * codes and script errors. The paths meet in ErrorLines, so its detail methods remain the one
 * place that formats text.
 */
#include "shared/widgets/states/state_rules.h"

namespace orvane {

ErrorInfo ErrorInfo::fromLines(const ErrorLines &lines)
{
    ErrorInfo info;
    info.message = lines.message;
    info.code = lines.code.value_or(QString());
    info.requestId = lines.requestId.value_or(QString());
    info.typeName = lines.typeName.value_or(QString());
    // Built from the optionals, because the flattened strings above no longer tell an unset field
    // from an empty one.
    info.viewDetail = lines.viewDetail();
    info.stateDetail = lines.stateDetail();
    return info;
}

ErrorInfo ErrorInfo::of(std::exception_ptr error)
{
    return fromLines(ErrorLines::of(error));
}

bool StateRules::badgeShowsText(const QString &text)
{
    return !text.trimmed().isEmpty() && text != QStringLiteral("·");
}

QString StateRules::viewDetail(const QString &code, const QString &requestId)
{
    ErrorLines lines;
    if (!code.isEmpty())
        lines.code = code;
    if (!requestId.isEmpty())
        lines.requestId = requestId;
    return lines.viewDetail();
}

ErrorInfo StateRules::fromScriptError(const QString &message, const QString &typeName)
{
    ErrorLines lines;
    lines.message = message;
    // With no code set, the state detail becomes "异常类型 Error" here, and the view detail stays
    // empty.
    lines.typeName = typeName.isEmpty() ? QStringLiteral("Error") : typeName;
    return ErrorInfo::fromLines(lines);
}

} // namespace orvane
