/*
 * Turns voice message values into what the chat shows: a clock text, bar heights and error
 * sentences. The functions share no state, so equal input gives equal output. voiceWaveform seeds
 * its number sequence with fnv1a32, and the two voice controllers put failures to start, stop or
 * play through voiceBridgeError before reporting them.
 */
#include "features/chat/application/room/voice/voice_format.h"

#include <algorithm>
#include <cmath>

namespace orvane::chat {

QString formatVoiceDuration(qint64 ms)
{
    // llround takes halves away from zero: 1499 ms reads 00:01 and 1500 ms reads 00:02.
    const qint64 seconds = std::clamp<qint64>(qint64(std::llround(double(ms) / 1000.0)), 0, 3600);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

quint32 fnv1a32(const QByteArray &bytes)
{
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        // char may be signed; without the cast a byte of 0x80 or more would also flip the upper
        // bits of the hash.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

QList<int> voiceWaveform(const QString &messageId)
{
    quint64 x = fnv1a32(messageId.toUtf8()) & 0x7fffffffu;
    QList<int> bars;
    bars.reserve(20);
    for (int i = 0; i < 20; ++i) {
        // x stays below 2^31, so the product stays below 2^62 and cannot overflow 64 bits before
        // the modulo.
        x = (x * 1103515245u + 12345u) % 2147483648u;
        bars.append(int(x % 17) + 6);
    }
    return bars;
}

ApiException voiceBridgeError(const MediaBridgeException &error)
{
    const QString &code = error.code();
    QString message;
    if (code == QLatin1String("MIC_PERMISSION_DENIED"))
        message = QStringLiteral("没有麦克风权限。请在系统设置里允许「岚驿」使用麦克风。");
    else if (code == QLatin1String("MIC_UNAVAILABLE"))
        message = QStringLiteral("这台设备没有可用的麦克风。");
    else if (code == QLatin1String("RECORDER_BUSY"))
        message = QStringLiteral("录音还没结束，请稍后再试。");
    else if (code == QLatin1String("RECORD_TOO_SHORT"))
        message = QStringLiteral("说话时间太短，请按住说话。");
    else if (code == QLatin1String("RECORD_EMPTY") || code == QLatin1String("RECORD_FAILED"))
        message = QStringLiteral("录音失败，请重试。");
    else if (code == QLatin1String("UNSUPPORTED"))
        message = error.message(); // the shared table's text wins in the toast
    else
        message = error.message().trimmed().isEmpty() ? QStringLiteral("语音操作失败，请重试。") : error.message();
    return ApiException(code, message);
}

ApiException voiceTooShortError()
{
    return ApiException(QStringLiteral("VOICE_TOO_SHORT"), QStringLiteral("说话时间太短，请按住说话。"));
}

} // namespace orvane::chat
