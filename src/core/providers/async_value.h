#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace orvane {

// The text of a caught exception (what() for standard exceptions).
QString describeException(const std::exception_ptr &error);

// The state of an asynchronous value: loading, data or error.
//
// It keeps the last data while loading again and after a failure, so a page
// can keep showing what it had ("cached first, revalidate silently") while it
// shows a spinner or an error next to it. Data is shared, copies are cheap.
template <typename T> class AsyncValue {
public:
    // A first load, with nothing to show yet.
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_data = std::make_shared<const T>(std::move(value));
        return v;
    }
    static AsyncValue failure(std::exception_ptr error)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_error = std::move(error);
        return v;
    }

    // A load is running (perhaps with earlier data still held).
    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_data != nullptr; }
    // The last load failed (the earlier data, if any, is still held).
    bool hasError() const { return m_error != nullptr; }

    // The data; rethrows the error when there is none, throws std::logic_error while none has arrived yet.
    const T &value() const
    {
        if (m_data)
            return *m_data;
        if (m_error)
            std::rethrow_exception(m_error);
        throw std::logic_error("AsyncValue has no data yet");
    }
    const T *valueOrNull() const { return m_data.get(); }
    std::exception_ptr error() const { return m_error; }
    QString errorMessage() const { return m_error ? describeException(m_error) : QString(); }

    // Loading again: keeps the data, clears the error.
    AsyncValue toLoading() const
    {
        AsyncValue v = *this;
        v.m_loading = true;
        v.m_error = nullptr;
        return v;
    }
    // Failed: keeps the data.
    AsyncValue toError(std::exception_ptr error) const
    {
        AsyncValue v = *this;
        v.m_loading = false;
        v.m_error = std::move(error);
        return v;
    }

    friend bool operator==(const AsyncValue &a, const AsyncValue &b)
    {
        if (a.m_loading != b.m_loading || a.m_error != b.m_error)
            return false;
        if (a.m_data == b.m_data)
            return true;
        if (!a.m_data || !b.m_data)
            return false;
        if constexpr (std::equality_comparable<T>)
            return *a.m_data == *b.m_data;
        else
            return false;
    }

private:
    bool m_loading = true;
    std::shared_ptr<const T> m_data;
    std::exception_ptr m_error;
};

} // namespace orvane
