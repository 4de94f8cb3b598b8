#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The HTTP layer's offline flag for QML: OfflineFlag.offline.
class OfflineFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)

public:
    static OfflineFlag *instance();
    static OfflineFlag *create(QQmlEngine *, QJSEngine *);
    bool offline() const;

signals:
    void offlineChanged();

private:
    OfflineFlag();
};

} // namespace orvane
