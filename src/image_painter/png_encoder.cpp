/*
 * Encodes a picture as PNG by cutting its rows into stripes that are filtered and deflated in
 * parallel. encodePng() converts the pixels, runs encodeStripe() once per stripe, then joins the
 * raw deflate pieces in row order into a single zlib stream, one IDAT chunk per stripe. The zlib
 * header precedes the first piece and the combined checksum follows the last. One failed stripe
 * makes the whole result empty.
 */
#include "image_painter/png_encoder.h"

#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>
#include <zlib.h>

namespace orvane::imagepainter {
namespace {

// Used as a divisor: 127 rows make one stripe, 128 can make two. Each stripe starts with an empty
// deflate window, so very short ones would compress worse.
constexpr int kMinRowsPerStripe = 64;
// On photos level 3 is twice as fast as the default (6) and its file no
// larger: the filtered rows of a grainy picture hold few long matches.
constexpr int kDeflateLevel = 3;

// Picks the neighbour (left a, above b, upper left c) nearest to a + b - c. For 50, 60 and 55 the
// estimate is 55, so c wins. Ties go to a, then b; decoders use the same order, so it must not
// change.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Filters one row into out (the filter byte, then the bytes): of None, Sub,
// Up, Average and Paeth, the one whose bytes, read as signed, sum smallest.
void filterRow(const uchar *row, const uchar *above, int length, int bpp, uchar *out, std::vector<uchar> &scratch)
{
    // One lane of `length` bytes per filter. The caller passes the same vector for each row, so
    // only the first row allocates.
    scratch.resize(std::size_t(5) * length);
    quint64 best = ~quint64(0);
    int bestFilter = 0;
    for (int f = 0; f < 5; ++f) {
        uchar *dst = scratch.data() + std::size_t(f) * length;
        quint64 sum = 0;
        for (int i = 0; i < length; ++i) {
            const int x = row[i];
            // The same channel one pixel to the left; neighbours outside the picture count as 0,
            // as a decoder assumes.
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= bpp ? above[i - bpp] : 0;
            int v = x;
            switch (f) {
            case 1:
                v = x - a;
                break;
            case 2:
                v = x - b;
                break;
            case 3:
                v = x - ((a + b) >> 1);
                break;
            case 4:
                v = x - paeth(a, b, c);
                break;
            default:
                break;
            }
            // Differences wrap modulo 256: 3 - 5 is stored as 254 and adds 2 to the sum.
            const auto byte = uchar(v & 0xFF);
            dst[i] = byte;
            sum += byte < 128 ? byte : 256 - byte;
        }
        // Strictly smaller, so on a tie the lower filter number stays.
        if (sum < best) {
            best = sum;
            bestFilter = f;
        }
    }
    out[0] = uchar(bestFilter);
    std::copy_n(scratch.data() + std::size_t(bestFilter) * length, length, out + 1);
}

// One stripe's rows filtered and deflated (raw deflate, ending byte-aligned
// so that the next stripe's stream follows), with the Adler-32 of its bytes.
struct Stripe {
    int firstRow = 0;
    int rows = 0;
    QByteArray deflated;
    uLong adler = 0;
    // Counts the filtered bytes before deflation, the length adler32_combine() needs.
    uLong length = 0;
    // Stays false until encodeStripe() reaches its end, so an early return counts as a failure.
    bool ok = false;
};

void encodeStripe(const QImage &pixels, int bpp, bool last, Stripe &stripe)
{
    const int length = pixels.width() * bpp;
    std::vector<uchar> filtered(std::size_t(stripe.rows) * (length + 1));
    std::vector<uchar> scratch;
    for (int r = 0; r < stripe.rows; ++r) {
        const int y = stripe.firstRow + r;
        // The row above may belong to the previous stripe. It is read from the shared, unchanging
        // picture, so stripes need not wait for each other; only row 0 has none.
        filterRow(pixels.constScanLine(y), y > 0 ? pixels.constScanLine(y - 1) : nullptr, length, bpp,
                  filtered.data() + std::size_t(r) * (length + 1), scratch);
    }
    stripe.length = uLong(filtered.size());
    stripe.adler = adler32(adler32(0L, Z_NULL, 0), filtered.data(), uInt(filtered.size()));

    z_stream z{};
    // Negative window bits give raw deflate without a header or checksum, which lets the pieces be
    // joined.
    if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return;
    // The spare 16 bytes leave room for the marker a sync flush adds.
    stripe.deflated.resize(qsizetype(deflateBound(&z, uLong(filtered.size())) + 16));
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    z.next_out = reinterpret_cast<Bytef *>(stripe.deflated.data());
    z.avail_out = uInt(stripe.deflated.size());
    // Only the last stripe may finish the stream; a final block in an earlier one would make
    // decoders stop there.
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0);
    stripe.deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    stripe.ok = done;
}

void appendChunk(QByteArray &png, const char type[4], const QByteArray &data)
{
    uchar header[8];
    qToBigEndian<quint32>(quint32(data.size()), header);
    std::copy_n(type, 4, header + 4);
    png.append(reinterpret_cast<const char *>(header), 8);
    png.append(data);
    // The checksum covers the type and the data but not the length, so it starts at byte 4.
    uLong crc = crc32(0L, header + 4, 4);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
    uchar tail[4];
    qToBigEndian<quint32>(quint32(crc), tail);
    png.append(reinterpret_cast<const char *>(tail), 4);
}

} // namespace

QByteArray encodePng(const QImage &image, int threads)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // RGB888 and RGBA8888 hold their bytes in the order PNG writes them.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return {};
    const int bpp = alpha ? 4 : 3;
    const int height = pixels.height();

    if (threads <= 0)
        threads = std::clamp(QThread::idealThreadCount(), 1, 8);
    const int count = std::clamp(height / kMinRowsPerStripe, 1, threads);
    std::vector<Stripe> stripes(static_cast<std::size_t>(count));
    // Each stripe ends where the next begins: 1000 rows in three stripes split into 333, 333 and
    // 334. The 64-bit product keeps the multiplication from overflowing.
    for (int i = 0; i < count; ++i) {
        stripes[i].firstRow = int(qint64(height) * i / count);
        stripes[i].rows = int(qint64(height) * (i + 1) / count) - stripes[i].firstRow;
    }
    // An exception that left a helper thread would end the program, so running out of memory
    // becomes a failed stripe.
    const auto run = [&](int i) {
        try {
            encodeStripe(pixels, bpp, i == count - 1, stripes[std::size_t(i)]);
        } catch (const std::bad_alloc &) {
            stripes[std::size_t(i)].ok = false;
        }
    };
    {
        // The calling thread does stripe 0 itself. Leaving this scope joins the helpers, so all
        // stripes are complete before they are read below.
        std::vector<std::jthread> helpers;
        for (int i = 1; i < count; ++i)
            helpers.emplace_back(run, i);
        run(0);
    }

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    auto *h = reinterpret_cast<uchar *>(header.data());
    qToBigEndian<quint32>(quint32(pixels.width()), h);
    qToBigEndian<quint32>(quint32(height), h + 4);
    h[8] = 8;             // bits per channel
    h[9] = alpha ? 6 : 2; // RGBA or RGB
    appendChunk(png, "IHDR", header);

    uLong adler = adler32(0L, Z_NULL, 0);
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        const Stripe &stripe = stripes[i];
        if (!stripe.ok)
            return {};
        // Must run in row order; the result equals one checksum over all the filtered rows.
        adler = adler32_combine(adler, stripe.adler, z_off_t(stripe.length));
        QByteArray data;
        if (i == 0)
            data.append("\x78\x5e", 2); // deflate, 32 KiB window, a fast level
        data.append(stripe.deflated);
        // With a single stripe the same chunk carries the header, the data and this checksum.
        if (i + 1 == stripes.size()) {
            uchar check[4];
            qToBigEndian<quint32>(quint32(adler), check);
            data.append(reinterpret_cast<const char *>(check), 4);
        }
        appendChunk(png, "IDAT", data);
    }
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace orvane::imagepainter
