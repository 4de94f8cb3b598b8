#include "core/platform/own_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <dlfcn.h>

namespace orvane {

void *ownLibrarySymbol(const char *fileName, const char *builtPath, const char *symbol, QString *error)
{
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(fileName));
    candidates << QString::fromUtf8(builtPath);
    QString failure;
    for (const QString &path : candidates) {
        if (!QFile::exists(path))
            continue;
        if (void *library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
            if (void *address = ::dlsym(library, symbol))
                return address;
        }
        failure = QString::fromLocal8Bit(::dlerror());
        break;
    }
    if (error)
        *error = failure.isEmpty() ? QStringLiteral("%1 not found (%2)")
                                         .arg(QString::fromUtf8(fileName), candidates.join(QStringLiteral(", ")))
                                   : failure;
    return nullptr;
}

} // namespace orvane
