/*
 * Builds the text that ClientError subclasses freeze into what(), and sorts errno values into
 * kinds that callers can branch on.
 */
#include "core/errors/client_errors.h"

#include <cerrno>

namespace orvane {

QString ClientError::toString() const
{
    return typeName() + QStringLiteral(": ") + m_message;
}

FileSystemException FileSystemException::fromErrno(QString message, QString path, int osErrno)
{
    Kind kind = Kind::Other;
    if (osErrno == ENOENT)
        kind = Kind::NotFound;
    else if (osErrno == EEXIST)
        kind = Kind::AlreadyExists;
    else if (osErrno == EACCES || osErrno == EPERM)
        kind = Kind::AccessDenied;
    // The number is kept beside the kind: ENOSPC becomes Other, yet toString() still prints its
    // system text.
    return FileSystemException(std::move(message), std::move(path), kind, osErrno);
}

QString FileSystemException::toString() const
{
    QString s = typeName() + QStringLiteral(": ") + message();
    if (!m_path.isEmpty())
        s += QStringLiteral(", path = '") + m_path + u'\'';
    // Tests for presence, not for a non-zero value.
    if (m_errno)
        s += QStringLiteral(" (OS Error: ") + qt_error_string(*m_errno) + QStringLiteral(", errno = ") +
             QString::number(*m_errno) + u')';
    return s;
}

} // namespace orvane
