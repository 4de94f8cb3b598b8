#pragma once

// Names, sizes and types as the transfer screens and the disk see them.

#include <QString>

namespace orvane::transfer {

// A file name that is safe to show, to send and to create in the save folder:
// the base name only, without control, bidirectional or format characters,
// without the characters file systems refuse, without leading dots, at most
// 200 UTF-8 bytes cut on whole code points with a short extension kept;
// "received_file" when nothing is left.
QString sanitizeTransferFileName(const QString &name);

// 512 B, 1.5 KB, 3.2 MB, 1.25 GB.
QString formatTransferBytes(qint64 bytes);
// 512 B, 300 KB, 1.5 MB (the screens add "/s").
QString formatTransferSpeed(qint64 bytesPerSecond);

// The lower-case extension of the base name; empty for none, a leading dot
// only (.env) or a trailing dot.
QString transferExtensionOf(const QString &name);
// "application/octet-stream" for what the table does not know.
QString inferTransferMimeType(const QString &name);

} // namespace orvane::transfer
