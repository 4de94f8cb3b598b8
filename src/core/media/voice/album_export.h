#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace orvane {

// Saves a copy of an image where the user keeps photos: the system photo
// library on macOS; on other desktops the album folder "岚驿回执" in the
// Pictures folder (or `folder` when given), under the image's own file name,
// numbered when that name is taken. The copy is written under a temporary
// name beside it and renamed into place.
// Host errors: NOT_FOUND (no such file), NOT_AN_IMAGE, ALBUM_UNAVAILABLE
// (the folder cannot be made), SAVE_FAILED; on macOS also ALBUM_DENIED.
// Returns where the copy went (empty for the photo library).
QCoro::Task<QString> saveImageToAlbum(QString path, QString folder = {});

// Pictures/岚驿回执, or empty when the desktop names no Pictures folder.
QString defaultAlbumFolder();

// The free file name in folder for `name`: "a.png", then "a (1).png", "a (2).png"...
QString freeAlbumName(const QString &folder, const QString &name);

#ifdef Q_OS_MACOS
// The photo-library half (album_export_macos.mm): completes on the event loop.
QCoro::Task<> saveImageToPhotoLibrary(QString path);
#endif

} // namespace orvane
