#pragma once

#include <QString>
#include <exception>
#include <string>

namespace orvane {

// A failure of the native media service (or of the bridge's own fallbacks):
// a code and a Chinese message that a toast can show as it stands.
class MediaBridgeException : public std::exception {
public:
    MediaBridgeException(QString code, QString message);

    const QString &code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }

    // "MediaBridgeException(<code>): <message>"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_code;
    QString m_message;
    std::string m_what;
};

} // namespace orvane
