#pragma once

#include "core/errors/api_exception.h"
#include "core/media/media_bridge_exception.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace orvane::chat {

// "mm:ss" of a length in milliseconds: whole seconds rounded to the nearest,
// clamped to 0..3600, so 0 reads 00:00 and an hour or more 60:00.
QString formatVoiceDuration(qint64 ms);

// 20 bar heights (6..22 px) of a voice message's waveform. The same id gives
// the same bars on every run and every machine: the seed is the 32-bit
// FNV-1a hash of the id's UTF-8 bytes, reduced to 31 bits.
QList<int> voiceWaveform(const QString &messageId);
quint32 fnv1a32(const QByteArray &bytes);

// The failure of a recorder or player call as the error toast shows it: the
// bridge's code with the sentence the user reads.
ApiException voiceBridgeError(const MediaBridgeException &error);

// The recording was under a second long.
ApiException voiceTooShortError();

} // namespace orvane::chat
