#pragma once

namespace orvane::ui_prefs_reference {

// The earlier way of storing a preference, kept as the reference that the
// background writer is measured against: read, patch and replace the file on
// the calling thread, synced to disk, once per change. Not for the client.
void writeCardOpacitySynchronously(double value);

} // namespace orvane::ui_prefs_reference
