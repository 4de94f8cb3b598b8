#pragma once

// What the system is told about a received file before it is opened or shown.

#include <QString>

namespace orvane::transfer {

// macOS: the file gets the quarantine mark of a download (com.apple.quarantine),
// so the system checks it before it first opens. Elsewhere there is no such
// mark and nothing happens. False when the mark could not be set.
bool markReceivedFile(const QString &path);

// The file shown selected in the file manager when the file-export channel
// could not: macOS runs `open -R <path>` (no shell); on Linux the channel's
// own file-manager call is the only way, and nothing more happens.
void revealWithSystemCommand(const QString &path);

} // namespace orvane::transfer
