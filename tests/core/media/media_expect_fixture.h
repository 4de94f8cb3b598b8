#pragma once

#include "core/media/media_bridge_exception.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane::test {

// Runs the task and returns the MediaBridgeException it fails with; records a
// test failure (and returns nothing) when it succeeds or fails otherwise.
template <typename T> std::optional<MediaBridgeException> mediaFailure(QCoro::Task<T> task, int timeoutMs = 10000)
{
    try {
        runUntil(std::move(task), timeoutMs);
    } catch (const MediaBridgeException &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "failed otherwise: " << e.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "succeeded, expected a MediaBridgeException";
    return std::nullopt;
}

// Code and message of a MediaBridgeException as one text, for EXPECT_EQ.
inline std::string codeAndMessage(const std::optional<MediaBridgeException> &e)
{
    return e ? (e->code() + QStringLiteral(" / ") + e->message()).toStdString() : std::string("(none)");
}

inline std::string codeAndMessage(const QString &code, const QString &message)
{
    return (code + QStringLiteral(" / ") + message).toStdString();
}

} // namespace orvane::test
