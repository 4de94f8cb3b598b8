/*
 * Makes the application object and the home folder on the first call and keeps them for later
 * ones, so a target may ask for them on every input; also splits inputs and reports broken
 * properties.
 */
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane::fuzz {

void initApplication()
{
    if (QCoreApplication::instance())
        return;
    // Static because QCoreApplication refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "orvane-fuzz";
    static char *argv[] = {name, nullptr};
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    new QCoreApplication(argc, argv); // lives for the whole run
}

QString temporaryHome()
{
    static QTemporaryDir *dir = [] {
        // In memory where there is such a folder: every write is synced to disk.
        const QString base =
            QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        auto *d = new QTemporaryDir(base + QStringLiteral("/orvane-fuzz-XXXXXX"));
        qputenv("HOME", QFile::encodeName(d->path()));
        // Deleting the object removes the folder; fail() aborts, which skips exit handlers, so the
        // folder then stays.
        std::atexit([] { delete dir; });
        return d;
    }();
    return dir->path();
}

void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.left(2000).toUtf8().constData());
    std::abort();
}

// For parts of 1 or more the result has exactly that many entries, padded with empty ones: the
// bytes 61 ff ff 62 ff 63 in 3 parts give 61, an empty part and 62 ff 63.
QList<QByteArray> split(const uint8_t *data, size_t size, int parts)
{
    QList<QByteArray> out;
    const char *p = reinterpret_cast<const char *>(data);
    const char *end = p + size;
    while (int(out.size()) < parts - 1) {
        const char *cut = static_cast<const char *>(std::memchr(p, 0xff, size_t(end - p)));
        if (!cut)
            break;
        out << QByteArray(p, qsizetype(cut - p));
        p = cut + 1;
    }
    out << QByteArray(p, qsizetype(end - p));
    while (int(out.size()) < parts)
        out << QByteArray();
    return out;
}

} // namespace orvane::fuzz
