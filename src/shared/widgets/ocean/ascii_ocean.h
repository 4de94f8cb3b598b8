#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {

class ClockTimer;

// One frame of the ASCII ocean: rows of characters from a fixed ramp, calm
// near the top and denser toward the bottom, the swell drifting with time.
struct AsciiOceanFrame {
    static constexpr QLatin1StringView ramp{" .,-~:=+*"};
    static QStringList render(int columns, int rows, double seconds);
};

// The ambient ocean drawn behind pages: fills its box, takes no input and is
// not exposed to accessibility. It moves only while it is visible in a
// window, the application is in the foreground and ambient motion is
// allowed; otherwise it shows a still frame and holds no timer.
class AsciiOcean : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)

public:
    static constexpr qint64 frameIntervalMs = 83; // about 12 frames a second

    explicit AsciiOcean(QQuickItem *parent = nullptr);
    ~AsciiOcean() override;

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool isAnimating() const { return bool(m_timer); }
    // The ocean's time in seconds (frozen while still).
    double seconds() const { return m_seconds; }

    QColor inkColor() const;
    static QFont font();
    void paint(QPainter *painter) override;

signals:
    void darkChanged();
    void animatingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void sync(const QQuickWindow *window);
    void step();

    bool m_dark = false;
    double m_seconds = 0;
    qint64 m_lastMs = 0;
    std::unique_ptr<ClockTimer> m_timer;
    int m_gateToken = 0;
    int m_lifecycleToken = 0;
};

} // namespace orvane
