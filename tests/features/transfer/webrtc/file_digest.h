#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace orvane::test {

// The lower-case hexadecimal SHA-256 of a file, read in pieces; empty when it
// cannot be read.
inline QString sha256OfFile(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace orvane::test
