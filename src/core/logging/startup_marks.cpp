/*
 * Reports named moments of the start-up, either as timestamped lines on stderr or to an installed
 * sink. The sink takes precedence over the flag and gets only the name, without a time.
 */
#include "core/logging/startup_marks.h"

#include <QtGlobal>
#include <chrono>
#include <cstdio>

namespace orvane::StartupMarks {
namespace {
bool g_enabled = false;
// A function-local static, so the sink is constructed on first use, whatever the order of static
// initialisation.
std::function<void(const char *)> &sink()
{
    static std::function<void(const char *)> s;
    return s;
}
} // namespace

void enableFromEnvironment()
{
    g_enabled = qEnvironmentVariableIsSet("ORVANE_FIRST_FRAME_LOG");
}

bool enabled()
{
    return g_enabled || sink();
}

void mark(const char *name)
{
    if (sink()) {
        sink()(name);
        return;
    }
    if (!g_enabled)
        return;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::fprintf(stderr, "orvane-startup %s %lld\n", name, static_cast<long long>(ns));
    std::fflush(stderr);
}

void setSinkForTesting(std::function<void(const char *name)> s)
{
    sink() = std::move(s);
}

} // namespace orvane::StartupMarks
