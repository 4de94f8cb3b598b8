/*
 * Marks a received file as a download and shows it in the file manager by system means on macOS;
 * on other platforms both functions do nothing.
 */
#include "features/transfer/application/received_file_marks.h"

#ifdef Q_OS_MACOS
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <sys/xattr.h>
#endif

namespace orvane::transfer {

bool markReceivedFile(const QString &path)
{
#ifdef Q_OS_MACOS
    // flags;time;agent;id, as the system's own downloads carry it.
    const QByteArray value = QStringLiteral("0083;%1;Orvane;%2")
                                 .arg(QString::number(QDateTime::currentSecsSinceEpoch(), 16),
                                      QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                                 .toUtf8();
    const QByteArray file = QFile::encodeName(path);
    // With options 0 an existing mark is replaced as well as a new one created; setxattr returns 0
    // on success.
    return setxattr(file.constData(), "com.apple.quarantine", value.constData(), size_t(value.size()), 0, 0) == 0;
#else
    (void)path;
    // No mark is needed here, so this counts as success.
    return true;
#endif
}

void revealWithSystemCommand(const QString &path)
{
#ifdef Q_OS_MACOS
    QProcess::startDetached(QStringLiteral("open"), {QStringLiteral("-R"), path});
#else
    (void)path;
#endif
}

} // namespace orvane::transfer
