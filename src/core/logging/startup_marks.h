#pragma once

#include <functional>

// Start-up marks: with ORVANE_FIRST_FRAME_LOG set, each mark goes to stderr
// as "orvane-startup <mark> <CLOCK_MONOTONIC ns>" (the start-up benchmark
// reads them); without it a mark costs one test of a flag.
namespace orvane::StartupMarks {

// Turns the marks on when ORVANE_FIRST_FRAME_LOG is set.
void enableFromEnvironment();
bool enabled();
void mark(const char *name);

// Where the marks go instead of stderr (nothing: stderr again); the marks are
// on while a sink is set.
void setSinkForTesting(std::function<void(const char *name)> sink);

} // namespace orvane::StartupMarks
