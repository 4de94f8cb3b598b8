#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The reduce-motion gate. Every decorative or non-essential animation asks it
// before it moves. Both answers follow the platform's accessibility setting
// that asks applications to disable animations; the platform binding feeds
// that setting in through setPlatformDisablesAnimations().
//
// QML sees it as a singleton with the two answers as properties.
class AmbientMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool accents READ accents NOTIFY motionChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY motionChanged)

public:
    // One-shot accent motion may play (entrances, pops, shakes, confetti).
    static bool accents();
    // Continuous ambient motion may run (the mascot's life, loops).
    static bool enabled();

    // The platform's "disable animations" setting, false until reported.
    static bool platformDisablesAnimations();
    static void setPlatformDisablesAnimations(bool disable);

    // fn runs after every change of the gate. Returns a token for unsubscribe().
    static int subscribe(std::function<void()> fn);
    static void unsubscribe(int token);

    static AmbientMotion *instance();
    static AmbientMotion *create(QQmlEngine *, QJSEngine *);

signals:
    // Whether the platform lets ambient motion and accents run changed.
    void motionChanged();

private:
    // Private, so that QML takes the one instance from create().
    AmbientMotion() = default;
};

} // namespace orvane
