#pragma once

#include <QString>
#include <stdexcept>

namespace orvane {

// An optional member of a model that is present with a type the model does not
// accept (a sticker that is text, an avatar preset that is a number). Unlike
// JsonFormatException it is not a malformed response in the service's sense:
// it passes through the response parsing unchanged.
class JsonTypeError : public std::runtime_error {
public:
    explicit JsonTypeError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace orvane
