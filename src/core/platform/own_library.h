#pragma once

#include <QFunctionPointer>
#include <QString>

namespace orvane {

// A library of the client's own that it opens on first use rather than at
// start-up (the QR reader, the WebRTC peer connections): looked for beside the
// client's own file first, then where the build put it, and loaded with every
// symbol resolved at once. Returns `symbol` in it, or null with the reason in
// *error. The library stays loaded for the rest of the process.
QFunctionPointer ownLibrarySymbol(const char *fileName, const char *builtPath, const char *symbol,
                                  QString *error = nullptr);

} // namespace orvane
