#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace orvane {

// The one table from error codes to the Chinese sentences pages show.
class ErrorMessages {
public:
    // The table's message for the code (exact, case-sensitive); else the
    // trimmed fallback when it is not blank; else the code itself.
    static QString messageFor(const QString &code, const std::optional<QString> &fallback = std::nullopt);
    // Whether the table has a row for the code.
    static bool contains(const QString &code);

    // The display label of a validation field path ("displayName" → "显示名");
    // a path without a label is returned unchanged.
    static QString fieldLabel(const QString &path);

    // Turns one of the service's validation messages for `path` into Chinese.
    // Text that already holds Chinese, or that no rule knows, is returned as is.
    static QString localizeValidationMessage(const QString &path, const QString &text);
};

} // namespace orvane
