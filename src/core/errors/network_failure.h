#pragma once

#include "core/errors/api_exception.h"

#include <QAbstractSocket>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

namespace orvane {

// Turns failures of any kind into ApiExceptions with the client's codes.
// Errors are passed as std::exception_ptr (std::current_exception() in a catch).
//
// Known kinds: ApiException, HttpClientException, TimeoutException,
// SocketException, TlsException, FileSystemException (core/errors/client_errors.h),
// PlatformException and MissingPluginException (core/platform/platform_channels.h),
// JsonFormatException and JsonParseException (core/json/json_format_exception.h),
// std::filesystem::filesystem_error, simdjson and Boost.JSON parse errors.
class NetworkFailure {
public:
    // For an error thrown while sending a request to `uri`: an ApiException is
    // returned unchanged; anything else becomes a network code by its
    // description, with details {native, host} and isNetwork set.
    static ApiException classify(std::exception_ptr error, const QUrl &uri);

    // A readable one-line description of any error.
    static QString describe(std::exception_ptr error);

    // Missing native handlers, platform errors, storage and malformed data as
    // ApiExceptions (details {native, type}); nothing for other errors.
    static std::optional<ApiException> classifyKnownClientError(std::exception_ptr error);

    // localhost, 127.0.0.1, ::1 and 10.0.2.2 (the host, case-insensitive).
    static bool isLoopback(const QUrl &uri);

    // The seven network (offline-class) codes: proof that the service cannot be reached.
    static bool isOfflineClass(const QString &code);

    // Descriptions of Qt's network errors for the native transport: they carry
    // the words the classification looks for ("timed out", "failed host lookup",
    // "connection refused", "TLS handshake: ..."). errorString is Qt's own text;
    // it is added only where it cannot mislead the classification (TLS).
    static QString describeNetworkError(QNetworkReply::NetworkError error, const QString &errorString = {});
    static QString describeSocketError(QAbstractSocket::SocketError error, const QString &errorString = {});
};

} // namespace orvane
