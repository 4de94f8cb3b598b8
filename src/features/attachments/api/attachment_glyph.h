#pragma once

#include "features/attachments/api/attachment_models.h"
#include "shared/widgets/icons/glyph_item.h"
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The line icons of the attachment views, drawn on a 24-unit grid.
class AttachmentGlyph : public orvane::GlyphItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged FINAL)

public:
    explicit AttachmentGlyph(QQuickItem *parent = nullptr);

    double size() const { return m_size; }
    void setSize(double size);

    // Every name the item draws.
    static QStringList names();
    // The icon for a MIME type, for QML.
    Q_INVOKABLE static QString iconFor(const QString &mimeType) { return attachmentIcon(mimeType); }

signals:
    void sizeChanged();

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;

private:
    double m_size = 16;
};

} // namespace orvane
