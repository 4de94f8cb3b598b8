#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace orvane {

// Typed reads of values that come back over a platform channel. The native
// side may answer with any numeric type, and maps as QVariantMap or
// QVariantHash; anything of another type reads as nothing.

std::optional<QString> variantString(const QVariant &value);
// Any integer type, or a finite floating-point number truncated toward zero
// (nothing when it lies outside the 64-bit range).
std::optional<qint64> variantInteger(const QVariant &value);
// Any numeric type as a double.
std::optional<double> variantNumber(const QVariant &value);
std::optional<QVariantMap> variantMap(const QVariant &value);

} // namespace orvane
