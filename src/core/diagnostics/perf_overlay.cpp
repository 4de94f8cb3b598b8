/*
 * Keeps one on/off flag in an observable shared by the whole process and mirrors it as a marker
 * file, so load() can restore what set() left in an earlier run.
 */
#include "core/diagnostics/perf_overlay.h"

#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"

#include <QFile>
#include <QFileInfo>

namespace orvane {

Observable<bool> &PerfOverlay::enabled()
{
    static Observable<bool> value(false);
    return value;
}

void PerfOverlay::load()
{
    bool on = false;
    try {
        on = QFileInfo::exists(AppPaths::perfOverlayFilePath());
    } catch (...) {
        on = false;
    }
    enabled().set(on);
}

void PerfOverlay::set(bool value)
{
    enabled().set(value);
    try {
        const QString path = AppPaths::perfOverlayFilePath();
        // load() tests only for existence, so switching off has to delete the file.
        if (value)
            writeFileAtomically(path, QByteArrayLiteral("1"));
        else if (QFileInfo::exists(path))
            QFile::remove(path);
    } catch (...) {
        // No home folder: the flag changes for this run only.
    }
}

} // namespace orvane
