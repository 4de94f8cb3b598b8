#pragma once

// Where the photo-annotate tool keeps and saves things, and the naming rules
// of its saved copies and of the photos it lists.

#include <QString>
#include <QStringView>

namespace orvane::photoannotate {

// The album the saved copies go to (and the folder named after it).
QString photoAnnotateAlbumName();

// The folder the saved copies go to: <home>/Pictures/<album>. The home is
// HOME; on Windows USERPROFILE when HOME is unset or empty. Throws
// StateError (as AppPaths does) when there is none.
QString defaultDesktopOutputDir();

// <app support>/photo_annotate and the files under it; throw StateError without a home.
QString photoAnnotateDirectory();
QString photoAnnotateStateFilePath();
QString photoAnnotatePreviewCacheDirectory();

// The file name without its extension: everything from the last "." on is
// dropped when that "." is not the first character (".profile" stays whole);
// each of / \ : * ? " < > | becomes "_".
QString savedCopyBaseName(const QString &fileName);
// <base>-标注-<ms>.png
QString savedCopyFileName(const QString &fileName, qint64 ms);

// Whether a path is one of the tool's own saved copies: at or below the
// output folder, or inside a folder named after the album (whole path
// components, case ignored, so a folder "<album>2" is not one).
bool isToolOutputPath(QStringView path, QStringView outputDir);

// Whether the lower-cased extension after the last "." is one of the photo
// types the tool lists (.jpg .jpeg .png .webp .heic .heif .bmp).
bool hasPhotoExtension(QStringView fileName);

} // namespace orvane::photoannotate
