#pragma once

#include "core/json/json_format_exception.h"
#include "core/json/json_readers.h"

#include <QByteArray>
#include <memory>
#include <simdjson.h>

namespace orvane {

// One parsed JSON text that owns its parser, and so every value in it. Values
// taken from root() are views that stay valid while the document lives, also
// across a move of the document (the parser lives on the heap). Move-only.
//
// Parsing is strict JSON (RFC 8259) over UTF-8; anything else throws
// JsonParseException. Numbers must fit 64 bits (integers) or a double.
// Refuses a document in which one object names a member twice: a reader
// that takes the first and one that takes the last would read two different
// messages from it. Throws JsonFormatException naming the member's path
// ("items[2].sender.id").
void refuseDuplicateMembers(simdjson::dom::element root);

// A parsed JSON text; every parse refuses duplicate member names.
class JsonDocument {
public:
    static JsonDocument parse(QByteArray bytes);
    static JsonDocument parse(std::string_view text);

    JsonDocument(JsonDocument &&) noexcept;
    JsonDocument &operator=(JsonDocument &&) noexcept;
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;
    ~JsonDocument();

    JsonValue root() const { return JsonValue(m_root); }

private:
    JsonDocument() = default;
    std::unique_ptr<simdjson::dom::parser> m_parser;
    simdjson::dom::element m_root;
};

} // namespace orvane
