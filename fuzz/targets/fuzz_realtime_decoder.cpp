// The realtime frame decoder over arbitrary frames, as bytes and as text:
// it either decodes or throws one of the JSON exceptions, and both forms of a
// frame that is valid UTF-8 give the same answer.
#include "core/json/json_format_exception.h"
#include "core/realtime/realtime_codec.h"
#include "fuzz_support.h"

#include <QStringView>
#include <functional>

using namespace orvane;

namespace {

// What a decode gave, for comparing the two entries.
QString outcome(const std::function<RealtimeCodec::Frame()> &decode)
{
    try {
        const RealtimeCodec::Frame f = decode();
        QString text = QStringLiteral("signal %1 %2").arg(int(f.signal)).arg(f.platform);
        if (f.envelope)
            text += QStringLiteral(" envelope");
        return text;
    } catch (const JsonParseException &) {
        return QStringLiteral("parse error");
    } catch (const JsonFormatException &e) {
        return QStringLiteral("format error ") + e.message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString asBytes = outcome([&] { return RealtimeCodec::decodeFrame(bytes); });
    const QString text = QString::fromUtf8(bytes);
    const QString asText = outcome([&] { return RealtimeCodec::decodeFrame(QStringView(text)); });
    if (text.toUtf8() == bytes && asBytes != asText)
        fuzz::fail("bytes and text decode alike", asBytes + QStringLiteral(" / ") + asText);
    if (RealtimeCodec::retainedBytesForTesting() > (size_t(16) << 20))
        fuzz::fail("the decoder keeps no more than a few MiB between frames");
    return 0;
}
