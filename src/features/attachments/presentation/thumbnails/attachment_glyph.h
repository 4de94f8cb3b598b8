#pragma once

#include "features/attachments/domain/attachment_models.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The line icons of the attachment views, drawn on a 24-unit grid.
class AttachmentGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged FINAL)

public:
    explicit AttachmentGlyph(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double size() const { return m_size; }
    void setSize(double size);

    // Every name the item draws.
    static QStringList names();
    // The icon for a MIME type, for QML.
    Q_INVOKABLE static QString iconFor(const QString &mimeType) { return attachmentIcon(mimeType); }

    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 16;
};

} // namespace orvane
