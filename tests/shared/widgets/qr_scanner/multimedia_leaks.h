#pragma once

// Qt Multimedia's device enumeration loads PulseAudio and GLib, which keep
// allocations until the process exits. Include this in exactly one file of a
// test executable that touches the camera: only those libraries' leaks are
// ignored.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libpulse.so\nleak:libglib-2.0.so\nleak:libpulsecommon\nleak:__vasprintf_internal\n";
}
