#pragma once

// What the attachment annotation page hands back to the field or the preview
// that opened it (openAnnotationPage in AnnotationOpening.qml).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::attachments {

// What the page hands back: the written PNG, its name for the user and its type.
class AnnotationPageResult {
    Q_GADGET
    QML_VALUE_TYPE(annotationPageResult)
    Q_PROPERTY(QString path MEMBER path FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString mimeType MEMBER mimeType FINAL)
    Q_PROPERTY(bool valid READ valid FINAL)
public:
    QString path;
    QString name;
    QString mimeType;
    // False for "nothing": the page was left without a picture.
    bool valid() const { return !path.isEmpty(); }
    bool operator==(const AnnotationPageResult &) const = default;
};

} // namespace orvane::attachments
