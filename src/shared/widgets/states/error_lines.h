#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace orvane {

// What an error block or an error toast says about any thrown object: the
// sentence, and the code, request id or type that go on the smaller line.
struct ErrorLines {
    QString message;
    std::optional<QString> code;      // for a known failure
    std::optional<QString> requestId; // when the service gave one
    std::optional<QString> typeName;  // for anything else
    bool isNetwork = false;

    // A known failure (an ApiException or a client failure mapped to a code)
    // gives its user message, code and request id; anything else gives the
    // readable description (secrets redacted) and the name of its type.
    static ErrorLines of(std::exception_ptr error);

    // "错误码 CODE · 追踪 REQ" for error views and toasts ("" without either).
    QString viewDetail() const;
    // "错误码 CODE（REQ）" or "异常类型 Type" for the error state card.
    QString stateDetail() const;
};

// The dynamic type's readable name ("std::runtime_error"), or "unknown".
QString exceptionTypeName(std::exception_ptr error);

} // namespace orvane
