#pragma once

// The kit gallery's demos: a section declares each modal it can open by name
// (a GalleryDemo whose `opened` opens it), and the gallery opens one by name
// for screenshots and tests.

#include "shared/widgets/pickers/calendar_day.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace orvane {

// One demo of a gallery section:
//   GalleryDemo { name: "dialog"; onOpened: section.openDialog() }
class GalleryDemo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)

public:
    using QObject::QObject;
    QString name() const { return m_name; }
    void setName(const QString &name);

signals:
    void nameChanged();
    void opened();

private:
    QString m_name;
};

// Finds demos below an item (GalleryDemos.open(page, "dialog")), and holds
// the gallery's sample lists.
class GalleryDemos : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "赞", "好", "收到", "辛苦".
    Q_PROPERTY(QVariantList reactions READ reactions CONSTANT FINAL)
    // The badge counts shown side by side: 0, 5, 10, 12, 100.
    Q_PROPERTY(QVariantList badgeCounts READ badgeCounts CONSTANT FINAL)
    // The option grids' options ({key, value, label}): the repeat rules and the context sizes.
    Q_PROPERTY(QVariantList repeatRules READ repeatRules CONSTANT FINAL)
    Q_PROPERTY(QVariantList contextSizes READ contextSizes CONSTANT FINAL)

public:
    using QObject::QObject;
    static QVariantList reactions();
    static QVariantList badgeCounts();
    static QVariantList repeatRules();
    static QVariantList contextSizes();
    // The first `count` of "林", "周", "陈", "王", "赵".
    Q_INVOKABLE static QVariantList avatarNames(int count);
    // The day/week/month/year tray's items, the one at `chosen` selected.
    Q_INVOKABLE static QVariantList periodSegments(int chosen);
    // A calendar day for the date picker's demo.
    Q_INVOKABLE static orvane::CalendarDay day(int year, int month, int day) { return {year, month, day}; }
    // Opens the first demo named `name` below `root` (its children, the items
    // below it and theirs, in order); true when there was one.
    Q_INVOKABLE static bool open(QQuickItem *root, const QString &name);
    // The first item below `root` whose object name is `objectName`, or null.
    Q_INVOKABLE static QQuickItem *find(QQuickItem *root, const QString &objectName);
};

// A bot's runtime metrics for the gallery, as BotStatusAvatar and
// BotContextMetricsCard take them (`map`): a cache ratio below 0 is left out.
class BotMetricsSample : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double contextWindowTokens MEMBER m_window NOTIFY mapChanged FINAL)
    Q_PROPERTY(double contextUsedTokens MEMBER m_used NOTIFY mapChanged FINAL)
    Q_PROPERTY(double contextRatio MEMBER m_ratio NOTIFY mapChanged FINAL)
    Q_PROPERTY(double ringProgress MEMBER m_ring NOTIFY mapChanged FINAL)
    Q_PROPERTY(double compactionThresholdRatio MEMBER m_threshold NOTIFY mapChanged FINAL)
    Q_PROPERTY(double lastCacheHitRatio MEMBER m_lastCache NOTIFY mapChanged FINAL)
    Q_PROPERTY(double cumulativeCacheHitRatio MEMBER m_cumulativeCache NOTIFY mapChanged FINAL)
    Q_PROPERTY(int turnCount MEMBER m_turns NOTIFY mapChanged FINAL)
    Q_PROPERTY(QVariantMap map READ map NOTIFY mapChanged FINAL)

public:
    using QObject::QObject;
    QVariantMap map() const;

signals:
    void mapChanged();

private:
    double m_window = 0;
    double m_used = 0;
    double m_ratio = 0;
    double m_ring = 0;
    double m_threshold = 0;
    double m_lastCache = -1;
    double m_cumulativeCache = -1;
    int m_turns = 0;
};

} // namespace orvane
