#pragma once

// Failures that the transport and the file helpers throw. NetworkFailure
// describes and classifies them (see network_failure.h).

#include <QString>
#include <QUrl>
#include <exception>
#include <optional>
#include <string>

namespace orvane {

// Common base: a message and a fixed type name; what() is toString() in UTF-8.
class ClientError : public std::exception {
public:
    const QString &message() const noexcept { return m_message; }
    // "<TypeName>: <message>" (subclasses add their own parts).
    virtual QString toString() const;
    virtual QString typeName() const = 0;
    const char *what() const noexcept override { return m_what.c_str(); }

protected:
    explicit ClientError(QString message) : m_message(std::move(message)) {}
    // Each concrete class calls this at the end of its constructor, so that
    // what() never formats lazily (exceptions may be shared across threads).
    void fixText() { m_what = toString().toStdString(); }

private:
    QString m_message;
    std::string m_what;
};

// The HTTP client could not complete the exchange (the native layer reported
// an error, or gave no answer). Carries the request's URL.
class HttpClientException : public ClientError {
public:
    HttpClientException(QString message, QUrl url) : ClientError(std::move(message)), m_url(std::move(url))
    {
        fixText();
    }
    const QUrl &url() const noexcept { return m_url; }
    QString typeName() const override { return QStringLiteral("HttpClientException"); }

private:
    QUrl m_url;
};

// An operation did not finish in its allotted time.
class TimeoutException : public ClientError {
public:
    explicit TimeoutException(QString message = QStringLiteral("timed out")) : ClientError(std::move(message))
    {
        fixText();
    }
    QString typeName() const override { return QStringLiteral("TimeoutException"); }
};

// A socket failed; osError is the operating system's text when known.
class SocketException : public ClientError {
public:
    explicit SocketException(QString message, std::optional<QString> osError = std::nullopt)
        : ClientError(std::move(message)), m_osError(std::move(osError))
    {
        fixText();
    }
    const std::optional<QString> &osError() const noexcept { return m_osError; }
    QString typeName() const override { return QStringLiteral("SocketException"); }

private:
    std::optional<QString> m_osError;
};

// A TLS failure; handshake tells a failed handshake from other TLS errors.
class TlsException : public ClientError {
public:
    explicit TlsException(QString message, bool handshake = false)
        : ClientError(std::move(message)), m_handshake(handshake)
    {
        fixText();
    }
    bool isHandshake() const noexcept { return m_handshake; }
    QString typeName() const override
    {
        return m_handshake ? QStringLiteral("HandshakeException") : QStringLiteral("TlsException");
    }

private:
    bool m_handshake;
};

// A file or folder could not be read, written, created, renamed or removed.
class FileSystemException : public ClientError {
public:
    enum class Kind { Other, NotFound, AlreadyExists, AccessDenied };

    FileSystemException(QString message, QString path, Kind kind = Kind::Other,
                        std::optional<int> osErrno = std::nullopt)
        : ClientError(std::move(message)), m_path(std::move(path)), m_kind(kind), m_errno(osErrno)
    {
        fixText();
    }
    // From an errno value: the kind follows ENOENT, EEXIST, EACCES/EPERM.
    static FileSystemException fromErrno(QString message, QString path, int osErrno);

    const QString &path() const noexcept { return m_path; }
    Kind kind() const noexcept { return m_kind; }
    const std::optional<int> &osErrno() const noexcept { return m_errno; }
    QString typeName() const override { return QStringLiteral("FileSystemException"); }
    // "FileSystemException: <message>, path = '<path>' (OS Error: <text>, errno = <n>)"
    QString toString() const override;

private:
    QString m_path;
    Kind m_kind;
    std::optional<int> m_errno;
};

} // namespace orvane
