/*
 * Collects pen strokes over a picture and writes the picture with the strokes as a PNG. View
 * coordinates are divided by the scale on the way in and multiplied by it on the way out, so
 * zooming does not alter the stored strokes. setImagePath has to come before drawing, because
 * beginStroke needs a valid image size, and a changed path discards the strokes so far. finish
 * runs exportAnnotated, which picks the target folder, calls renderAnnotatedImage and reports a
 * failure as a toast.
 */
#include "features/attachments/presentation/annotate/annotation_sheet.h"

#include "core/errors/api_exception.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/application/attachment_services.h"
#include "features/attachments/domain/open_rule.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

namespace orvane {

QString annotatedFileName(const QString &fileName)
{
    // Only the last suffix is dropped: "a.tar.gz" gives "a.tar-标注.png".
    QString base = QFileInfo(safeOpenFileName(fileName)).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("图片");
    return base + QStringLiteral("-标注.png");
}

bool renderAnnotatedImage(const QString &imagePath, const QList<AnnotationStroke> &strokes, const QString &outPath)
{
    QImageReader reader(imagePath);
    // Applies the orientation stored in the file, as setImagePath does for the size; without it
    // the strokes of a rotated photo would land in the wrong place.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    // QPainter cannot draw on indexed images, and this format keeps the transparency of the
    // source.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const AnnotationStroke &s : strokes) {
            if (s.points.isEmpty())
                continue;
            QPen pen(s.color, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(pen);
            // A path with one point has no line to stroke, while drawPoint with a round cap leaves
            // a dot as wide as the pen.
            if (s.points.size() == 1) {
                painter.drawPoint(s.points.first());
                continue;
            }
            // One path per stroke gives smooth joins, and a translucent colour does not darken
            // where segments meet.
            QPainterPath path(s.points.first());
            for (qsizetype i = 1; i < s.points.size(); ++i)
                path.lineTo(s.points.at(i));
            painter.drawPath(path);
        }
    }
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    // The temporary file lies next to the target, so the rename stays within one folder.
    const QString temp = outPath + QStringLiteral(".part-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!image.save(temp, "PNG")) {
        QFile::remove(temp);
        return false;
    }
    // Rights are narrowed before the rename, while the file still has its temporary name.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QFile::rename does not overwrite an existing file, so an old target has to go first.
    QFile::remove(outPath);
    if (!QFile::rename(temp, outPath)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

AnnotationSheet::AnnotationSheet(QObject *parent) : QObject(parent) {}

void AnnotationSheet::setFileName(const QString &name)
{
    if (name == m_fileName)
        return;
    m_fileName = name;
    Q_EMIT fileNameChanged();
}

void AnnotationSheet::setImagePath(const QString &path)
{
    if (path == m_imagePath)
        return;
    m_imagePath = path;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // reader.size() is the size before rotation. The flag is also part of the 270 degree turn, so
    // a 4000x3000 photo stored with a quarter turn gives 3000x4000.
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    m_imageSize = size.isValid() ? size : QSize();
    const bool hadStrokes = !m_strokes.isEmpty();
    // Stroke points are pixels of the old picture. They go before imageChanged is emitted, so its
    // handlers already see an empty list.
    m_strokes.clear();
    Q_EMIT imageChanged();
    if (hadStrokes)
        Q_EMIT strokesChanged();
}

void AnnotationSheet::setWorkDirectory(const QString &dir)
{
    if (dir == m_workDirectory)
        return;
    m_workDirectory = dir;
    Q_EMIT workDirectoryChanged();
}

void AnnotationSheet::setPenColor(const QColor &color)
{
    if (color == m_penColor)
        return;
    m_penColor = color;
    Q_EMIT penColorChanged();
}

void AnnotationSheet::setServices(attachments::AttachmentServicesController *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

QStringList AnnotationSheet::penColors() const
{
    return {QStringLiteral("#ff3b30"), QStringLiteral("#ffcc00"), QStringLiteral("#34c759"), QStringLiteral("#0a84ff"),
            QStringLiteral("#ffffff")};
}

void AnnotationSheet::beginStroke(qreal x, qreal y, qreal scale)
{
    // Pen width is stored in image pixels: scale 0.5 gives 8, and above scale 2 the minimum of 2
    // takes over.
    if (scale <= 0 || !m_imageSize.isValid())
        return;
    // The pen is 4 view points wide whatever the zoom.
    m_strokes.append(AnnotationStroke{m_penColor, std::max<qreal>(2, 4 / scale), {QPointF(x / scale, y / scale)}});
    Q_EMIT strokesChanged();
}

void AnnotationSheet::extendStroke(qreal x, qreal y, qreal scale)
{
    if (scale <= 0 || m_strokes.isEmpty())
        return;
    // Holds the point inside the picture: at scale 0.5 on an image 800 wide, x = 450 maps to 900
    // and is stored as 800.
    const QPointF p(std::clamp(x / scale, 0.0, qreal(m_imageSize.width())),
                    std::clamp(y / scale, 0.0, qreal(m_imageSize.height())));
    m_strokes.last().points.append(p);
    Q_EMIT strokesChanged();
}

void AnnotationSheet::undo()
{
    if (m_strokes.isEmpty())
        return;
    m_strokes.removeLast();
    Q_EMIT strokesChanged();
}

void AnnotationSheet::clear()
{
    if (m_strokes.isEmpty())
        return;
    m_strokes.clear();
    Q_EMIT strokesChanged();
}

QVariantList AnnotationSheet::strokesAt(qreal scale) const
{
    QVariantList out;
    for (const AnnotationStroke &s : m_strokes) {
        QVariantList points;
        for (const QPointF &p : s.points) {
            points.append(p.x() * scale);
            points.append(p.y() * scale);
        }
        // QColor::name() gives "#rrggbb", so an alpha value is not passed on.
        out.append(QVariantMap{{QStringLiteral("color"), s.color.name()},
                               {QStringLiteral("width"), s.width * scale},
                               {QStringLiteral("points"), points}});
    }
    return out;
}

QVariantMap AnnotationSheet::exportAnnotated() const
{
    // A work directory set on the sheet wins; the services are asked only when it is empty. With
    // neither, dir stays empty and the export fails below.
    const QString dir = !m_workDirectory.isEmpty() || !m_services ? m_workDirectory : m_services->workDirectory();
    const QString name = annotatedFileName(m_fileName);
    const QString out = dir + QStringLiteral("/annotated-") + QString::number(QDateTime::currentMSecsSinceEpoch()) +
                        QStringLiteral(".png");
    // The empty check must come first, as `out` would otherwise point into the root folder.
    if (dir.isEmpty() || !renderAnnotatedImage(m_imagePath, m_strokes, out)) {
        OrvaneToast::error(
            ApiException(QStringLiteral("ANNOTATION_FAILED"), QStringLiteral("标注图片保存失败，请重试。")));
        return {};
    }
    return {{QStringLiteral("path"), out},
            {QStringLiteral("name"), name},
            {QStringLiteral("mimeType"), QStringLiteral("image/png")}};
}

void AnnotationSheet::finish()
{
    // An empty map means the failure has already been shown.
    const QVariantMap result = exportAnnotated();
    if (!result.isEmpty())
        emit exported(result);
}

} // namespace orvane
