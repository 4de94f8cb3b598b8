#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The kit's line icons, drawn as paths: close, chevron-right, check, back,
// copy, info, clock, blocked, check-circle, question, plus, more, trash,
// share, send, play, edit. Unknown names draw nothing.
class KitIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)

public:
    explicit KitIcon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &n);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    double size() const { return m_size; }
    void setSize(double s);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    QString m_name;
    QColor m_color = Qt::black;
    double m_size = 18;
};

} // namespace orvane
