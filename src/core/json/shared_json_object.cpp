/*
 * Moves an object into shared, immutable storage and compares two holders.
 */
#include "core/json/shared_json_object.h"

#include <boost/json.hpp>

namespace orvane {

SharedJsonObject::SharedJsonObject(boost::json::object object)
    : m_object(std::make_shared<const boost::json::object>(std::move(object)))
{}

bool operator==(const SharedJsonObject &a, const SharedJsonObject &b)
{
    if (!a.m_object || !b.m_object)
        return !a.m_object && !b.m_object;
    // Copies share one pointer, so this test spares them the member-by-member comparison.
    return a.m_object == b.m_object || *a.m_object == *b.m_object;
}

} // namespace orvane
