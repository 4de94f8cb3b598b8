#include "core/json/json_document.h"

#include "core/json/json_format_exception.h"

#include <algorithm>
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

// The path of the member being checked, built only when one is refused.
struct PathStep {
    std::string_view key; // empty for an array element
    size_t index = 0;
};

QString pathText(const std::vector<PathStep> &steps, std::string_view last)
{
    QString out;
    for (const PathStep &step : steps) {
        if (step.key.empty()) {
            out += QLatin1Char('[') + QString::number(step.index) + QLatin1Char(']');
        } else {
            if (!out.isEmpty())
                out += QLatin1Char('.');
            out += QString::fromUtf8(step.key.data(), qsizetype(step.key.size()));
        }
    }
    if (!out.isEmpty())
        out += QLatin1Char('.');
    return out + QString::fromUtf8(last.data(), qsizetype(last.size()));
}

[[noreturn]] void refuse(const std::vector<PathStep> &steps, std::string_view key)
{
    throw JsonFormatException(QStringLiteral("字段 ") + pathText(steps, key) + QStringLiteral(" 重复出现"));
}

// Small objects compare their names pairwise; larger ones sort them.
constexpr size_t kPairwiseMembers = 12;

void checkElement(simdjson::dom::element e, std::vector<PathStep> &steps, std::vector<std::string_view> &names)
{
    if (e.type() == simdjson::dom::element_type::ARRAY) {
        size_t i = 0;
        for (simdjson::dom::element child : simdjson::dom::array(e)) {
            const auto type = child.type();
            if (type == simdjson::dom::element_type::OBJECT || type == simdjson::dom::element_type::ARRAY) {
                steps.push_back({{}, i});
                checkElement(child, steps, names);
                steps.pop_back();
            }
            ++i;
        }
        return;
    }
    if (e.type() != simdjson::dom::element_type::OBJECT)
        return;
    const simdjson::dom::object object(e);
    const size_t size = object.size();
    if (size > 1) {
        const size_t base = names.size();
        for (auto field : object)
            names.push_back(field.key);
        const auto begin = names.begin() + std::ptrdiff_t(base);
        if (size <= kPairwiseMembers) {
            for (auto a = begin; a != names.end(); ++a)
                for (auto b = a + 1; b != names.end(); ++b)
                    if (*a == *b)
                        refuse(steps, *a);
        } else {
            std::sort(begin, names.end());
            const auto twice = std::adjacent_find(begin, names.end());
            if (twice != names.end())
                refuse(steps, *twice);
        }
        names.resize(base);
    }
    for (auto field : object) {
        const auto type = field.value.type();
        if (type == simdjson::dom::element_type::OBJECT || type == simdjson::dom::element_type::ARRAY) {
            steps.push_back({field.key, 0});
            checkElement(field.value, steps, names);
            steps.pop_back();
        }
    }
}

} // namespace

void refuseDuplicateMembers(simdjson::dom::element root)
{
    std::vector<PathStep> steps;
    std::vector<std::string_view> names;
    checkElement(root, steps, names);
}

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
    refuseDuplicateMembers(doc.m_root);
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
