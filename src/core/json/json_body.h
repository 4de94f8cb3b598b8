#pragma once

#include "core/json/json_document.h"

#include <QByteArray>
#include <memory>
#include <string>

namespace orvane {

// A decoded JSON value that can be kept and passed around: a shared parsed
// document and one value inside it (its root or a member). Copies share the
// document. A default JsonBody holds no value ("none", as for an empty body).
//
// The service client returns its results as JsonBody; readers take value().
class JsonBody {
public:
    JsonBody() = default;
    JsonBody(std::shared_ptr<const JsonDocument> document, JsonValue value)
        : m_document(std::move(document)), m_value(value)
    {}

    // Parses a whole JSON text (throws JsonParseException on malformed text).
    static JsonBody parse(QByteArray bytes);
    static JsonBody parse(std::string_view text);

    // No value at all (an empty body). A JSON null is a value, not none.
    bool isNone() const { return !m_document || m_value.isMissing(); }
    // Missing when none.
    JsonValue value() const { return isNone() ? JsonValue() : m_value; }

    // The member `key` of an object value, sharing this document; none when
    // the value is not an object or has no such member.
    JsonBody member(std::string_view key) const;

    // The value as compact JSON text; "null" when none.
    std::string toJsonText() const;

private:
    std::shared_ptr<const JsonDocument> m_document;
    JsonValue m_value;
};

} // namespace orvane
