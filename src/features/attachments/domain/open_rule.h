#pragma once

// What the client does before it hands a file from someone else (a member, a
// bot) to the desktop's default application: the name the file is handed
// over under, and whether the user is asked first because opening it could
// run a program.

#include <QByteArray>
#include <QString>

namespace orvane {

// The service's file name reduced to one plain base name: only the part after
// the last "/" or "\\"; control characters, NUL and the characters Windows
// refuses (: * ? " < > |) become "_"; leading dots, blanks and "-" are
// dropped (no hidden files, no names read as options), as are trailing dots
// and blanks; "." and ".." and an empty result give "附件" (with the
// extension of the MIME type when one is known). At most 200 bytes of UTF-8,
// cut in front of the extension.
QString safeOpenFileName(const QString &serviceName, const QString &mimeType = {});

enum class OpenRisk {
    none,
    executable, // a program: by extension, MIME type, magic bytes or exec bit
    script,     // text a shell or an interpreter runs: by extension, MIME type or "#!"
};

// The risk of opening a file: `fileName` as handed over, `head` the first
// bytes of the file (a few dozen are enough), `executableBit` whether the
// local copy is executable by anyone.
OpenRisk openRiskOf(const QString &fileName, const QString &mimeType, const QByteArray &head, bool executableBit);

// The same for a file on disk (reads its head and its permissions).
OpenRisk openRiskOfFile(const QString &path, const QString &fileName, const QString &mimeType);

// The question asked before opening a risky file; empty for OpenRisk::none.
QString openRiskQuestion(OpenRisk risk, const QString &fileName);

} // namespace orvane
