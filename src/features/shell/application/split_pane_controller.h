#pragma once

#include "features/shell/widgets/split_pane/frame_phase.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::shell {

// One home tab's detail pane: what it shows (`hasDetail`: at least one page
// above the pane's permanent first route) and which selection key was opened
// last (`selectedKey`, cleared when the last detail page goes). It counts
// the routes of the pane's navigator as they come and go. `reached` holds
// once its tab has been shown: the tab's content is built then and kept.
class SplitPaneController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per home tab, made by the home shell")
    Q_PROPERTY(QString tabId READ tabId CONSTANT FINAL)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY hasDetailChanged FINAL)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectedKeyChanged FINAL)
    Q_PROPERTY(int routeCount READ routeCount NOTIFY routeCountChanged FINAL)
    Q_PROPERTY(bool reached READ reached NOTIFY reachedChanged FINAL)
    Q_PROPERTY(orvane::OrvaneNavigator *navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged FINAL)

public:
    explicit SplitPaneController(const QString &tabId, QObject *parent = nullptr);
    ~SplitPaneController() override;

    QString tabId() const { return m_tabId; }
    bool hasDetail() const { return m_hasDetail; }
    // Empty while nothing is selected.
    QString selectedKey() const { return m_selectedKey; }
    int routeCount() const { return m_routeCount; }
    bool reached() const { return m_reached; }
    // Its tab is shown (for the first time, or again).
    void markReached()
    {
        if (m_reached)
            return;
        m_reached = true;
        emit reachedChanged();
    }
    OrvaneNavigator *navigator() const { return m_navigator; }
    // The detail navigator; the controller observes its routes from now on.
    void setNavigator(OrvaneNavigator *navigator);
    // Where changes made during a frame wait for its end (the pane's window by default).
    void setFramePhase(std::shared_ptr<FramePhase> phase) { m_phase = std::move(phase); }

    // What the navigator reports.
    void routePushed() { synchronise(m_routeCount + 1); }
    void routePopped() { synchronise(m_routeCount - 1); }
    void routeReplaced(bool hadOldRoute)
    {
        if (!hadOldRoute)
            routePushed();
    }

    // Opens `page` as the only page above the pane's first route and selects
    // `key`. The promise completes when that page closes. When the page on
    // top refuses to leave (unsaved input), its guard asks the user and the
    // open is cancelled: the promise completes at once without a decision;
    // so it does without a navigator.
    Q_INVOKABLE orvane::OrvanePromise *openRoot(QQmlComponent *page, const QString &name, const QString &key,
                                                const QVariantMap &properties = {});
    // Asks the pane to pop its top page while a detail is open (the page may
    // refuse); true when the pop went ahead.
    Q_INVOKABLE bool maybePop();
    // Pops the pane back to its first route; false, and nothing popped, when a
    // page refuses to leave (its guard asks the user).
    bool closeDetail();

signals:
    void hasDetailChanged();
    void selectedKeyChanged();
    void routeCountChanged();
    void navigatorChanged();
    void reachedChanged();

private:
    void synchronise(int count);
    void apply(bool hasDetail);
    void depthChanged();
    void setSelectedKey(const QString &key);

    QString m_tabId;
    QPointer<OrvaneNavigator> m_navigator;
    QMetaObject::Connection m_depthConnection;
    int m_seenDepth = 0;
    int m_routeCount = 0;
    bool m_reached = false;
    bool m_hasDetail = false;
    QString m_selectedKey;
    bool m_suppressed = false;
    bool m_applyPending = false;
    std::shared_ptr<FramePhase> m_phase;
    std::shared_ptr<WindowFramePhase> m_windowPhase;
    QPointer<QQuickWindow> m_phaseWindow;
};

// Placed by each split tab above both panes: the tab's controller and
// whether the panes stand side by side. Pages find it by walking up.
class SplitPaneScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::shell::SplitPaneController *controller READ controller WRITE setController NOTIFY
                   controllerChanged FINAL)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged FINAL)

public:
    explicit SplitPaneScope(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    SplitPaneController *controller() const { return m_controller; }
    void setController(SplitPaneController *controller);
    bool wide() const { return m_wide; }
    void setWide(bool wide);

    // The nearest scope above an item, or none.
    static SplitPaneScope *readOf(const QQuickItem *item);
    static bool isWideOf(const QQuickItem *item);
    // Opens a detail in the nearest split tab's pane, or pushes the page on
    // the item's own navigator outside every split tab.
    static OrvanePromise *openDetail(QQuickItem *context, QQmlComponent *page, const QString &name, const QString &key,
                                     const QVariantMap &properties = {});

signals:
    void controllerChanged();
    void wideChanged();

private:
    QPointer<SplitPaneController> m_controller;
    bool m_wide = false;
};

// The scope's functions for QML: SplitPanes.openDetail(this, page, "task-detail", "task:" + id).
class SplitPanes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SplitPanes(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE orvane::OrvanePromise *openDetail(QQuickItem *context, QQmlComponent *page, const QString &name,
                                                  const QString &key, const QVariantMap &properties = {}) const
    {
        return SplitPaneScope::openDetail(context, page, name, key, properties);
    }
    Q_INVOKABLE orvane::shell::SplitPaneController *controllerOf(QQuickItem *item) const
    {
        SplitPaneScope *scope = SplitPaneScope::readOf(item);
        return scope ? scope->controller() : nullptr;
    }
    Q_INVOKABLE bool isWideOf(QQuickItem *item) const { return SplitPaneScope::isWideOf(item); }
    Q_INVOKABLE orvane::shell::SplitPaneScope *scopeOf(QQuickItem *item) const { return SplitPaneScope::readOf(item); }
    // Whether a row with this key draws its selection frame.
    Q_INVOKABLE bool isSelected(QQuickItem *item, const QString &key) const;
};

} // namespace orvane::shell
