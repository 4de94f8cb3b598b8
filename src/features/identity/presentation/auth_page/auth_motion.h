#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::identity {

// The splash page at brand progress v (0..1): the mark's and the text's entrance.
struct SplashFrame {
    double markOpacity = 1;
    double markScale = 1;
    double markDrop = 0; // px down
    double wingX = 0;
    double wingY = 0;
    double wingScale = 1;
    double textOpacity = 1;
    double textDrop = 0;
};
SplashFrame splashFrame(double v);

// The brand panel's aura at controller value t (0..1).
struct BrandAura {
    double accentAlpha = 0;
    double goldAlpha = 0;
    double markLift = 0; // px, negative is up
    double wingY = 0;
    double wingScale = 1;
};
BrandAura brandAura(double t, bool dark, bool animationsDisabled);

// The two as QML reads them.
class AuthMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE static QVariantMap splash(double v);
    Q_INVOKABLE static QVariantMap aura(double t, bool dark, bool animationsDisabled);

    static AuthMotion *create(QQmlEngine *, QJSEngine *);

private:
    AuthMotion() = default;
};

} // namespace orvane::identity
