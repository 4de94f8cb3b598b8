/*
 * Pairs a JSON value with shared ownership of the document it points into, so a member stays valid
 * after the body it came from is gone.
 */
#include "core/json/json_body.h"

namespace orvane {

JsonBody JsonBody::parse(QByteArray bytes)
{
    auto doc = std::make_shared<const JsonDocument>(JsonDocument::parse(std::move(bytes)));
    // Taken before the move below, which leaves `doc` null.
    const JsonValue root = doc->root();
    return JsonBody(std::move(doc), root);
}

JsonBody JsonBody::parse(std::string_view text)
{
    auto doc = std::make_shared<const JsonDocument>(JsonDocument::parse(text));
    const JsonValue root = doc->root();
    return JsonBody(std::move(doc), root);
}

JsonBody JsonBody::member(std::string_view key) const
{
    if (isNone())
        return {};
    simdjson::dom::object object;
    // get() reports a non-object through its error code instead of throwing.
    if (m_value.element().get(object) != simdjson::SUCCESS)
        return {};
    const JsonValue v = field(object, key);
    if (v.isMissing())
        return {};
    return JsonBody(m_document, v);
}

std::string JsonBody::toJsonText() const
{
    if (isNone())
        return "null";
    return simdjson::minify(m_value.element());
}

} // namespace orvane
