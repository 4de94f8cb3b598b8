#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QQuickItem;
class QJSEngine;

namespace orvane::identity {

// Where a focused field is scrolled: its top at (V × 0.45) / H of the
// viewport, clamped to 0.12..0.5, where H is the screen height and V the part
// above the keyboard (H minus the inset, clamped to 1..H). Returns the
// viewport's new content offset, held within the content.
double revealAlignment(double screenHeight, double keyboardInset);
double revealContentY(double fieldTopInContent, double viewportHeight, double contentHeight, double screenHeight,
                      double keyboardInset);

// What the sign-in fields ask of C++: the input filters, the input-method
// hints, and the host's secure keyboard entry.
class AuthFields : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int passwordHints READ passwordHints CONSTANT FINAL)
    Q_PROPERTY(int digitHints READ digitHints CONSTANT FINAL)
    Q_PROPERTY(int emailHints READ emailHints CONSTANT FINAL)

public:
    int passwordHints() const;
    int digitHints() const;
    int emailHints() const;

    // Filters the edit just made in a text input (its text and cursorPosition):
    // visible ASCII for a password field, digits for a code field. True when a
    // password field dropped something (it then shows its ASCII hint).
    Q_INVOKABLE static bool filterEdit(QObject *input, bool password, bool digitsOnly);
    // setSecureTextInput {enabled} on orvane/macos_setup, not waited for; a
    // failing or missing host changes nothing.
    Q_INVOKABLE static void syncSecureInput(bool enabled);

    // Scrolls the nearest enclosing Flickable so that `field` stands at the
    // reveal alignment, over 240 ms (ease-out cubic); keyboardInset is the
    // on-screen keyboard's height (0 on the desktop).
    Q_INVOKABLE static void reveal(QQuickItem *field, double keyboardInset);

    static AuthFields *create(QQmlEngine *, QJSEngine *);
    static AuthFields *instance();

private:
    AuthFields() = default;
};

} // namespace orvane::identity
