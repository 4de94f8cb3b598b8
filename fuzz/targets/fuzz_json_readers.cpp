// The strict readers and parseApiObject over arbitrary JSON: every reader on
// every value either returns or throws JsonFormatException (INVALID_RESPONSE
// through parseApiObject), and a value copied out of the document is faithful.
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_convert.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "fuzz_support.h"

#include <boost/json.hpp>
#include <string>

using namespace orvane;

namespace {

// Runs the readers on one value, then on what it holds. Anything but a JsonFormatException leaves
// the function and ends the run. Each object member is visited twice, so nine single-member
// objects nested in one another lead to 512 calls at depth 9.
void readAllWays(JsonValue v, int depth)
{
    // Each read has its own try block, so a reader that refuses the value does not stop the next
    // ones.
    auto attempt = [](auto &&read) {
        try {
            read();
        } catch (const JsonFormatException &) {
        }
    };
    attempt([&] { (void)jsonString(v, "v"); });
    attempt([&] { (void)jsonStringOrNull(v, "v"); });
    attempt([&] { (void)jsonInt(v, "v"); });
    attempt([&] { (void)jsonIntOrNull(v, "v"); });
    attempt([&] { (void)jsonBool(v, "v"); });
    attempt([&] { (void)jsonMapOrNull(v, "v"); });
    attempt([&] { (void)jsonDateTimeOrNull(v, "v"); });
    attempt([&] { (void)jsonTypeName(v); });
    // The root is depth 0, so a value at depth 9 is still read but not entered; this bounds the
    // doubling.
    if (depth > 8 || v.isMissing())
        return;
    attempt([&] {
        for (auto member : jsonMap(v, "v")) {
            readAllWays(JsonValue(member.value), depth + 1);
            // The same member found by its key, so lookup is tried as well as iteration.
            readAllWays(field(jsonMap(v, "v"), member.key), depth + 1);
        }
    });
    attempt([&] {
        for (simdjson::dom::element e : jsonList(v, "v"))
            readAllWays(JsonValue(e), depth + 1);
    });
    attempt([&] { (void)jsonObjectList(v, "v", [](JsonObject o) { return toBoostObject(o); }); });
}

// A model reader of the usual shape.
struct Record {
    QString id;
    qint64 n = 0;
    std::optional<Instant> at;
    boost::json::object rest;
};
// Stops at the first field that throws and lets the exception through to the parse function that
// called it.
Record readRecord(JsonObject o)
{
    Record r;
    r.id = jsonString(field(o, "id"), "record.id");
    r.n = jsonInt(field(o, "n"), "record.n");
    r.at = jsonDateTimeOrNull(field(o, "at"), "record.at");
    r.rest = toBoostObject(jsonMap(field(o, "rest"), "record.rest"));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<JsonDocument> doc;
    try {
        doc.emplace(JsonDocument::parse(text));
    } catch (const JsonParseException &) {
        return 0;
    } catch (const JsonFormatException &) {
        return 0; // a member named twice in one object
    }
    const JsonValue root = doc->root();
    readAllWays(root, 0);

    for (int kind = 0; kind < 2; ++kind) {
        try {
            // Only ApiException is caught, so a JsonFormatException that came out unconverted
            // would end the run.
            if (kind == 0)
                (void)parseApiObject(root, readRecord);
            else
                (void)parseApiObjectList(root, readRecord, "items");
        } catch (const ApiException &e) {
            if (e.code() != QLatin1String("INVALID_RESPONSE"))
                fuzz::fail("format failures become INVALID_RESPONSE", e.code());
            try {
                // Returns if nothing is nested, which leads to the fail call; a nested exception
                // of another type passes the handler below and ends the run.
                std::rethrow_if_nested(e);
                fuzz::fail("the reader's failure stays nested");
            } catch (const JsonFormatException &) {
            }
        }
    }

    // Copied out and written again, the value reads back the same.
    const boost::json::value copy = toBoostValue(root);
    const std::string written = boost::json::serialize(copy);
    std::optional<JsonDocument> again;
    try {
        again.emplace(JsonDocument::parse(written));
    } catch (const JsonParseException &e) {
        fuzz::fail("a copied value is valid JSON", QString::fromStdString(written));
    }
    // Compared as values, since spacing is not kept: [1, 2] is written as [1,2].
    if (toBoostValue(again->root()) != copy)
        fuzz::fail("a copied value round-trips", QString::fromStdString(written));
    return 0;
}
