// The sound stack keeps a few allocations to the end of the process (the
// PulseAudio client's pending operations, GStreamer's and GLib's one-time
// set-up). They are not ours to free; everything else still counts as a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libgstpulseaudio.so\n"
           "leak:libglib-2.0.so\n"
           // One of those libraries formats a string with vasprintf and keeps
           // it; the fast unwinder stops there, so the caller is not named
           // (a full unwind shows it inside the libraries above).
           "leak:__vasprintf_internal\n";
}
