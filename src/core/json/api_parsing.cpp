/*
 * Converts a reader's format failure into an INVALID_RESPONSE ApiException, and can throw that
 * with the reader's exception nested inside.
 */
#include "core/json/api_parsing.h"

namespace orvane {

ApiException invalidResponseFrom(const JsonFormatException &e)
{
    return ApiException(QStringLiteral("INVALID_RESPONSE"), QStringLiteral("服务端返回的数据格式异常：") + e.message());
}

namespace detail {
void rethrowAsInvalidResponse(const JsonFormatException &e)
{
    std::throw_with_nested(invalidResponseFrom(e));
}
} // namespace detail

} // namespace orvane
