#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::identity {

// What the sign-in fields ask of C++: the password filter and the host's
// secure keyboard entry.
class AuthFields : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // {text, caret, rejected} of filterAsciiPassword.
    Q_INVOKABLE static QVariantMap filterPassword(const QString &text, int caret);
    // setSecureTextInput {enabled} on orvane/macos_setup, not waited for; a
    // failing or missing host changes nothing.
    Q_INVOKABLE static void syncSecureInput(bool enabled);

    static AuthFields *create(QQmlEngine *, QJSEngine *);
    static AuthFields *instance();

private:
    AuthFields() = default;
};

} // namespace orvane::identity
