#pragma once

// What a page hands the storage chart: its legs with the total the callout
// percentages are taken of and what a label tap opens, the look from the
// chart settings, and the latch through which the chart tells the page that a
// leg is held (the page stops scrolling meanwhile).

#include "features/settings/domain/cache_stocking_types.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::settings {

// What a tap on a label with files opens: nothing (the leg only wobbles), the
// leg's category (the local card) or the leg itself (the cloud card).
enum class StockingTapTarget { none, category, datum };

class CacheStockingChartInput {
    Q_GADGET
    QML_VALUE_TYPE(cacheStockingChartInput)
    Q_PROPERTY(int legCount READ legCount FINAL)

public:
    QList<CacheStockingDatum> data; // one leg per datum, left to right
    qint64 totalBytes = 0;
    StockingTapTarget tapTarget = StockingTapTarget::none;

    int legCount() const { return int(data.size()); }
    friend bool operator==(const CacheStockingChartInput &, const CacheStockingChartInput &) = default;
};

// The chart settings' looks (the switch itself stays with the page).
class CacheStockingLook {
    Q_GADGET
    QML_VALUE_TYPE(cacheStockingLook)

public:
    StockingChartStyle skinStyle = StockingChartStyle::sunlit;
    StockingColorPreset stockingColor = StockingColorPreset::black;
    double plumpness = 0.2;

    static CacheStockingLook of(const CacheStockingSettings &settings)
    {
        return {settings.skinStyle, settings.stockingColor, settings.plumpness};
    }
    friend bool operator==(const CacheStockingLook &, const CacheStockingLook &) = default;
};

// Held while a chart of the page reports a held leg. The page owns it and
// binds its scrolling to it; a chart keeps only a guarded pointer, so a report
// after the page is gone goes nowhere. A report that changes nothing is
// ignored.
class StockingChartLatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by its page")
    Q_PROPERTY(bool held READ held NOTIFY heldChanged FINAL)

public:
    using QObject::QObject;

    bool held() const { return m_held; }
    void report(bool held)
    {
        if (held == m_held)
            return;
        m_held = held;
        emit heldChanged();
    }

signals:
    void heldChanged();

private:
    bool m_held = false;
};

} // namespace orvane::settings
