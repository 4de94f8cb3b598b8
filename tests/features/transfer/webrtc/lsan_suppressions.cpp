// GStreamer and GLib keep allocations made once per process (type system,
// registry, thread pools) that LeakSanitizer reports at exit.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgstreamer-1.0.so\n";
}
