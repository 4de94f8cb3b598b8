/*
 * Tries one or two candidate paths in order and lets the first file that exists decide the result,
 * whether that is an address or an error.
 */
#include "core/platform/own_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>

namespace orvane {

QFunctionPointer ownLibrarySymbol(const char *fileName, const char *builtPath, const char *symbol, QString *error)
{
    QStringList candidates;
    // applicationDirPath() needs a living application object; before one is made, only the build
    // path is tried.
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(fileName));
    candidates << QString::fromUtf8(builtPath);
    QString failure;
    for (const QString &path : candidates) {
        if (!QFile::exists(path))
            continue;
        // Not unloaded when `library` goes: QLibrary unloads only when asked.
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (library.load()) {
            if (const QFunctionPointer address = library.resolve(symbol))
                return address;
        }
        failure = library.errorString();
        // An existing file that fails to load or lacks the symbol ends the search, so its own
        // error is what gets reported.
        break;
    }
    if (error)
        *error = failure.isEmpty() ? QStringLiteral("%1 not found (%2)")
                                         .arg(QString::fromUtf8(fileName), candidates.join(QStringLiteral(", ")))
                                   : failure;
    return nullptr;
}

} // namespace orvane
