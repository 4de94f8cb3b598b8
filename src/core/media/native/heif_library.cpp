/*
 * Loads libheif at run time and fills a table of function pointers from it. The first call of
 * HeifLibrary::get runs the load and later calls share the same result, so a failure is remembered
 * too and not tried again. Callers get the table only when every function was found, and otherwise
 * null with the stored reason.
 */
#include "core/media/native/heif_library.h"

#include <QLibrary>

namespace orvane {

namespace {

struct Loaded {
    HeifLibrary api;
    QString error;
    bool ok = false;
};

// Looks up one function and puts it in its slot. An error already in place is kept, so the message
// names a single missing function.
template <typename F> bool resolve(QLibrary &lib, const char *name, F &slot, QString &error)
{
    slot = reinterpret_cast<F>(lib.resolve(name));
    if (!slot && error.isEmpty())
        error = QStringLiteral("libheif has no %1").arg(QLatin1String(name));
    return slot != nullptr;
}

Loaded load()
{
    Loaded out;
    // Kept loaded for the rest of the process: decoders may run on any thread.
    static QLibrary lib(QStringLiteral(ORVANE_LIBHEIF_SONAME));
    if (!lib.load()) {
        out.error = lib.errorString();
        return out;
    }
    HeifLibrary &a = out.api;
    QString &e = out.error;
    // Joined with & rather than &&, so a missing function does not stop the lookup of the others.
    out.ok = resolve(lib, "heif_check_filetype", a.check_filetype, e) &
             resolve(lib, "heif_context_alloc", a.context_alloc, e) &
             resolve(lib, "heif_context_free", a.context_free, e) &
             resolve(lib, "heif_context_read_from_file", a.context_read_from_file, e) &
             resolve(lib, "heif_context_get_primary_image_handle", a.context_get_primary_image_handle, e) &
             resolve(lib, "heif_image_handle_get_width", a.image_handle_get_width, e) &
             resolve(lib, "heif_image_handle_get_height", a.image_handle_get_height, e) &
             resolve(lib, "heif_image_handle_has_alpha_channel", a.image_handle_has_alpha_channel, e) &
             resolve(lib, "heif_image_handle_release", a.image_handle_release, e) &
             resolve(lib, "heif_decode_image", a.decode_image, e) &
             resolve(lib, "heif_image_get_plane_readonly", a.image_get_plane_readonly, e) &
             resolve(lib, "heif_image_get_width", a.image_get_width, e) &
             resolve(lib, "heif_image_get_height", a.image_get_height, e) &
             resolve(lib, "heif_image_release", a.image_release, e);
    return out;
}

} // namespace

const HeifLibrary *HeifLibrary::get(QString *error)
{
    static const Loaded loaded = load(); // thread-safe, once
    if (!loaded.ok) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    // Points into the static, so callers may keep it without owning it.
    return &loaded.api;
}

} // namespace orvane
