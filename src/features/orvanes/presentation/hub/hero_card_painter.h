#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::orvanes {

// The hero card's painted layers, by mode. Tone: discs, an arc and a dot grid in
// tints of the base colour, behind the content. Glare: a white radial
// highlight of the given strength, centred at (glareX, glareY) of the size,
// over the content.
class HeroCardPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::orvanes::HeroCardPainter::Mode mode READ mode WRITE setMode NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double glare READ glare WRITE setGlare NOTIFY glareChanged FINAL)
    Q_PROPERTY(double glareX READ glareX WRITE setGlareX NOTIFY glareChanged FINAL)
    Q_PROPERTY(double glareY READ glareY WRITE setGlareY NOTIFY glareChanged FINAL)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged FINAL)

public:
    enum class Mode { Tone, Glare };
    Q_ENUM(Mode)

    explicit HeroCardPainter(QQuickItem *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode value);
    QColor baseColor() const { return m_base; }
    void setBaseColor(const QColor &value);
    double glare() const { return m_glare; }
    void setGlare(double value);
    double glareX() const { return m_glareX; }
    void setGlareX(double value);
    double glareY() const { return m_glareY; }
    void setGlareY(double value);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double value);

    void paint(QPainter *painter) override;

signals:
    // The card's mode, colour and corners.
    void lookChanged();
    // Every frame of a tilt.
    void glareChanged();

private:
    void paintTone(QPainter &p) const;
    void paintGlare(QPainter &p) const;

    Mode m_mode = Mode::Tone;
    QColor m_base = QColor(0x4C, 0x6F, 0xFF);
    double m_glare = 0;
    double m_glareX = 0.5;
    double m_glareY = 0.5;
    double m_radius = 28;
};

} // namespace orvane::orvanes
