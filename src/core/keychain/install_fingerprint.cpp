#include "core/keychain/install_fingerprint.h"

#include "core/crypto/sha256.h"
#include "core/platform/platform_channels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_MACOS
#include <unistd.h>
#include <uuid/uuid.h>
#endif

namespace orvane {

namespace {

const QString unavailableCode = QStringLiteral("install_fingerprint_unavailable");

QString machineId(const QStringList &files)
{
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray id = f.read(256).trimmed();
        if (!id.isEmpty())
            return QString::fromLatin1(id);
    }
#ifdef Q_OS_MACOS
    uuid_t uuid;
    const struct timespec wait = {1, 0};
    if (::gethostuuid(uuid, &wait) == 0) {
        uuid_string_t text;
        uuid_unparse_lower(uuid, text);
        return QString::fromLatin1(text);
    }
#endif
    // No machine id: the installation path alone tells installations apart.
    return {};
}

} // namespace

InstallFingerprintSources InstallFingerprintSources::current()
{
    InstallFingerprintSources sources;
#ifdef Q_OS_MACOS
    // <bundle>.app/Contents/MacOS/<executable>: the bundle is the installation.
    QDir dir(QCoreApplication::applicationDirPath());
    if (dir.cdUp() && dir.cdUp() && dir.dirName().endsWith(QStringLiteral(".app")))
        sources.installationPath = dir.absolutePath();
    else
        sources.installationPath = QCoreApplication::applicationFilePath();
#else
    sources.installationPath = QCoreApplication::applicationFilePath();
    sources.machineIdFiles = {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
#endif
    return sources;
}

QString InstallFingerprintSources::machineId() const
{
    return orvane::machineId(machineIdFiles);
}

QString InstallFingerprint::compute(const InstallFingerprintSources &sources)
{
    if (sources.installationPath.isEmpty())
        throw PlatformException(unavailableCode, QStringLiteral("the installed program is unknown"));
    // The machine and the place the program is installed at. Updating the
    // program in place (a package upgrade, a rebuild) keeps the installation;
    // another machine (a restored backup) or another location is a new one.
    const QString path = QFileInfo(sources.installationPath).canonicalFilePath();
    if (path.isEmpty())
        throw PlatformException(unavailableCode,
                                QStringLiteral("cannot read the installed program %1").arg(sources.installationPath));

    QByteArray material = "orvane-install-fingerprint/2\n";
    material += machineId(sources.machineIdFiles).toUtf8() + '\n';
    material += path.toUtf8() + '\n';
    return Sha256::hex(material);
}

bool InstallFingerprint::isDebugBuild()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

} // namespace orvane
