/*
 * Turns exceptions and Qt error codes into text, and that text or the exception's type into
 * ApiExceptions. An exception_ptr can only be examined by rethrowing it, so the methods here
 * select by catch clause. classify picks its code by searching the text that describe returns,
 * while classifyKnownClientError goes by type and uses describe just for the details. Both take
 * the user's message from ErrorMessages. The two functions for Qt errors write the phrases that
 * classify searches for, so changing a phrase or a search word can change the resulting code.
 */
#include "core/errors/network_failure.h"

#include "core/errors/client_errors.h"
#include "core/errors/error_messages.h"
#include "core/json/json_format_exception.h"
#include "core/platform/platform_channels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <boost/json.hpp>
#include <filesystem>
#include <simdjson.h>

namespace orvane {

namespace {

// The result is a view into `b`, so the array must outlive it. In nativeDetails the temporary
// array lives until the end of the statement, by which time the object has copied the characters.
boost::json::string_view utf8(const QByteArray &b)
{
    return {b.constData(), size_t(b.size())};
}

boost::json::object nativeDetails(const QString &description, const char *key, const QString &value)
{
    boost::json::object o;
    o["native"] = utf8(description.toUtf8());
    o[key] = utf8(value.toUtf8());
    return o;
}

// QVariant::toString gives no text for a map, so containers are written as compact JSON instead.
QString variantText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QJsonValue j = QJsonValue::fromVariant(v);
        // QJsonDocument takes an object or an array, hence the split: maps and hashes convert to
        // objects, both list types to arrays.
        const QJsonDocument doc = j.isObject() ? QJsonDocument(j.toObject()) : QJsonDocument(j.toArray());
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }
    default:
        return v.toString();
    }
}

// Other Boost libraries throw the same system_error type, so only the category tells a JSON error
// apart. The syntax code serves just to reach that category; the actual error may be a different
// JSON code.
bool isBoostJsonError(const boost::system::system_error &e)
{
    return e.code().category() == boost::json::make_error_code(boost::json::error::syntax).category();
}

QString utf8Text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Clauses are tried from top to bottom, so std::exception must stay below the specific types: a
// type derived from it would otherwise lose its own format and be reduced to what().
QString NetworkFailure::describe(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.toString();
    } catch (const PlatformException &e) {
        // Only the parts that exist are joined: code "io", message "denied" and details {"a":1}
        // give `io · denied · {"a":1}`.
        QStringList parts{e.code};
        if (e.message)
            parts << *e.message;
        // A null variant converts to empty text and would leave a dangling separator at the end.
        if (e.details.isValid() && !e.details.isNull())
            parts << variantText(e.details);
        return parts.join(QStringLiteral(" · "));
    } catch (const MissingPluginException &e) {
        return QStringLiteral("MissingPluginException(") + utf8Text(e.what()) + u')';
    } catch (const HttpClientException &e) {
        return e.message();
    } catch (const SocketException &e) {
        return e.osError() ? e.message() + QStringLiteral(" · ") + *e.osError() : e.message();
    } catch (const TlsException &e) {
        // The prefix also steers classify: "bad record" alone matches no search word, but "TLS:
        // bad record" contains "tls" and becomes NETWORK_TLS_FAILED.
        return (e.isHandshake() ? QStringLiteral("TLS handshake: ") : QStringLiteral("TLS: ")) + e.message();
    } catch (const ClientError &e) {
        return e.toString();
    } catch (const JsonFormatException &e) {
        return e.toString();
    } catch (const JsonParseException &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return utf8Text(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

ApiException NetworkFailure::classify(std::exception_ptr error, const QUrl &uri)
{
    bool timeout = false;
    try {
        // A null error skips the rethrow; describe then returns "null", which matches no word, so
        // the result is NETWORK_UNREACHABLE, or NETWORK_LOOPBACK for a loopback host.
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e;
    } catch (const TimeoutException &) {
        // Remembered by type, so the code does not depend on the exception's text containing
        // "timeout".
        timeout = true;
    } catch (...) {
    }

    const QString description = describe(error);
    // The search runs on lower-cased text, so the words listed below must be lower case to match
    // at all.
    const QString text = description.toLower();
    auto any = [&](std::initializer_list<const char16_t *> words) {
        for (const char16_t *w : words) {
            if (text.contains(QStringView(w)))
                return true;
        }
        return false;
    };

    // The first matching group wins, so the order matters when a text fits several. "TLS
    // handshake: connection timed out" is a timeout, not a TLS failure, and "failed to connect:
    // timeout" never reaches the refused group.
    QString code;
    if (timeout || any({u"timeout", u"timed out"}))
        code = QStringLiteral("NETWORK_TIMEOUT");
    else if (any({u"cleartext"}))
        code = QStringLiteral("NETWORK_CLEARTEXT_BLOCKED");
    else if (any({u"unknownhost", u"unable to resolve host", u"failed host lookup", u"no address associated",
                  u"nodename nor servname", u"hostname could not be found"}))
        code = QStringLiteral("NETWORK_DNS_FAILED");
    else if (any({u"ssl", u"tls", u"certificate", u"handshake", u"secure connection"}))
        code = QStringLiteral("NETWORK_TLS_FAILED");
    else if (any({u"refused", u"failed to connect", u"could not connect", u"connectexception"}))
        code = QStringLiteral("NETWORK_REFUSED");
    else
        code = QStringLiteral("NETWORK_UNREACHABLE");

    // A loopback target replaces every code except the timeout: "connection refused" for localhost
    // becomes NETWORK_LOOPBACK, while "connection timed out" there stays NETWORK_TIMEOUT.
    if (code != u"NETWORK_TIMEOUT" && isLoopback(uri))
        code = QStringLiteral("NETWORK_LOOPBACK");

    return ApiException(code, ErrorMessages::messageFor(code), std::nullopt, std::nullopt,
                        nativeDetails(description, "host", uri.host()), true);
}

// Decides by exception type, not by words in the text. A null error, or one that no clause
// accepts, gives nullopt, which leaves the choice of code to the caller.
std::optional<ApiException> NetworkFailure::classifyKnownClientError(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    QString code;
    QString type;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e;
    } catch (const MissingPluginException &) {
        code = QStringLiteral("CLIENT_PLUGIN_MISSING");
        type = QStringLiteral("MissingPluginException");
    } catch (const PlatformException &e) {
        // Only the platform code is searched, not the message: "KeyStoreError" becomes
        // CLIENT_STORAGE_FAILED, "camera_denied" becomes CLIENT_PLATFORM_ERROR.
        const QString lower = e.code.toLower();
        code = lower.contains(u"storage") || lower.contains(u"keystore") ? QStringLiteral("CLIENT_STORAGE_FAILED")
                                                                         : QStringLiteral("CLIENT_PLATFORM_ERROR");
        type = QStringLiteral("PlatformException");
    } catch (const FileSystemException &e) {
        code = QStringLiteral("CLIENT_STORAGE_FAILED");
        type = e.typeName();
    } catch (const std::filesystem::filesystem_error &) {
        code = QStringLiteral("CLIENT_STORAGE_FAILED");
        type = QStringLiteral("std::filesystem::filesystem_error");
    } catch (const JsonFormatException &) {
        code = QStringLiteral("INVALID_RESPONSE");
        type = QStringLiteral("JsonFormatException");
    } catch (const JsonParseException &) {
        code = QStringLiteral("INVALID_RESPONSE");
        type = QStringLiteral("JsonParseException");
    } catch (const simdjson::simdjson_error &) {
        code = QStringLiteral("INVALID_RESPONSE");
        type = QStringLiteral("simdjson::simdjson_error");
    } catch (const boost::system::system_error &e) {
        // Errors from other Boost libraries are not malformed data, so they count as unknown.
        if (!isBoostJsonError(e))
            return std::nullopt;
        code = QStringLiteral("INVALID_RESPONSE");
        type = QStringLiteral("boost::system::system_error");
    } catch (...) {
        return std::nullopt;
    }
    // describe rethrows the same pointer a second time, which is allowed. The final false marks
    // this as not a network failure, unlike the result of classify.
    return ApiException(code, ErrorMessages::messageFor(code), std::nullopt, std::nullopt,
                        nativeDetails(describe(error), "type", type), false);
}

// Compares the host as text without any lookup, so a name that merely resolves to this machine
// does not count.
bool NetworkFailure::isLoopback(const QUrl &uri)
{
    const QString host = uri.host().toLower();
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1" || host == u"[::1]" || host == u"10.0.2.2";
}

// Lists every code that classify assigns itself. A code added there has to be added here too, or
// its failures will not count as offline.
bool NetworkFailure::isOfflineClass(const QString &code)
{
    return code == u"NETWORK_UNREACHABLE" || code == u"NETWORK_TIMEOUT" || code == u"NETWORK_DNS_FAILED" ||
           code == u"NETWORK_REFUSED" || code == u"NETWORK_TLS_FAILED" || code == u"NETWORK_CLEARTEXT_BLOCKED" ||
           code == u"NETWORK_LOOPBACK";
}

// Each text is also input for classify: HostNotFoundError gives "failed host lookup" and so
// NETWORK_DNS_FAILED. A text without any search word, such as "connection closed by the server",
// ends as NETWORK_UNREACHABLE.
QString NetworkFailure::describeNetworkError(QNetworkReply::NetworkError error, const QString &errorString)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::TimeoutError:
        return QStringLiteral("connection timed out");
    case E::ProxyTimeoutError:
        return QStringLiteral("proxy connection timed out");
    case E::HostNotFoundError:
        return QStringLiteral("failed host lookup");
    case E::ProxyNotFoundError:
        return QStringLiteral("failed host lookup (proxy)");
    case E::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case E::ProxyConnectionRefusedError:
        return QStringLiteral("proxy connection refused");
    case E::SslHandshakeFailedError:
        // The prefix alone carries "tls" and "handshake"; the substitute only keeps the text from
        // ending after the colon when Qt supplies none.
        return QStringLiteral("TLS handshake: ") +
               (errorString.isEmpty() ? QStringLiteral("the secure connection could not be established") : errorString);
    case E::RemoteHostClosedError:
        return QStringLiteral("connection closed by the server");
    case E::ProxyConnectionClosedError:
        return QStringLiteral("proxy connection closed");
    case E::OperationCanceledError:
        return QStringLiteral("request aborted");
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
        return QStringLiteral("network unreachable");
    case E::TooManyRedirectsError:
        return QStringLiteral("too many redirects");
    case E::InsecureRedirectError:
        return QStringLiteral("redirect from https to http refused");
    case E::ProxyAuthenticationRequiredError:
        return QStringLiteral("proxy authentication required");
    case E::UnknownProxyError:
        return QStringLiteral("proxy error");
    case E::ProtocolUnknownError:
        return QStringLiteral("unsupported URL scheme");
    case E::UnknownNetworkError:
        return QStringLiteral("network error");
    default:
        // Keeps Qt's number for errors without a phrase: ContentNotFoundError gives "network error
        // 203".
        return QStringLiteral("network error %1").arg(int(error));
    }
}

// Cases shared with describeNetworkError use identical phrases, so the same fault gets the same
// code whether a request or a bare socket reported it.
QString NetworkFailure::describeSocketError(QAbstractSocket::SocketError error, const QString &errorString)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::SocketTimeoutError:
        return QStringLiteral("connection timed out");
    case E::ProxyConnectionTimeoutError:
        return QStringLiteral("proxy connection timed out");
    case E::HostNotFoundError:
        return QStringLiteral("failed host lookup");
    case E::ProxyNotFoundError:
        return QStringLiteral("failed host lookup (proxy)");
    case E::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case E::ProxyConnectionRefusedError:
        return QStringLiteral("proxy connection refused");
    case E::SslHandshakeFailedError:
        return QStringLiteral("TLS handshake: ") +
               (errorString.isEmpty() ? QStringLiteral("the secure connection could not be established") : errorString);
    case E::SslInternalError:
    case E::SslInvalidUserDataError:
        // Without the prefix, "internal error" would match no search word and be classified as
        // NETWORK_UNREACHABLE.
        return QStringLiteral("TLS: ") + (errorString.isEmpty() ? QStringLiteral("internal error") : errorString);
    case E::RemoteHostClosedError:
        return QStringLiteral("connection closed by the server");
    case E::ProxyConnectionClosedError:
        return QStringLiteral("proxy connection closed");
    case E::NetworkError:
    case E::TemporaryError:
        return QStringLiteral("network unreachable");
    case E::ProxyAuthenticationRequiredError:
        return QStringLiteral("proxy authentication required");
    default:
        // AddressInUseError, for example, gives "socket error 8".
        return QStringLiteral("socket error %1").arg(int(error));
    }
}

} // namespace orvane
