#pragma once

// A PNG encoder for large pictures: 8-bit RGB for a picture without an alpha
// channel, RGBA otherwise; every row filtered by the filter that leaves the
// smallest sum of differences (as libpng chooses), and horizontal stripes of
// rows deflated at once on several threads into one zlib stream. QImageWriter
// deflates one row after another, which takes seconds on a 12 MP photo.
// Safe on any thread.

#include <QByteArray>
#include <QImage>

namespace orvane::imagepainter {

// The PNG file of the image; empty for a null image or when memory runs out.
// threads 0: as many as the machine has, at most 8.
QByteArray encodePng(const QImage &image, int threads = 0);

} // namespace orvane::imagepainter
