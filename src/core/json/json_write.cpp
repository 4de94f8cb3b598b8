/*
 * Serializes Boost.JSON values after making sure no infinity or NaN reaches the output. Each
 * writeJson overload first scans its input and serializes it directly when all numbers are finite;
 * otherwise it copies the input, nulls the bad numbers in the copy and writes that. The caller's
 * data is never changed.
 */
#include "core/json/json_write.h"

#include <cmath>
#include <vector>

namespace orvane {
namespace {

namespace json = boost::json;

bool holdsNonFinite(const json::value &root)
{
    // An explicit stack instead of recursion, so nesting depth costs heap, not call stack. The
    // pointers stay valid because the tree is only read.
    std::vector<const json::value *> pending{&root};
    while (!pending.empty()) {
        const json::value *v = pending.back();
        pending.pop_back();
        if (v->is_double()) {
            if (!std::isfinite(v->get_double()))
                return true;
        } else if (v->is_array()) {
            for (const auto &e : v->get_array())
                pending.push_back(&e);
        } else if (v->is_object()) {
            for (const auto &m : v->get_object())
                pending.push_back(&m.value());
        }
    }
    return false;
}

} // namespace

void replaceNonFiniteNumbers(json::value &root)
{
    std::vector<json::value *> pending{&root};
    while (!pending.empty()) {
        json::value *v = pending.back();
        pending.pop_back();
        // Only a number is overwritten, never a container, so no array or object is resized and
        // the pointers still pending stay valid.
        if (v->is_double() && !std::isfinite(v->get_double())) {
            *v = nullptr;
        } else if (v->is_array()) {
            for (auto &e : v->get_array())
                pending.push_back(&e);
        } else if (v->is_object()) {
            for (auto &m : v->get_object())
                pending.push_back(&m.value());
        }
    }
}

std::string writeJson(const json::value &value)
{
    if (!holdsNonFinite(value))
        return json::serialize(value);
    json::value copy = value;
    replaceNonFiniteNumbers(copy);
    return json::serialize(copy);
}

std::string writeJson(const json::object &object)
{
    // Checked member by member: no copy unless one must change.
    for (const auto &m : object) {
        if (holdsNonFinite(m.value())) {
            // Parentheses, because braces could select the initializer-list constructor and wrap
            // the object in an array.
            json::value copy(object);
            replaceNonFiniteNumbers(copy);
            return json::serialize(copy);
        }
    }
    return json::serialize(object);
}

std::string writeJson(const json::array &array)
{
    for (const auto &e : array) {
        if (holdsNonFinite(e)) {
            json::value copy(array);
            replaceNonFiniteNumbers(copy);
            return json::serialize(copy);
        }
    }
    return json::serialize(array);
}

boost::json::string jsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The size is passed explicitly, so a zero character inside the text doesn't cut it short.
    return boost::json::string(boost::json::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace orvane
