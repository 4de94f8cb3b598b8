#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::identity {

// Closes the crop page an item lies on: with the written file's path, or
// with nothing when the user gives up.
class AvatarCropCloser : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AvatarCropCloser(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void accept(QQuickItem *item, const QString &path) const;
    Q_INVOKABLE void cancel(QQuickItem *item) const;
};

} // namespace orvane::identity
