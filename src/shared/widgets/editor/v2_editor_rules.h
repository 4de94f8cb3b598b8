#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class ClockTimer;

// The line counts of a V2EditorField.
struct EditorFieldLines {
    int minimum = 1;
    int maximum = 1;
    bool operator==(const EditorFieldLines &) const = default;
};

class V2EditorRules {
public:
    // An obscured field has one line; otherwise the given maximum, and the
    // given minimum or 1 (max < 2), 3 (max > 4), the maximum itself (2..4).
    static EditorFieldLines fieldLines(int maxLines, std::optional<int> minLines, bool obscure);
    // A card narrower than this stacks the title section over the content field.
    static constexpr double draftCardSideBySideWidth = 430;
    static bool draftCardStacks(double width) { return width < draftCardSideBySideWidth; }

    // A focused field keeps this much of the page around its caret visible.
    static constexpr double fieldScrollMargin = 20;
    // The scroll offset that shows the span [top, bottom] of a scroller's
    // content with `margin` around it, moving as little as possible: `offset`
    // when it is already shown, else the nearer edge; a span taller than the
    // viewport shows its top. Clamped to [minOffset, maxOffset].
    static double revealOffset(double offset, double viewport, double minOffset, double maxOffset, double top,
                               double bottom, double margin);
    // Scrolls the nearest scroll view around `item` (not counting `item`
    // itself) so that `rect`, in item coordinates, shows with `margin`
    // around it. Returns false when there is no scroll view to move.
    static bool revealInScroller(QQuickItem *item, const QRectF &rect, double margin);
};

// Whether buttons that need the service may act: the combined online flag,
// re-read whenever the HTTP layer's offline flag or the combined flag
// changes. QML binds to `Editor.online`.
class EditorOnline : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Editor)
    QML_SINGLETON
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)

public:
    static EditorOnline *instance();
    static EditorOnline *create(QQmlEngine *, QJSEngine *);
    bool online() const { return m_online; }

    Q_INVOKABLE static int minLinesFor(int maxLines, int minLines, bool obscure);
    Q_INVOKABLE static int maxLinesFor(int maxLines, int minLines, bool obscure);
    Q_INVOKABLE static bool draftCardStacks(double width) { return V2EditorRules::draftCardStacks(width); }
    // A field's caret (rect in the field's coordinates) into the view of its page.
    Q_INVOKABLE static bool revealField(QQuickItem *field, const QRectF &rect)
    {
        return V2EditorRules::revealInScroller(field, rect, V2EditorRules::fieldScrollMargin);
    }
    // The same for a rect in the coordinates of `area`, an item inside the field.
    Q_INVOKABLE static bool revealFieldArea(QQuickItem *field, QQuickItem *area, const QRectF &rect);
    // True when the text is empty or only white space.
    Q_INVOKABLE static bool isBlank(const QString &text) { return text.trimmed().isEmpty(); }

signals:
    void onlineChanged();

private:
    EditorOnline();
    void recompute();
    bool m_online = true;
};

// The state of the bottom action bar: the local refreshing flag, the page's
// own flag, and whether the refresh icon turns.
class V2EditorActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pageRefreshing READ pageRefreshing WRITE setPageRefreshing NOTIFY refreshStateChanged)
    Q_PROPERTY(bool localRefreshing READ localRefreshing NOTIFY refreshStateChanged)
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled NOTIFY refreshStateChanged)
    Q_PROPERTY(bool spinning READ spinning NOTIFY refreshStateChanged)

public:
    using RefreshAction = std::function<QCoro::Task<>()>;
    static constexpr qint64 minimumSpinMs = 420;

    explicit V2EditorActionsController(QObject *parent = nullptr);
    ~V2EditorActionsController() override;

    bool pageRefreshing() const { return m_pageRefreshing; }
    void setPageRefreshing(bool refreshing);
    bool localRefreshing() const { return m_localRefreshing; }
    bool refreshEnabled() const { return !m_pageRefreshing && !m_localRefreshing; }
    bool spinning() const;

    // A tap on "刷新". A failure the action did not report itself goes to
    // the error toast; the bar is idle again after the minimum spin.
    void refresh(RefreshAction action);
    // QML, for a bar that asks with a signal: starts the spin when a refresh
    // may start (true), the way an action that returns nothing does.
    Q_INVOKABLE bool startRefresh();

signals:
    // Either flag, or whether motion is on (the icon turns only with motion).
    void refreshStateChanged();

private:
    static QCoro::Task<> run(QPointer<V2EditorActionsController> self, RefreshAction action);
    // The refresh of `ticket` has ended: the bar is idle after the minimum spin.
    void settle(int ticket);
    void begin();
    void end();

    bool m_pageRefreshing = false;
    bool m_localRefreshing = false;
    std::unique_ptr<ClockTimer> m_jsDelay;
    int m_ticket = 0;
    int m_motionToken = 0;
    int m_counterAtStart = 0;
    qint64 m_startedMs = 0;
};

// The short confirmation state of a copy button.
class V2CopyController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)

public:
    static constexpr qint64 resetMs = 1800;
    explicit V2CopyController(QObject *parent = nullptr);
    ~V2CopyController() override;
    bool copied() const { return m_copied; }
    // Puts the text on the clipboard as plain text and shows the copied state.
    Q_INVOKABLE void copy(const QString &text);

signals:
    void copiedChanged();

private:
    bool m_copied = false;
    std::unique_ptr<ClockTimer> m_reset;
};

} // namespace orvane
