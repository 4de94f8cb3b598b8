#pragma once

#include "core/json/json_fwd.h"

#include <concepts>
#include <memory>
#include <optional>

namespace orvane {

// An optional JSON object that a model keeps as it came (a sticker, an error's
// details): immutable and shared, so a copy of the model copies a pointer, and
// a header that holds one needs only the forward declaration of
// boost::json::object. Reads like a std::optional: `if (p.sticker)`,
// `p.sticker->at("shape")`, `*p.sticker`.
class SharedJsonObject {
public:
    SharedJsonObject() = default;
    SharedJsonObject(std::nullopt_t) {}
    SharedJsonObject(boost::json::object object);
    // A template, so that copying a SharedJsonObject never makes the compiler
    // look into std::optional of the (here incomplete) object type.
    template <typename Optional>
    requires std::same_as<Optional, std::optional<boost::json::object>> SharedJsonObject(Optional object)
    {
        if (object)
            *this = SharedJsonObject(std::move(*object));
    }

    bool has_value() const { return m_object != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Only when has_value().
    const boost::json::object &operator*() const { return *m_object; }
    const boost::json::object *operator->() const { return m_object.get(); }
    // The object, or null when there is none.
    const boost::json::object *get() const { return m_object.get(); }

    // Both empty, or objects with equal members (in any order).
    friend bool operator==(const SharedJsonObject &a, const SharedJsonObject &b);

private:
    std::shared_ptr<const boost::json::object> m_object;
};

} // namespace orvane
