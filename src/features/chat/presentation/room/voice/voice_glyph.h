#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The glyphs of voice messages and image sending, on a 24 × 24 grid scaled
// to the item: "mic", "mic-off", "lock", "lock-open", "chevron-up",
// "arrow-up", "play", "pause", "bin", "photos", "pen". Unknown names draw
// nothing.
class VoiceGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY glyphChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged FINAL)

public:
    explicit VoiceGlyph(QQuickItem *parent = nullptr);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

signals:
    void glyphChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
};

} // namespace orvane::chat
