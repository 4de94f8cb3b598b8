#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// Where the fingerprint of this installation comes from.
//
// An installation is identified by the installed program file itself: the
// machine it is on, where it is installed, and that file's own identity
// (inode and birth time; change time where the file system keeps no birth
// time). Running the same installation again gives the same fingerprint.
// Installing anew writes a new program file (package managers unpack beside
// the old file and rename over it; copying creates a new file), so its
// identity and with it the fingerprint changes, even at the same path with
// the same bytes. An update that replaces the program counts as a new
// installation too. Nothing is written anywhere: the client's own folder
// outlives a reinstallation and so cannot tell one apart.
//
// On Linux the program is the executable and the machine id comes from
// /etc/machine-id (or D-Bus's copy); on macOS it is the application bundle
// and the machine id is the host UUID.
struct InstallFingerprintSources {
    // The installed program: executable file or application bundle.
    QString installationPath;
    // Files holding the machine id, the first readable one wins (Linux).
    QStringList machineIdFiles;

    // The running installation.
    static InstallFingerprintSources current();

    // This machine's id as the fingerprint reads it; empty when there is none.
    QString machineId() const;
};

class InstallFingerprint {
public:
    // 64 lower-case hex digits: SHA-256 over the machine id, the canonical
    // installation path and the program's file identity. Throws
    // PlatformException("install_fingerprint_unavailable") when the program
    // cannot be found.
    static QString compute(const InstallFingerprintSources &sources);

    // A debug build is one built without NDEBUG (CMake's Debug type); it
    // records its fingerprint but never resets on a mismatch, so that each
    // rebuild does not sign the developer out.
    static bool isDebugBuild();
};

} // namespace orvane
