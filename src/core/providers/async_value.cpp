/*
 * Rethrows a stored exception to read its text; null gives an empty string, a non-standard type a
 * fixed text.
 */
#include "core/providers/async_value.h"

namespace orvane {

QString describeException(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace orvane
