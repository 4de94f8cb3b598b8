/*
 * Derives the folders and files the tool works with, and applies the text rules that name a saved
 * copy and recognise photos and the tool's own output. The path functions stack on one another,
 * from the home or app support folder down to a single file. The album name ties both halves
 * together: it ends the output folder and is also what the output check looks for in a path.
 */
#include "features/photo_annotate/domain/photo_annotate_paths.h"

#include "core/storage/app_paths.h"

namespace orvane::photoannotate {

namespace {

QString homeFolder()
{
#ifdef Q_OS_WIN
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty())
        return profile;
#endif
    return AppPaths::homeDirectory();
}

// `path` lies at or below `folder` (both lower-cased, "/" separated).
bool atOrBelow(QStringView path, QStringView folder)
{
    // Trailing slashes go first so that "/pics/" and "/pics" compare alike; the size check keeps
    // the root "/" from shrinking to nothing.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty() || !path.startsWith(folder))
        return false;
    // A shared prefix is not enough: for the folder "/pics", "/pics/a.png" has "/" at index 5 and
    // matches, while "/pics2/a.png" has "2" there and does not.
    return path.size() == folder.size() || path[folder.size()] == u'/' || folder == u"/";
}

} // namespace

QString photoAnnotateAlbumName()
{
    return QStringLiteral("岚驿标注");
}

QString defaultDesktopOutputDir()
{
    return homeFolder() + QStringLiteral("/Pictures/") + photoAnnotateAlbumName();
}

QString photoAnnotateDirectory()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/photo_annotate");
}

QString photoAnnotateStateFilePath()
{
    return photoAnnotateDirectory() + QStringLiteral("/state.json");
}

QString photoAnnotatePreviewCacheDirectory()
{
    return photoAnnotateDirectory() + QStringLiteral("/cache");
}

QString savedCopyBaseName(const QString &fileName)
{
    QString base = fileName;
    const qsizetype dot = base.lastIndexOf(u'.');
    // Only the last extension goes, so "a.b.jpg" becomes "a.b".
    if (dot > 0)
        base.truncate(dot);
    for (QChar &c : base) {
        switch (c.unicode()) {
        case u'/':
        case u'\\':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            c = u'_';
            break;
        default:
            break;
        }
    }
    return base;
}

// "a:b.jpg" with 1700 gives "a_b-标注-1700.png".
QString savedCopyFileName(const QString &fileName, qint64 ms)
{
    return savedCopyBaseName(fileName) + QStringLiteral("-标注-") + QString::number(ms) + QStringLiteral(".png");
}

bool isToolOutputPath(QStringView path, QStringView outputDir)
{
    const QString lowerPath = path.toString().toLower();
    if (atOrBelow(lowerPath, outputDir.toString().toLower()))
        return true;
    // A folder component named after the album (the file's own name does not count).
    const QString album = photoAnnotateAlbumName().toLower();
    const qsizetype lastSlash = lowerPath.lastIndexOf(u'/');
    qsizetype start = 0;
    // Walks the components before the last slash; a path without a slash gives lastSlash -1 and
    // skips the loop.
    while (start < lastSlash) {
        const qsizetype end = lowerPath.indexOf(u'/', start);
        if (end < 0 || end > lastSlash)
            break;
        if (QStringView(lowerPath).sliced(start, end - start) == album)
            return true;
        start = end + 1;
    }
    return false;
}

bool hasPhotoExtension(QStringView fileName)
{
    // Unlike savedCopyBaseName, a leading dot counts here, so ".png" passes; "x." leaves an empty
    // extension and fails.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView ext = fileName.sliced(dot + 1);
    for (const char16_t *known : {u"jpg", u"jpeg", u"png", u"webp", u"heic", u"heif", u"bmp"}) {
        if (ext.compare(QStringView(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace orvane::photoannotate
