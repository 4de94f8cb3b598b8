#pragma once

#include <QList>
#include <QString>
#include <boost/json/fwd.hpp>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace orvane {

// One validation message group of the service, localised: the field path and
// its messages joined by "；".
struct FieldError {
    QString path;
    QString text;
    bool operator==(const FieldError &) const = default;
};

// Every failure the client reports about the service, the network or a
// malformed response. Immutable; thrown by value, caught by const reference.
class ApiException : public std::exception {
public:
    ApiException(QString code, QString message, std::optional<int> httpStatus = std::nullopt,
                 std::optional<QString> requestId = std::nullopt);
    // With the error envelope's details (a caller that passes them includes <boost/json.hpp>).
    ApiException(QString code, QString message, std::optional<int> httpStatus, std::optional<QString> requestId,
                 std::optional<boost::json::object> details, bool isNetwork = false);

    // Upper snake case, the service's vocabulary or the client's own.
    const QString &code() const noexcept { return m_code; }
    // The service's message from the error envelope, or the client's own text.
    const QString &message() const noexcept { return m_message; }
    const std::optional<int> &httpStatus() const noexcept { return m_httpStatus; }
    const std::optional<QString> &requestId() const noexcept { return m_requestId; }
    // The error envelope's details, or null when there are none.
    const boost::json::object *details() const noexcept { return m_details.get(); }
    // True only for transport failures classified by NetworkFailure::classify.
    bool isNetwork() const noexcept { return m_isNetwork; }

    // The sentence a page shows (never the raw code or message).
    QString userMessage() const;
    // The service's validation messages per field (details.fields), localised,
    // in the order sent; a repeated path replaces the earlier text in place.
    QList<FieldError> fieldErrors() const;

    bool isAuthExpired() const;
    bool isVersionConflict() const;
    bool isPermissionDenied() const;
    bool isGateBlocked() const;

    // For logs: "ApiException(CODE http=409 requestId=r1) message".
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_code;
    QString m_message;
    std::optional<int> m_httpStatus;
    std::optional<QString> m_requestId;
    std::shared_ptr<const boost::json::object> m_details;
    bool m_isNetwork = false;
    std::string m_what;
};

} // namespace orvane
