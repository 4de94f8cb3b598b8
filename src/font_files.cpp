#include "font_files.h"

#include FT_SYSTEM_H

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    // A zero count is a seek: non-zero reports it out of range.
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

// FreeType calls this once the face is done with its stream, and also when
// opening the face fails: the stream and its file go with it.
void closeStream(FT_Stream stream)
{
    ::close(static_cast<int>(stream->descriptor.value));
    delete stream;
}

} // namespace

FT_Error openFontFileFace(FT_Library library, const char *path, FT_Long index, FT_Face *face)
{
    // The checks FT_Open_Face makes before it takes the stream, so that the
    // stream is never left without an owner.
    if (!library)
        return FT_Err_Invalid_Library_Handle;
    if (!path || (!face && index >= 0))
        return FT_Err_Invalid_Argument;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FT_Err_Cannot_Open_Resource;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        // What FT_New_Face reports for an empty file or a folder.
        return FT_Err_Unknown_File_Format;
    }
    auto *stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->descriptor.value = fd;
    stream->read = readAt;
    stream->close = closeStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
}

} // namespace orvane

// Qt (and fontconfig) open every font file through FT_New_Face. Defined in
// the executable, this definition is the one the dynamic linker binds their
// calls to, so every face the client opens reads its file.
extern "C" __attribute__((visibility("default"))) FT_Error FT_New_Face(FT_Library library, const char *path,
                                                                       FT_Long index, FT_Face *face)
{
    return orvane::openFontFileFace(library, path, index, face);
}
