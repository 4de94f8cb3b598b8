/*
 * Turns a bot's name, size, metrics, bridge mode and flags into the values an avatar and a metrics
 * card show, and declares the item that paints the context ring. QML writes the inputs of the
 * state object, and the getters work out their results from the stored inputs when read, partly
 * through BotStatusRules. Four output signals tell bindings when to read again, so a changed input
 * has to lead to publish(). The ring item holds its own measure, width and colours, and the two
 * classes do not refer to each other.
 */
#pragma once

#include "shared/widgets/bot_status/bot_metrics.h"

#include <QColor>
#include <QObject>
#include <QQuickPaintedItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What the bot status avatar and the context metrics card show, from their
// parameters. QML sets the inputs and binds to the outputs.
class BotStatusState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged FINAL)
    Q_PROPERTY(double size MEMBER m_size NOTIFY sizeChanged FINAL)
    // {contextUsedTokens, contextWindowTokens, compactionThresholdRatio,
    //  ringProgress, contextRatio, lastCacheHitRatio, cumulativeCacheHitRatio, turnCount}, or empty.
    Q_PROPERTY(QVariantMap metrics READ metricsMap WRITE setMetricsMap NOTIFY metricsChanged FINAL)
    Q_PROPERTY(QString bridgeMode READ bridgeModeText WRITE setBridgeModeText NOTIFY bridgeModeChanged FINAL)
    Q_PROPERTY(bool showStatus MEMBER m_showStatus NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool enabled MEMBER m_enabled NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool live MEMBER m_live NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool showCache MEMBER m_showCache NOTIFY flagsChanged FINAL)
    // Outputs.
    Q_PROPERTY(bool appOnline READ appOnline NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool hasMetrics READ hasMetrics NOTIFY ringChanged FINAL)
    Q_PROPERTY(double measure READ measure NOTIFY ringChanged FINAL)
    Q_PROPERTY(QColor measureColor READ measureColor NOTIFY ringChanged FINAL)
    Q_PROPERTY(double ringWidth READ ringWidth NOTIFY ringChanged FINAL)
    Q_PROPERTY(double dotSize READ dotSize NOTIFY ringChanged FINAL)
    Q_PROPERTY(double innerSize READ innerSize NOTIFY ringChanged FINAL)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool cachePillShown READ cachePillShown NOTIFY cachePillChanged FINAL)
    Q_PROPERTY(QString cachePillText READ cachePillText NOTIFY cachePillChanged FINAL)
    Q_PROPERTY(QColor cachePillColor READ cachePillColor NOTIFY cachePillChanged FINAL)
    Q_PROPERTY(QString statusWord READ statusWord NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY statusChanged FINAL)
    // The card.
    Q_PROPERTY(QString tokensText READ tokensText NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString usageText READ usageText NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString measureText READ measureText NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool measuresUsage READ measuresUsage NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString lastCacheText READ lastCacheText NOTIFY cardChanged FINAL)
    Q_PROPERTY(QColor lastCacheColor READ lastCacheColor NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString cumulativeCacheText READ cumulativeCacheText NOTIFY cardChanged FINAL)
    Q_PROPERTY(QColor cumulativeCacheColor READ cumulativeCacheColor NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString turnsText READ turnsText NOTIFY cardChanged FINAL)

public:
    explicit BotStatusState(QObject *parent = nullptr);
    ~BotStatusState() override;

    // Typed entry for C++ callers, beside the map that QML writes. An empty optional means no
    // metrics at all, which is a different state from metrics full of zeros.
    void setMetrics(std::optional<BotRuntimeMetrics> metrics);
    void setBridgeMode(std::optional<BotBridgeMode> mode);
    QVariantMap metricsMap() const { return m_metricsMap; }
    void setMetricsMap(const QVariantMap &map);
    QString bridgeModeText() const { return m_modeText; }
    void setBridgeModeText(const QString &mode);

    bool appOnline() const;
    bool hasMetrics() const { return BotStatusRules::hasMetrics(m_metrics); }
    // Takes the mode as well as the metrics, so a change of bridge mode alone can move the ring
    // and has to be announced through ringChanged.
    double measure() const { return BotStatusRules::measure(m_metrics, m_mode); }
    QColor measureColor() const;
    // Derived from m_size but announced by ringChanged, not sizeChanged: a binding on it stays
    // stale if a resize does not end in ringChanged. The same holds for dotSize().
    double ringWidth() const { return BotStatusRules::geometryFor(m_size).ringWidth; }
    double dotSize() const { return BotStatusRules::geometryFor(m_size).dot; }
    // Depends on two inputs: metrics arriving or going away can change the avatar's size even
    // while m_size stays the same.
    double innerSize() const { return BotStatusRules::innerAvatarSize(m_size, hasMetrics()); }
    QColor dotColor() const;
    bool cachePillShown() const;
    QString cachePillText() const;
    QColor cachePillColor() const;
    QString statusWord() const;
    QString accessibleLabel() const;
    QString tokensText() const;
    QString usageText() const;
    QString measureText() const;
    bool measuresUsage() const { return BotStatusRules::measuresUsage(m_mode); }
    QString lastCacheText() const;
    QColor lastCacheColor() const;
    QString cumulativeCacheText() const;
    QColor cumulativeCacheColor() const;
    QString turnsText() const;

signals:
    // Inputs.
    void nameChanged();
    // Name, size and the flags are MEMBER properties without a setter. Qt's generated code stores
    // a differing value and emits the signal, so work that must follow a write from QML has to
    // hang on that signal.
    void sizeChanged();
    void metricsChanged();
    void bridgeModeChanged();
    // Shared by showStatus, enabled, live and showCache, so a listener cannot tell from the signal
    // which of them changed.
    void flagsChanged();
    // Outputs: the online dot and its words; the ring; the cache pill; the card.
    void statusChanged();
    void ringChanged();
    void cachePillChanged();
    void cardChanged();

private:
    // Emits the output signals whose values read differently now.
    void publish();
    // With the defaults below, m_enabled true and m_live false, this stays false until live is
    // set, whatever the connection.
    bool isLive() const { return appOnline() && m_enabled && m_live; }

    QString m_name;
    double m_size = 40;
    // The getters calculate from this typed value, while m_metricsMap is what QML reads back. The
    // two have to change together, or QML reads metrics that the ring does not show. m_mode and
    // m_modeText form the same kind of pair.
    std::optional<BotRuntimeMetrics> m_metrics;
    QVariantMap m_metricsMap;
    std::optional<BotBridgeMode> m_mode;
    QString m_modeText;
    bool m_showStatus = false;
    bool m_enabled = true;
    bool m_live = false;
    bool m_showCache = false;
    int m_onlineToken = 0;
    int m_themeToken = 0;
    QVariantList m_shownStatus, m_shownRing, m_shownCachePill, m_shownCard;
};

// The context ring: a full track circle and an arc from the top, clockwise,
// over measure × 360°. Repaints only when what it draws changes.
class BotContextRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double measure READ measure WRITE setMeasure NOTIFY measureChanged FINAL)
    Q_PROPERTY(double ringWidth READ ringWidth WRITE setRingWidth NOTIFY ringWidthChanged FINAL)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY colorsChanged FINAL)
    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY colorsChanged FINAL)

public:
    explicit BotContextRing(QQuickItem *parent = nullptr);
    double measure() const { return m_measure; }
    // QQuickPaintedItem keeps its last picture, so a new value becomes visible through update(),
    // not by being stored. A measure of 0.25 gives a 90° arc that ends at three o'clock.
    void setMeasure(double m);
    double ringWidth() const { return m_ringWidth; }
    void setRingWidth(double w);
    QColor trackColor() const { return m_track; }
    void setTrackColor(const QColor &c);
    QColor arcColor() const { return m_arc; }
    void setArcColor(const QColor &c);
    int paintCount() const { return m_paints; }

    // Paints the ring into a square of `side` (also used by benchmarks).
    static void paintRing(QPainter *painter, double side, double measure, double ringWidth, const QColor &track,
                          const QColor &arc);
    // With threaded rendering Qt calls this on the render thread while the GUI thread is blocked,
    // so the members can be read without a lock.
    void paint(QPainter *painter) override;

signals:
    void measureChanged();
    void ringWidthChanged();
    void colorsChanged();

private:
    double m_measure = 0;
    double m_ringWidth = 2.6;
    // Both colours start as invalid QColors, so the user of the ring has to supply them.
    QColor m_track;
    QColor m_arc;
    int m_paints = 0;
};

} // namespace orvane
