#include "features/settings/presentation/stocking_chart/cache_stocking_chart.h"

namespace orvane::settings {

CacheStockingChart::CacheStockingChart(QQuickItem *parent) : QQuickItem(parent)
{
}

CacheStockingChart::~CacheStockingChart() = default;

void CacheStockingChart::setInput(const CacheStockingChartInput &input)
{
    if (input == m_input)
        return;
    m_input = input;
    emit inputChanged();
}

void CacheStockingChart::setLook(const CacheStockingLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    emit lookChanged();
}

void CacheStockingChart::setLatch(StockingChartLatch *latch)
{
    if (latch == m_latch)
        return;
    m_latch = latch;
    emit latchChanged();
}

} // namespace orvane::settings
