#pragma once

// Paths of the service API built from ids. Ids come from the service but also
// from outside (notification payloads, scanned codes), so every id is one
// percent-encoded path segment: "?", "#", "%", blanks and non-ASCII text are
// encoded, and an id that could name another resource ("/" inside, empty,
// "." or "..") is refused before anything is sent.

#include <QString>
#include <initializer_list>

namespace orvane {

// The id percent-encoded as one path segment (RFC 3986 unreserved characters
// stay as they are). An id that cannot be one segment fails with ApiException
// INVALID_ID (pages report it like any other refusal); nothing is sent.
QString pathSegment(const QString &id);

// "/" + the parts joined: literal parts as given, ids through pathSegment.
// Literal parts are written by the client and never hold an id.
struct PathPart {
    PathPart(const char *literal) : text(QString::fromLatin1(literal)), isId(false) {}
    static PathPart id(QString value) { return PathPart(std::move(value), true); }
    QString text;
    bool isId;

private:
    PathPart(QString value, bool id) : text(std::move(value)), isId(id) {}
};

QString apiPath(std::initializer_list<PathPart> parts);

} // namespace orvane
