#pragma once

#include "features/attachments/application/attachment_services.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// A pen stroke over an image, in the image's own pixels.
struct AnnotationStroke {
    QColor color;
    qreal width = 6;
    QList<QPointF> points;
};

// "<base name>-标注.png" for a picked file name ("现场.jpg" → "现场-标注.png").
QString annotatedFileName(const QString &fileName);

// Draws the strokes over the image at `imagePath` and writes a PNG to
// `outPath` (through a temporary name, then renamed). False when the image
// cannot be read or the PNG cannot be written.
bool renderAnnotatedImage(const QString &imagePath, const QList<AnnotationStroke> &strokes, const QString &outPath);

// The single-image annotation page's state: the strokes drawn so far (in
// image pixels, the view's points mapped through its scale), undo, clear and
// the export into the attachment work folder.
class AnnotationSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged FINAL)
    Q_PROPERTY(QString imagePath READ imagePath WRITE setImagePath NOTIFY imageChanged FINAL)
    Q_PROPERTY(QString workDirectory READ workDirectory WRITE setWorkDirectory NOTIFY workDirectoryChanged FINAL)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageChanged FINAL)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY imageChanged FINAL)
    Q_PROPERTY(int strokeCount READ strokeCount NOTIFY strokesChanged FINAL)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor NOTIFY penColorChanged FINAL)
    Q_PROPERTY(QStringList penColors READ penColors CONSTANT FINAL)
    // Where the annotated file goes when no work directory is given: the
    // services' work folder (the editor sets them).
    Q_PROPERTY(orvane::attachments::AttachmentServicesController *services READ services WRITE setServices NOTIFY
                   servicesChanged FINAL)

public:
    explicit AnnotationSheet(QObject *parent = nullptr);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);
    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &path);
    QString workDirectory() const { return m_workDirectory; }
    void setWorkDirectory(const QString &dir);
    QSize imageSize() const { return m_imageSize; }
    QUrl imageUrl() const { return m_imagePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_imagePath); }
    int strokeCount() const { return int(m_strokes.size()); }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    QStringList penColors() const;
    attachments::AttachmentServicesController *services() const { return m_services; }
    void setServices(attachments::AttachmentServicesController *services);
    const QList<AnnotationStroke> &strokes() const { return m_strokes; }

    // A stroke in view coordinates of a picture shown at `scale` (view pixels per image pixel).
    Q_INVOKABLE void beginStroke(qreal x, qreal y, qreal scale);
    Q_INVOKABLE void extendStroke(qreal x, qreal y, qreal scale);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void clear();
    // Strokes of the picture in view coordinates for drawing: [{color, width, points: [x, y, …]}].
    Q_INVOKABLE QVariantList strokesAt(qreal scale) const;
    // Writes the annotated PNG; the result of the page: {path, name, mimeType}, or empty on failure.
    Q_INVOKABLE QVariantMap exportAnnotated() const;
    // 完成: writes the annotated PNG and says exported(result) once it is
    // there; a failure says nothing more than its toast.
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void fileNameChanged();
    // imagePath, imageSize, imageUrl
    void imageChanged();
    void workDirectoryChanged();
    void penColorChanged();
    // A stroke began, grew or went (strokeCount, strokesAt).
    void strokesChanged();
    void servicesChanged();
    void exported(const QVariantMap &result);

private:
    QString m_fileName;
    QString m_imagePath;
    QString m_workDirectory;
    QSize m_imageSize;
    QColor m_penColor{QStringLiteral("#ff3b30")};
    QList<AnnotationStroke> m_strokes;
    QPointer<attachments::AttachmentServicesController> m_services;
};

} // namespace orvane
