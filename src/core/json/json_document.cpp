#include "core/json/json_document.h"

#include <vector>

namespace orvane {

namespace {

// Parsers keep their buffers; handing a released one to the next document
// spares a large allocation per response. Only the event loop's thread parses
// often, so a small per-thread pool is enough.
// A parser holds about 14 bytes per byte of its capacity, so only parsers
// sized for ordinary responses are kept (at most ~7 MB per thread).
constexpr size_t kPoolSize = 2;
constexpr size_t kPooledCapacityLimit = size_t(256) << 10;

std::vector<std::unique_ptr<simdjson::dom::parser>> &pool()
{
    thread_local std::vector<std::unique_ptr<simdjson::dom::parser>> p;
    return p;
}

std::unique_ptr<simdjson::dom::parser> takeParser()
{
    auto &p = pool();
    if (p.empty())
        return std::make_unique<simdjson::dom::parser>();
    auto parser = std::move(p.back());
    p.pop_back();
    return parser;
}

void releaseParser(std::unique_ptr<simdjson::dom::parser> parser)
{
    if (!parser)
        return;
    auto &p = pool();
    if (p.size() < kPoolSize && parser->capacity() <= kPooledCapacityLimit)
        p.push_back(std::move(parser));
}

} // namespace

JsonDocument JsonDocument::parse(QByteArray bytes)
{
    const qsizetype length = bytes.size();
    // simdjson reads up to SIMDJSON_PADDING bytes past the end; zeros go there.
    // This copies only when the array is shared or has no room left behind it.
    bytes.append(qsizetype(simdjson::SIMDJSON_PADDING), '\0');

    JsonDocument doc;
    doc.m_parser = takeParser();
    // The document copies every string it keeps, so the bytes can go afterwards.
    auto result = doc.m_parser->parse(bytes.constData(), size_t(length), false);
    if (result.error()) {
        const auto error = result.error();
        throw JsonParseException(QStringLiteral("invalid JSON: ") + QString::fromUtf8(simdjson::error_message(error)));
    }
    doc.m_root = result.value_unsafe();
    return doc;
}

JsonDocument JsonDocument::parse(std::string_view text)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size() + simdjson::SIMDJSON_PADDING));
    bytes.append(text.data(), qsizetype(text.size()));
    return parse(std::move(bytes));
}

JsonDocument::JsonDocument(JsonDocument &&other) noexcept : m_parser(std::move(other.m_parser)), m_root(other.m_root) {}

JsonDocument &JsonDocument::operator=(JsonDocument &&other) noexcept
{
    if (this != &other) {
        releaseParser(std::move(m_parser));
        m_parser = std::move(other.m_parser);
        m_root = other.m_root;
    }
    return *this;
}

JsonDocument::~JsonDocument()
{
    releaseParser(std::move(m_parser));
}

} // namespace orvane
