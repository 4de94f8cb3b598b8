/*
 * Reads a QVariant by its stored type id and not by what Qt could convert, so the string "12"
 * gives no number. Two helpers sort the numeric types for the integer and double readers.
 */
#include "core/platform/channel_values.h"

#include <QVariantHash>
#include <cmath>

namespace orvane {
namespace {

bool isIntegerType(int type)
{
    // Bool and the char types are not listed, so true reads as nothing and not as 1.
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

std::optional<QString> variantString(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

std::optional<qint64> variantInteger(const QVariant &value)
{
    const int type = value.typeId();
    if (isIntegerType(type))
        return value.toLongLong();
    if (isFloatType(type)) {
        // Truncated before the range check: -3.7 gives -3, while NaN and infinity stay non-finite
        // and are refused.
        const double d = std::trunc(value.toDouble());
        // 2^63 itself does not fit; the conversion would be undefined.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    return std::nullopt;
}

std::optional<double> variantNumber(const QVariant &value)
{
    const int type = value.typeId();
    // NaN and infinity pass here, and integers beyond 2^53 may be rounded: 2^53 + 1 becomes 2^53.
    if (isIntegerType(type) || isFloatType(type))
        return value.toDouble();
    return std::nullopt;
}

std::optional<QVariantMap> variantMap(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() == QMetaType::QVariantHash) {
        // Only the outer hash is converted; a hash nested in a value stays one.
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return std::nullopt;
}

} // namespace orvane
