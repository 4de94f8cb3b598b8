#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The room page's line icons on a 24 × 24 grid: "pin", "folder", "list",
// "bell-off", "double-down", "arrow-down", "arrow-up".
class RoomGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY glyphChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged FINAL)
public:
    explicit RoomGlyph(QQuickItem *parent = nullptr);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

signals:
    void glyphChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
};

} // namespace orvane::chat
