#pragma once

#include <QString>
#include <libheif/heif.h>

namespace orvane {

// libheif, loaded when the first HEIC/HEIF picture needs it rather than with
// the client: it brings its codecs with it, which start-up has no use for.
// The functions are those of <libheif/heif.h>, by the same names.
struct HeifLibrary {
    decltype(&heif_check_filetype) check_filetype = nullptr;
    decltype(&heif_context_alloc) context_alloc = nullptr;
    decltype(&heif_context_free) context_free = nullptr;
    decltype(&heif_context_read_from_file) context_read_from_file = nullptr;
    decltype(&heif_context_get_primary_image_handle) context_get_primary_image_handle = nullptr;
    decltype(&heif_image_handle_get_width) image_handle_get_width = nullptr;
    decltype(&heif_image_handle_get_height) image_handle_get_height = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel = nullptr;
    decltype(&heif_image_handle_release) image_handle_release = nullptr;
    decltype(&heif_decode_image) decode_image = nullptr;
    decltype(&heif_image_get_plane_readonly) image_get_plane_readonly = nullptr;
    decltype(&heif_image_get_width) image_get_width = nullptr;
    decltype(&heif_image_get_height) image_get_height = nullptr;
    decltype(&heif_image_release) image_release = nullptr;

    // The library, loaded on the first call (safe on any thread); null when
    // it cannot be loaded, with the reason in *error.
    static const HeifLibrary *get(QString *error = nullptr);
};

} // namespace orvane
