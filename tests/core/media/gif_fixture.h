#pragma once

#include <QByteArray>

namespace orvane::test {

// A valid one-frame GIF of w x h pixels in two colours (Qt can read GIF but
// not write it). The pixel codes are sent uncompressed: a clear code before
// every pixel keeps the LZW code size at three bits.
inline QByteArray tinyGif(int w, int h)
{
    QByteArray gif("GIF89a");
    const auto u16 = [&](int v) {
        gif.append(char(v & 0xff));
        gif.append(char((v >> 8) & 0xff));
    };
    u16(w);
    u16(h);
    gif.append(char(0x80)); // global colour table of 2 entries
    gif.append(char(0));
    gif.append(char(0));
    gif.append(QByteArray("\x20\x60\xa0\xff\xff\xff", 6));
    gif.append(char(0x2c));
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    gif.append(char(0));
    gif.append(char(2)); // LZW minimum code size

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        put(4); // clear
        put(i % 2);
    }
    put(5); // end of information
    if (count > 0)
        data.append(char(bits & 0xff));
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const QByteArray block = data.mid(pos, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(char(0x3b));
    return gif;
}

} // namespace orvane::test
