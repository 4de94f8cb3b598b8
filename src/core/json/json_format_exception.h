#pragma once

// Header-only on purpose: the error model (core/errors) recognises these
// exceptions without linking the JSON library, which itself links the errors.

#include <QString>
#include <exception>
#include <string>

namespace orvane {

// A strict reader found a value of the wrong type (or a malformed date-time).
// The message names the field path and the type actually found.
class JsonFormatException : public std::exception {
public:
    explicit JsonFormatException(QString message) : m_message(std::move(message)), m_what(toString().toStdString()) {}

    const QString &message() const noexcept { return m_message; }
    QString toString() const { return QStringLiteral("JsonFormatException: ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// A body that is not JSON text at all.
class JsonParseException : public std::exception {
public:
    explicit JsonParseException(QString message) : m_message(std::move(message)), m_what(toString().toStdString()) {}

    const QString &message() const noexcept { return m_message; }
    QString toString() const { return QStringLiteral("JsonParseException: ") + m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace orvane
