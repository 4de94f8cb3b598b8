#pragma once

#include "core/media/media_types.h"
#include "core/media/prepared_upload.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

// The largest original that goes up as it is; a larger one is re-encoded at
// full size instead.
inline constexpr qint64 kOriginalImageLimitBytes = 50LL * 1024 * 1024;

// Makes a picked image ready for a chat upload, on a worker (the event loop
// is never blocked):
// - by default re-encoded as JPEG, long edge 2560, quality 0.82, with a 480
//   px thumbnail (the orientation tag applied; the colour profile kept, no
//   other metadata carried over);
// - full size ("原图"): a JPEG or PNG up to the limit goes as its own bytes,
//   with only its location (the EXIF GPS block) blanked out, plus a
//   thumbnail; other formats, and larger files, are re-encoded at 8192 px
//   and quality 0.95.
// A GIF is never re-encoded. Failures are MediaBridgeException with a
// Chinese message, as from the media bridge.
QCoro::Task<PreparedUpload> prepareChatImage(PickedMedia media, bool original, QString outDir);

// Blanks out the GPS block of a JPEG's or PNG's EXIF data in place (same
// length, so every other offset stays valid): the entries, the values they
// point to, and the block's entry count. True when a GPS block was found.
bool stripExifLocation(QByteArray &bytes);

} // namespace orvane::chat
