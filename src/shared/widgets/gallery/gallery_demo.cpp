/*
 * Searches an item tree for a demo or an item by name, and builds the fixed lists and the metrics
 * map that the gallery displays. Opening a demo only emits its signal; the handler declared with
 * the demo does the actual work. Both searches go depth first and stop at the first match, so with
 * duplicate names the earlier one in tree order wins. The lists are built anew on each call and
 * depend on nothing but their arguments.
 */
#include "shared/widgets/gallery/gallery_demo.h"

#include <QQuickItem>
#include <QStringList>
#include <algorithm>

namespace orvane {

void GalleryDemo::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

namespace {

// A demo is a plain QObject, not a visual item, so it appears in children() and not in
// childItems(). The demos held directly by an item are therefore checked before the search goes
// down into its child items.
GalleryDemo *demoBelow(QQuickItem *item, const QString &name)
{
    for (QObject *child : item->children()) {
        auto *demo = qobject_cast<GalleryDemo *>(child);
        if (demo && demo->name() == name)
            return demo;
    }
    for (QQuickItem *child : item->childItems()) {
        if (GalleryDemo *demo = demoBelow(child, name))
            return demo;
    }
    return nullptr;
}

// Tests a child before its descendants and finishes its whole subtree before the next sibling. The
// starting item itself is not tested.
QQuickItem *itemBelow(QQuickItem *item, const QString &objectName)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = itemBelow(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

bool GalleryDemos::open(QQuickItem *root, const QString &name)
{
    // A demo's name is empty until it is set, so an empty name is turned away here; otherwise it
    // would match the first unnamed demo.
    GalleryDemo *demo = root && !name.isEmpty() ? demoBelow(root, name) : nullptr;
    if (!demo)
        return false;
    // True reports that a demo was found and signalled, not that its handler managed to show
    // anything.
    emit demo->opened();
    return true;
}

QVariantList GalleryDemos::reactions()
{
    return {QStringLiteral("赞"), QStringLiteral("好"), QStringLiteral("收到"), QStringLiteral("辛苦")};
}

QVariantList GalleryDemos::badgeCounts()
{
    return {0, 5, 10, 12, 100};
}

namespace {

// The value is a QVariant because the lists differ: the repeat rules carry strings, the context
// sizes integers.
QVariantMap option(const QString &key, const QVariant &value, const QString &label)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

} // namespace

QVariantList GalleryDemos::repeatRules()
{
    return {option(QStringLiteral("rule-once"), QStringLiteral("once"), QStringLiteral("一次")),
            option(QStringLiteral("rule-daily"), QStringLiteral("daily"), QStringLiteral("每天")),
            option(QStringLiteral("rule-weekly"), QStringLiteral("weekly"), QStringLiteral("每周")),
            option(QStringLiteral("rule-monthly"), QStringLiteral("monthly"), QStringLiteral("每月")),
            option(QStringLiteral("rule-yearly"), QStringLiteral("yearly"), QStringLiteral("每年")),
            option(QStringLiteral("rule-workday"), QStringLiteral("workday"), QStringLiteral("工作日")),
            option(QStringLiteral("rule-custom"), QStringLiteral("custom"), QStringLiteral("自定义"))};
}

QVariantList GalleryDemos::contextSizes()
{
    return {option(QStringLiteral("ctx-4"), 4, QStringLiteral("4K")),
            option(QStringLiteral("ctx-8"), 8, QStringLiteral("8K")),
            option(QStringLiteral("ctx-32"), 32, QStringLiteral("32K")),
            option(QStringLiteral("ctx-128"), 128, QStringLiteral("128K"))};
}

QVariantList GalleryDemos::avatarNames(int count)
{
    static const QStringList names{QStringLiteral("林"), QStringLiteral("周"), QStringLiteral("陈"),
                                   QStringLiteral("王"), QStringLiteral("赵")};
    QVariantList out;
    // A count of 0 or less gives an empty list, and one above 5 gives all five names.
    for (int i = 0; i < std::min(count, int(names.size())); ++i)
        out << names.at(i);
    return out;
}

QVariantList GalleryDemos::periodSegments(int chosen)
{
    // Keys and labels are paired by index, so both lists must keep the same length and order.
    static const QStringList keys{QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month"),
                                  QStringLiteral("year")};
    static const QStringList labels{QStringLiteral("日"), QStringLiteral("周"), QStringLiteral("月"),
                                    QStringLiteral("年")};
    QVariantList out;
    // The value is the index that `chosen` is compared with: 2 selects the month, while -1 or 4
    // selects nothing.
    for (int i = 0; i < int(keys.size()); ++i)
        out << QVariantMap{{QStringLiteral("key"), keys.at(i)},
                           {QStringLiteral("label"), labels.at(i)},
                           {QStringLiteral("selected"), chosen == i},
                           {QStringLiteral("value"), i}};
    return out;
}

QQuickItem *GalleryDemos::find(QQuickItem *root, const QString &objectName)
{
    return root ? itemBelow(root, objectName) : nullptr;
}

} // namespace orvane

namespace orvane {

// Built from the members on every read. The properties share one change signal, so setting any of
// them makes a binding on the map read it again. The ratios are passed on as set; contextRatio is
// not worked out from the used and window tokens.
QVariantMap BotMetricsSample::map() const
{
    QVariantMap m{{QStringLiteral("contextWindowTokens"), m_window},
                  {QStringLiteral("contextUsedTokens"), m_used},
                  {QStringLiteral("contextRatio"), m_ratio},
                  {QStringLiteral("ringProgress"), m_ring},
                  {QStringLiteral("compactionThresholdRatio"), m_threshold},
                  {QStringLiteral("turnCount"), m_turns}};
    // A ratio of 0 is a real value and stays in the map; the default of -1 leaves the key out, so
    // a reader can tell no hits from no data.
    if (m_lastCache >= 0)
        m.insert(QStringLiteral("lastCacheHitRatio"), m_lastCache);
    if (m_cumulativeCache >= 0)
        m.insert(QStringLiteral("cumulativeCacheHitRatio"), m_cumulativeCache);
    return m;
}

} // namespace orvane
