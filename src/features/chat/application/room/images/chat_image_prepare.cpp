/*
 * Turns one picked media file into an upload record on a worker thread. Media that need no
 * compression are only hashed and measured. When the original is wanted, a JPEG or PNG has its GPS
 * data blanked in memory and is written out with a thumbnail. Anything that route declines, and
 * every default request, is scaled and re-encoded as JPEG, with a shared preparer as the last
 * resort. Between these routes an empty optional means that the next one should try, while an
 * exception ends the job.
 */
#include "features/chat/application/room/images/chat_image_prepare.h"

#include "core/crypto/sha256.h"
#include "core/media/file_digest.h"
#include "core/media/image_header.h"
#include "core/media/media_bridge_exception.h"
#include "core/media/native/image_preparer.h"
#include "core/media/native/jpeg_codec.h"
#include "core/platform/platform_channels.h"
#include "core/platform/private_files.h"
#include "core/platform/worker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orvane::chat {

namespace {

// A TIFF structure (the body of EXIF data) inside a byte array.
class Tiff {
public:
    // All offsets taken by the methods count from start, as TIFF offsets do, not from the
    // beginning of the array. The caller must have checked that start + length lies inside bytes;
    // only the 8-byte header is checked here.
    Tiff(QByteArray &bytes, qsizetype start, qsizetype length) : m_bytes(bytes), m_start(start), m_length(length)
    {
        if (length < 8)
            return;
        const char *p = bytes.constData() + start;
        if (p[0] == 'I' && p[1] == 'I')
            m_little = true;
        else if (p[0] == 'M' && p[1] == 'M')
            m_little = false;
        else
            return;
        // Read in the byte order just chosen: after II the bytes 2A 00 give 42, after MM it takes
        // 00 2A.
        m_valid = u16(2) == 42;
    }

    bool valid() const { return m_valid; }
    bool inRange(quint64 offset, quint64 size) const
    {
        // The size is compared with what is left after the offset, because offset + size could
        // wrap. With a length of 100, offset 98 and size 4 fail, since only 2 bytes are left.
        return offset <= quint64(m_length) && size <= quint64(m_length) - offset;
    }

    quint32 u16(quint64 at) const
    {
        // A read outside the structure gives 0, so a cut-off file yields zero counts and offsets
        // instead of a read past the array.
        if (!inRange(at, 2))
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + m_start + at);
        return m_little ? quint32(p[0] | (p[1] << 8)) : quint32((p[0] << 8) | p[1]);
    }
    quint32 u32(quint64 at) const
    {
        if (!inRange(at, 4))
            return 0;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + m_start + at);
        return m_little ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                        : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    }
    void zero(quint64 at, quint64 size)
    {
        // A range that does not fit entirely is left untouched; there is no partial blanking.
        if (!inRange(at, size))
            return;
        std::fill_n(m_bytes.data() + m_start + at, size, '\0');
    }

    // Blanks the GPS IFD that IFD0's tag 0x8825 points to.
    bool stripGps()
    {
        if (!m_valid)
            return false;
        // The header's last four bytes hold the offset of the first directory, IFD0. A directory
        // is a 2-byte entry count, then entries of 12 bytes: tag (2), type (2), count (4), and a
        // value or its offset (4).
        const quint32 ifd0 = u32(4);
        const quint32 entries = u16(ifd0);
        if (!inRange(ifd0 + 2, quint64(entries) * 12))
            return false;
        for (quint32 i = 0; i < entries; ++i) {
            // With ifd0 at 8, the entry for i = 2 starts at 8 + 2 + 24 = 34. The widening to 64
            // bits keeps the product from wrapping.
            const quint64 entry = ifd0 + 2 + quint64(i) * 12;
            if (u16(entry) != 0x8825)
                continue;
            // For this tag the value field is itself an offset, to the GPS directory, which has
            // the same layout as IFD0.
            const quint32 gps = u32(entry + 8);
            const quint32 count = u16(gps);
            // The extra 4 bytes are the link to a next directory that follows the entries; it is
            // blanked together with them.
            if (!inRange(gps + 2, quint64(count) * 12 + 4))
                return false;
            // The values have to go before the directory, because their offsets and sizes are read
            // from the entries that are blanked after this loop.
            for (quint32 j = 0; j < count; ++j) {
                const quint64 e = gps + 2 + quint64(j) * 12;
                const quint64 size = quint64(typeSize(u16(e + 2))) * u32(e + 4);
                // A value of up to 4 bytes sits in the entry itself and goes with the directory. A
                // latitude of three rationals takes 3 × 8 = 24 bytes, so its entry holds an offset
                // and the bytes there are blanked.
                if (size > 4)
                    zero(u32(e + 8), size);
            }
            // No entries, no next block: an empty GPS block.
            zero(gps, 2 + quint64(count) * 12 + 4);
            // IFD0 keeps its pointer, which now leads to a directory with zero entries. True is
            // returned even when that directory was empty before.
            return true;
        }
        return false;
    }

private:
    static quint32 typeSize(quint32 type)
    {
        static constexpr std::array<quint32, 14> sizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
        // An unknown type counts as 0 bytes, which the caller treats as a value with nothing
        // stored outside its entry.
        return type < sizes.size() ? sizes[type] : 0;
    }

    // The caller's array, edited in place and never resized; it must outlive this object.
    QByteArray &m_bytes;
    qsizetype m_start;
    qsizetype m_length;
    bool m_little = false;
    bool m_valid = false;
};

// Walks the segments in front of the image data and blanks GPS data in each Exif segment. A
// malformed segment ends the walk, but what was blanked before it stays blanked and still counts
// in the result.
bool stripJpeg(QByteArray &bytes)
{
    bool stripped = false;
    // Skips the two bytes of the start marker, which the callers have checked with isJpeg.
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (uchar(bytes[at]) != 0xFF)
            break;
        const uchar marker = uchar(bytes[at + 1]);
        // These markers stand alone, with no length field; reading one would take the next marker
        // for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break; // the image data begins: no metadata after it
        const qsizetype length = (qsizetype(uchar(bytes[at + 2])) << 8) | uchar(bytes[at + 3]);
        // The length counts its own two bytes but not the marker, so a value under 2 is malformed.
        if (length < 2 || at + 2 + length > bytes.size())
            break;
        // The 8 bytes are the length field and the six-byte identifier. The explicit size 6 keeps
        // the two zero bytes, at which a plain C string would end.
        if (marker == 0xE1 && length >= 8 && bytes.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            // The TIFF data follow 2 marker, 2 length and 6 identifier bytes. With a length of 100
            // they are 92 bytes from at + 10 and end at at + 102, where the next segment starts.
            Tiff tiff(bytes, at + 10, length - 8);
            // The call stands on the left of the || so that it still runs for a second Exif
            // segment after a first one was stripped.
            stripped = tiff.stripGps() || stripped;
        }
        at += 2 + length;
    }
    return stripped;
}

// The CRC-32 that PNG uses for its chunks; for the text 123456789 it gives CBF43926. The table is
// built once, on the first call, and C++ makes that initialisation thread-safe, which matters as
// this runs on workers.
quint32 crc32(const char *data, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ uchar(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Reads the big-endian numbers of PNG. The caller must make sure that four bytes are there.
quint32 be32(const QByteArray &bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16 | quint32(uchar(bytes[at + 2])) << 8 |
           quint32(uchar(bytes[at + 3]));
}

// Walks the chunks after the 8-byte signature. Each one is length (4), type (4), data and CRC (4),
// so a chunk takes 12 bytes more than its length says.
bool stripPng(QByteArray &bytes)
{
    bool stripped = false;
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = be32(bytes, at);
        // Summed in 64 bits, since a length near the 32-bit limit would wrap and seem to fit.
        if (quint64(at) + 12 + length > quint64(bytes.size()))
            break;
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "eXIf") {
            Tiff tiff(bytes, at + 8, length);
            if (tiff.stripGps()) {
                stripped = true;
                // The CRC covers the type and the data but not the length field, hence the start
                // at at + 4 and the 4 extra bytes. With the old CRC left in place, a decoder could
                // reject the changed chunk.
                const quint32 crc = crc32(bytes.constData() + at + 4, qsizetype(length) + 4);
                // Most significant byte first: i = 0 shifts by 24, i = 3 by 0.
                for (int i = 0; i < 4; ++i)
                    bytes[at + 8 + length + i] = char(crc >> (24 - 8 * i));
            }
        }
        if (type == "IEND")
            break;
        at += 12 + length;
    }
    return stripped;
}

bool isJpeg(const QByteArray &bytes)
{
    // Only the two bytes of the start marker are compared. stripJpeg relies on this check when it
    // begins at offset 2.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

QString freshBase(const QString &outDir)
{
    // A picture and its thumbnail share this random stem, so they stay recognisable as a pair and
    // jobs writing to the same folder do not collide.
    return QDir(outDir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// The picture as JPEG with its colour profile: by libjpeg-turbo, else by
// Qt's writer (where libjpeg-turbo is not at hand or declines the picture).
QByteArray encodeAsJpeg(const QImage &image, int quality, const QByteArray &iccProfile)
{
    QByteArray bytes = orvane::encodeJpeg(image, quality, iccProfile);
    // Empty bytes are the signal that the first encoder gave no result; only then does the Qt
    // writer fill the same array.
    if (!bytes.isEmpty())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        throw MediaBridgeException(QStringLiteral("WRITE_FAILED"), QStringLiteral("图片处理失败，请重试。"));
    return bytes;
}

// Within edge × edge, the aspect ratio kept; never enlarged.
QImage fitWithin(const QImage &image, int edge)
{
    if (std::max(image.width(), image.height()) <= edge)
        return image;
    // The longer side becomes edge: 4000 × 3000 within 480 gives 480 × 360.
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The original's bytes without its location, with a JPEG thumbnail; nothing
// when the file is not a JPEG or PNG or is over the limit.
std::optional<PreparedUpload> keepOriginal(const PickedMedia &media, const QString &outDir)
{
    const QFileInfo info(media.path);
    // Checked before reading, as the whole file is then held in memory. A file of exactly the
    // limit is still kept.
    if (!info.isFile() || info.size() > kOriginalImageLimitBytes)
        return std::nullopt;
    QFile file(media.path);
    if (!file.open(QIODevice::ReadOnly))
        throw MediaBridgeException(QStringLiteral("READ_FAILED"), QStringLiteral("无法读取这个文件。"));
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        throw MediaBridgeException(QStringLiteral("EMPTY_FILE"), QStringLiteral("文件是空的，无法上传。"));
    // The format is judged by the leading bytes, not by the name or the picked MIME type; the
    // suffix and MIME type of the upload follow from it.
    const bool jpeg = isJpeg(bytes);
    if (!jpeg && !isPng(bytes))
        return std::nullopt;
    // Stripping comes before writing and hashing, so that file, size and hash all describe the
    // same bytes. The result is not needed: a picture without GPS data goes up just the same.
    if (jpeg)
        stripJpeg(bytes);
    else
        stripPng(bytes);

    // Only the thumbnail is drawn from the picture: a JPEG is decoded at 1/8
    // of its size or near it, not whole.
    QImage thumb;
    // The dimensions reported for the upload, which belong to the picture and not to the reduced
    // thumbnail.
    QSize shown;
    QByteArray iccProfile;
    if (jpeg) {
        if (auto decoded = decodeJpegWithin(bytes, 480)) {
            thumb = std::move(decoded->image);
            shown = decoded->shownSize;
            iccProfile = std::move(decoded->iccProfile);
        }
    }
    if (thumb.isNull()) {
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QImageReader reader(&source);
        // The size is taken after the orientation is applied: 4000 × 3000 pixels tagged as a
        // quarter turn are reported as 3000 × 4000.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt; // left to the re-encoder, which reports it
        shown = image.size();
        thumb = fitWithin(image, 480);
    }
    // JPEG has no alpha channel, so the thumbnail is painted onto white first. The uploaded PNG
    // itself keeps its transparency.
    if (thumb.hasAlphaChannel()) {
        QImage flat(thumb.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, thumb);
        painter.end();
        thumb = flat;
    }
    const QByteArray thumbBytes = encodeAsJpeg(thumb, 82, iccProfile);

    const QString base = freshBase(outDir);
    const QString suffix = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    PreparedUpload upload;
    upload.path = base + suffix;
    upload.thumbPath = base + QStringLiteral("_thumb.jpg");
    // The thumbnail is written only after the picture succeeded. If it then fails, the picture is
    // removed, so that a failed job does not leave it behind.
    if (!writeFileAtomically(upload.path, bytes) || !writeFileAtomically(*upload.thumbPath, thumbBytes)) {
        QFile::remove(upload.path);
        throw MediaBridgeException(QStringLiteral("WRITE_FAILED"), QStringLiteral("图片处理失败，请重试。"));
    }
    upload.fileName = media.name;
    upload.mimeType = jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    upload.byteSize = bytes.size();
    upload.sha256 = Sha256::hex(bytes);
    upload.width = shown.width();
    upload.height = shown.height();
    upload.thumbByteSize = thumbBytes.size();
    upload.thumbSha256 = Sha256::hex(thumbBytes);
    return upload;
}

// The thumbnail: within 480 px, encoded and written while the caller goes on
// with the main picture. Empty bytes when it could not be written.
struct Thumb {
    QByteArray bytes;
    // The caller goes by this flag, as bytes may be filled although writing the file failed.
    bool written = false;
};

QFuture<Thumb> writeThumbBeside(const QImage &image, int quality, const QByteArray &iccProfile, const QString &path)
{
    // Everything is captured by value, so the task does not depend on the caller's variables.
    // QImage and QByteArray share their data, so the copies are cheap.
    return QtConcurrent::run([image, quality, iccProfile, path] {
        Thumb thumb;
        const QImage small = fitWithin(image, 480);
        try {
            thumb.bytes = encodeAsJpeg(small, quality, iccProfile);
        } catch (const MediaBridgeException &) {
            // The failure travels as written == false; an exception leaving the task would be
            // thrown again from the future's result().
            return thumb; // reported by the caller
        }
        thumb.written = writeFileAtomically(path, thumb.bytes);
        return thumb;
    });
}

// The file's bytes when it is a JPEG; nothing for any other file.
QByteArray readJpeg(const QString &path)
{
    QFile file(path);
    // peek leaves the read position at 0, so readAll below still returns the two marker bytes.
    if (!file.open(QIODevice::ReadOnly) || file.peek(2) != QByteArray("\xFF\xD8", 2))
        return {};
    return file.readAll();
}

// The picture within maxEdge, the orientation tag applied, transparent parts
// on white; with its colour profile when libjpeg read it. A JPEG is decoded
// by libjpeg-turbo scaled by M/8 and in bands on several threads; anything
// else by Qt's plugins (a JPEG by libjpeg's own scaling, asked for exactly so
// that the plugin adds no slow scaling pass of its own), and QImage's scaler
// takes it the rest of the way. Null when it cannot be read.
QImage decodeWithin(const QString &path, int maxEdge, QByteArray *iccProfile)
{
    {
        // The inner scope releases the file's bytes before Qt decodes the picture from the path.
        // For anything but a JPEG they are empty, and the code counts on the decoder returning
        // nothing for them.
        const QByteArray bytes = readJpeg(path);
        if (auto decoded = decodeJpegWithin(bytes, maxEdge)) {
            *iccProfile = decoded->iccProfile;
            return decoded->image;
        }
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize raw = reader.size();
    // 0 for an unknown size skips the reduced decoding below. The size is the one before
    // orientation, but a quarter turn does not change the longest side.
    const int longest = raw.isValid() ? std::max(raw.width(), raw.height()) : 0;
    if (longest > maxEdge && reader.format() == "jpeg") {
        const auto eighths = [](int length, int m) { return (length * m + 7) / 8; };
        int m = 8;
        // Finds the smallest m whose result still reaches maxEdge, so that the last step only
        // shrinks. For 6000 × 4000 and 2560, m = 4 gives 3000 and m = 3 only 2250; it stops at 4,
        // decodes to 3000 × 2000, and fitWithin does the rest.
        while (m > 1 && eighths(longest, m - 1) >= maxEdge)
            --m;
        if (m < 8)
            reader.setScaledSize(QSize(eighths(raw.width(), m), eighths(raw.height(), m)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    image = fitWithin(image, maxEdge);
    if (image.hasAlphaChannel()) {
        // JPEG has no alpha: transparent parts are shown on white, not on black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    return image;
}

// Re-encodes as JPEG within maxEdge, with a 480 px thumbnail made from the
// scaled picture, encoded and written beside the main one. HEIF goes to the
// shared preparer, which knows its decoder.
std::optional<PreparedImage> reencodeScaled(const QString &path, int maxEdge, double quality01, const QString &outDir)
{
    if (looksLikeHeif(path))
        return std::nullopt;
    QByteArray iccProfile;
    const QImage image = decodeWithin(path, maxEdge, &iccProfile);
    if (image.isNull())
        return std::nullopt; // left to the shared preparer, which reports why
    // Rounded, not cut: 0.29 * 100 lies just below 29 in floating point and a plain cast would
    // make it 28.
    const int quality = int(std::lround(std::clamp(quality01, 0.0, 1.0) * 100));
    const QString base = freshBase(outDir);
    PreparedImage prepared;
    prepared.path = base + QStringLiteral(".jpg");
    prepared.thumbPath = base + QStringLiteral("_thumb.jpg");
    // Started before the main encoding so that both run at once; they only read the shared image.
    QFuture<Thumb> thumbing = writeThumbBeside(image, quality, iccProfile, prepared.thumbPath);
    QByteArray main;
    // The error is held back, not thrown at once, because the thumbnail task may still be writing.
    // Leaving early could let its file appear after the clean-up.
    std::optional<MediaBridgeException> failed;
    try {
        main = encodeAsJpeg(image, quality, iccProfile);
    } catch (const MediaBridgeException &error) {
        failed = error;
    }
    const bool mainWritten = !failed && writeFileAtomically(prepared.path, main);
    const Thumb thumb = thumbing.result(); // waited for in every case: it writes into outDir
    // Both files or none: if either failed, both paths are removed.
    if (!mainWritten || !thumb.written) {
        QFile::remove(prepared.path);
        QFile::remove(prepared.thumbPath);
        throw MediaBridgeException(QStringLiteral("WRITE_FAILED"), QStringLiteral("图片处理失败，请重试。"));
    }
    prepared.byteSize = main.size();
    prepared.sha256 = Sha256::hex(main);
    // The size of the scaled picture that was written, not of the source.
    prepared.width = image.width();
    prepared.height = image.height();
    prepared.thumbByteSize = thumb.bytes.size();
    prepared.thumbSha256 = Sha256::hex(thumb.bytes);
    return prepared;
}

QString jpegName(const QString &name)
{
    // Only a dot after the first character starts an extension: a.b.heic becomes a.b.jpg, .png
    // becomes .png.jpg, and an empty name becomes image.jpg.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot > 0 ? name.left(dot) : name;
    return (base.isEmpty() ? QStringLiteral("image") : base) + QStringLiteral(".jpg");
}

PreparedUpload prepareOnThisThread(const PickedMedia &media, bool original, const QString &outDir)
{
    // Comes first because the later routes write their files into this folder.
    ensurePrivateDir(outDir);
    if (!media.shouldCompress()) {
        const FileDigest digest = digestFile(media.path);
        if (digest.byteSize == 0)
            throw MediaBridgeException(QStringLiteral("EMPTY_FILE"), QStringLiteral("文件是空的，无法上传。"));
        PreparedUpload upload;
        // The upload points at the picked file itself, not at a copy in outDir, and gets no
        // thumbnail.
        upload.path = media.path;
        upload.fileName = media.name;
        upload.mimeType = media.mimeType;
        upload.byteSize = digest.byteSize;
        upload.sha256 = digest.sha256;
        // Dimensions are optional here: if the header gives none, the upload keeps its defaults
        // and still goes up.
        if (const auto size = imageHeaderSize(media.path)) {
            upload.width = size->width();
            upload.height = size->height();
        }
        return upload;
    }
    if (original) {
        // An empty result is no error: the picture falls through to the re-encoder with the larger
        // limits chosen below.
        if (auto kept = keepOriginal(media, outDir))
            return *kept;
    }
    ImagePrepareRequest request;
    request.path = media.path;
    request.outDir = outDir;
    // The same edge and quality go to the fast path and, through the request, to the shared
    // preparer, so the limits do not depend on which of them does the work.
    request.maxEdge = original ? 8192 : 2560;
    request.quality = original ? 0.95 : 0.82;
    PreparedImage prepared;
    try {
        if (auto fast = reencodeScaled(media.path, request.maxEdge, request.quality, outDir))
            prepared = *fast;
        else
            prepared = prepareImageFile(request);
    } catch (const PlatformException &error) {
        // The platform's error code is kept for the caller, while its message is replaced by one
        // meant for the user.
        throw MediaBridgeException(error.code, QStringLiteral("图片处理失败，请重试。"));
    }
    PreparedUpload upload;
    upload.path = prepared.path;
    // The content is now JPEG whatever was picked, so the name gets a matching extension.
    upload.fileName = jpegName(media.name);
    upload.mimeType = QStringLiteral("image/jpeg");
    upload.byteSize = prepared.byteSize;
    upload.sha256 = prepared.sha256;
    upload.width = prepared.width;
    upload.height = prepared.height;
    upload.thumbPath = prepared.thumbPath;
    upload.thumbByteSize = prepared.thumbByteSize;
    upload.thumbSha256 = prepared.thumbSha256;
    return upload;
}

} // namespace

// Chooses the walker by the leading bytes. Any other format is left unchanged and gives false.
bool stripExifLocation(QByteArray &bytes)
{
    if (isJpeg(bytes))
        return stripJpeg(bytes);
    if (isPng(bytes))
        return stripPng(bytes);
    return false;
}

QCoro::Task<PreparedUpload> prepareChatImage(PickedMedia media, bool original, QString outDir)
{
    // The arguments are copied into the task, which may still run when the caller's own objects
    // are gone.
    return runOnWorker([media, original, outDir] { return prepareOnThisThread(media, original, outDir); });
}

} // namespace orvane::chat
