#pragma once

#include "features/settings/application/stocking_chart/stocking_chart_input.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::settings {

// The storage chart: one stockinged leg per datum whose stocking is pulled up
// to the datum's share, with the axes and a label under each leg. The legs
// and the axes are two painted children, so that a moving leg never repaints
// the texts. Pointer input over the legs (hover, press, rub, pull, poke) goes
// to the spring rig; a label opens what the input's tap target says.
//
// Height follows the width: clamp(width × 0.79, 228, 294), 320 wide when no
// width is given.
class CacheStockingChart : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::settings::CacheStockingChartInput input READ input WRITE setInput NOTIFY inputChanged FINAL)
    Q_PROPERTY(orvane::settings::CacheStockingLook look READ look WRITE setLook NOTIFY lookChanged FINAL)
    // The page's latch; the chart reports a held leg through it.
    Q_PROPERTY(orvane::settings::StockingChartLatch *latch READ latch WRITE setLatch NOTIFY latchChanged FINAL)
    // A leg is held (the last value reported to the latch).
    Q_PROPERTY(bool interacting READ interacting NOTIFY interactingChanged FINAL)

public:
    explicit CacheStockingChart(QQuickItem *parent = nullptr);
    ~CacheStockingChart() override;

    CacheStockingChartInput input() const { return m_input; }
    void setInput(const CacheStockingChartInput &input);
    CacheStockingLook look() const { return m_look; }
    void setLook(const CacheStockingLook &look);
    StockingChartLatch *latch() const { return m_latch; }
    void setLatch(StockingChartLatch *latch);
    bool interacting() const { return m_interacting; }

signals:
    void inputChanged();
    void lookChanged();
    void latchChanged();
    void interactingChanged();
    // A label with files was tapped: its category's name ("image", …) on the
    // category target, its keyId on the datum target.
    void categoryTapped(const QString &category);
    void datumTapped(const QString &keyId);

private:
    CacheStockingChartInput m_input;
    CacheStockingLook m_look;
    QPointer<StockingChartLatch> m_latch;
    bool m_interacting = false;
};

} // namespace orvane::settings
