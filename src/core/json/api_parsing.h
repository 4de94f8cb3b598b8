#pragma once

// Reading response bodies into models.
//
// A body is a JsonValue: a view into a JsonDocument that the caller keeps alive
// for the duration of the call — the value the transport unwrapped from the
// success envelope's `data` member (or the whole decoded body), or a missing
// value for an empty body. Readers get a JsonObject and return a model.
//
//   Task t = parseApiObject(body, readTask);
//   QList<Task> ts = parseApiObjectList(body, readTask, "items");
//
// Format failures (JsonFormatException) become ApiException INVALID_RESPONSE
// with "服务端返回的数据格式异常：" + the reader's message; the reader's
// exception stays attached as the nested exception (std::rethrow_if_nested).
// Any other failure passes through unchanged.

#include "core/errors/api_exception.h"
#include "core/json/json_readers.h"

#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>

namespace orvane {

// The INVALID_RESPONSE error for a reader's failure.
ApiException invalidResponseFrom(const JsonFormatException &e);

namespace detail {
// Throws invalidResponseFrom(e) with e nested. Call only inside a catch of e.
[[noreturn]] void rethrowAsInvalidResponse(const JsonFormatException &e);

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
} // namespace detail

// reader(jsonMap(body, "data")).
template <typename Reader> auto parseApiObject(JsonValue body, Reader &&reader)
{
    try {
        return reader(jsonMap(body, "data"));
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

// jsonObjectList(body, field, reader); element paths are field + "[i]".
template <typename Reader> auto parseApiObjectList(JsonValue body, Reader &&reader, std::string_view field = "data")
{
    try {
        return jsonObjectList(body, field, reader);
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

// A model from a cached body, or nothing: nothing when there is no body;
// otherwise parse(*body), where a failure of any kind gives nothing.
// parse may return a model or an optional model.
template <typename Body, typename Parse> auto parseCached(const std::optional<Body> &body, Parse &&parse)
{
    using R = std::decay_t<std::invoke_result_t<Parse &, const Body &>>;
    using Result = std::conditional_t<detail::IsOptional<R>::value, R, std::optional<R>>;
    if (!body)
        return Result{};
    try {
        return Result(parse(*body));
    } catch (...) {
        return Result{};
    }
}

// The same for a body held as a parsed value: missing or JSON null is no body.
template <typename Parse> auto parseCached(JsonValue body, Parse &&parse)
{
    using R = std::decay_t<std::invoke_result_t<Parse &, JsonValue>>;
    using Result = std::conditional_t<detail::IsOptional<R>::value, R, std::optional<R>>;
    if (body.isNull())
        return Result{};
    try {
        return Result(parse(body));
    } catch (...) {
        return Result{};
    }
}

// peek(), or nothing when it fails in any way. peek may return a model or an
// optional model.
template <typename Peek> auto peekSafely(Peek &&peek)
{
    using R = std::decay_t<std::invoke_result_t<Peek &>>;
    using Result = std::conditional_t<detail::IsOptional<R>::value, R, std::optional<R>>;
    try {
        return Result(peek());
    } catch (...) {
        return Result{};
    }
}

} // namespace orvane
