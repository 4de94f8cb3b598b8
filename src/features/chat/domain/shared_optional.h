#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace orvane::chat {

// An optional immutable value held behind a shared pointer: a copy of the
// record that holds it copies one pointer. Reads like a std::optional
// (`if (m.sender)`, `m.sender->displayName`, `*m.replyTo`); a new value is
// set by assignment (`m.sender = user`, `m.sender = std::nullopt`).
template <typename T> class SharedOptional {
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(T value) : m_value(std::make_shared<const T>(std::move(value))) {}
    SharedOptional(std::optional<T> value)
    {
        if (value)
            m_value = std::make_shared<const T>(std::move(*value));
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Only when has_value().
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return m_value.get(); }
    const T &value() const
    {
        if (!m_value)
            throw std::bad_optional_access();
        return *m_value;
    }
    // The value, or null when there is none.
    const T *get() const { return m_value.get(); }
    std::optional<T> toOptional() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    // Both empty, or equal values.
    friend bool operator==(const SharedOptional &a, const SharedOptional &b)
    {
        if (!a.m_value || !b.m_value)
            return !a.m_value && !b.m_value;
        return a.m_value == b.m_value || *a.m_value == *b.m_value;
    }

private:
    std::shared_ptr<const T> m_value;
};

} // namespace orvane::chat
