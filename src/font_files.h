#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace orvane {

// Opens face `index` of the font file at `path` as FT_New_Face does, except
// that the face reads its file through pread instead of a mapping of it.
//
// FreeType maps a font file whole and reads glyphs straight from the mapping,
// and the kernel maps 64 KiB of the page cache around every page read. The
// CJK faces are 20 MB files whose glyph outlines lie scattered across them,
// so a page of text left 4–6 MiB of each file resident in the client. Read
// instead, a glyph's bytes are copied into a buffer FreeType frees once the
// glyph is loaded, and the face holds only the tables it keeps in any case.
// The file stays open (close-on-exec) until the face is done.
FT_Error openFontFileFace(FT_Library library, const char *path, FT_Long index, FT_Face *face);

} // namespace orvane
