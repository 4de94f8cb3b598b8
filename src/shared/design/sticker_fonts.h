#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// The three sticker families the decorations ask for by name: "StickerClassic"
// (Klee One), "StickerCursive" (LXGW WenKai) and "StickerScript" (Dancing
// Script), each backed by Noto Sans CJK for what it lacks. Registered once at
// start; safe to call again.
void registerStickerFonts();

// The font files behind a family, as found on this machine (empty when the
// package is missing).
QStringList stickerFontFiles(const QString &family);

} // namespace orvane
