#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The record of finished tours, tours.json in the application folder: a JSON
// array of tour ids. Anything unreadable counts as empty; writing is direct
// (not through a temporary file) and any failure is ignored.
class TourRecord {
public:
    static QString filePath();
    static QSet<QString> read();
    static bool contains(const QString &tourId) { return read().contains(tourId); }
    static void record(const QString &tourId);
};

// One step: the control to highlight, its title and its explanation.
struct TourStep {
    QPointer<QQuickItem> target;
    QString title;
    QString body;
};

// The guided tour's overlay state: the kept steps, the current index, the
// spotlight in window coordinates and where the card sits. QML draws it
// (OrvaneTourOverlay) and calls next() and skip().
class OrvaneTour : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY stepChanged FINAL)
    Q_PROPERTY(int index READ index NOTIFY stepChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString body READ body NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString progress READ progress NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY stepChanged FINAL)
    Q_PROPERTY(QRectF spotlight READ spotlight NOTIFY placeChanged FINAL)
    Q_PROPERTY(bool cardAbove READ cardAbove NOTIFY placeChanged FINAL)
    Q_PROPERTY(QQuickItem *window READ windowItem WRITE setWindowItem NOTIFY windowItemChanged FINAL)

public:
    static inline const QString coreTourId = QStringLiteral("v19-core-tour");

    explicit OrvaneTour(QObject *parent = nullptr);

    // The window's content item: the root overlay the tour draws over.
    QQuickItem *windowItem() const { return m_window; }
    void setWindowItem(QQuickItem *item);

    // Decides and starts: stops when motion is off, the page is not current,
    // the tour is recorded, or no step's control is on screen. Returns whether it shows.
    bool maybeShow(const QList<TourStep> &steps, bool routeIsCurrent = true);
    // QML: steps as [{target: item, title: "...", body: "..."}].
    Q_INVOKABLE bool start(const QVariantList &steps, bool routeIsCurrent = true);
    // QML: a tour of one step, typed.
    Q_INVOKABLE bool startStep(QQuickItem *target, const QString &title, const QString &body);

    bool active() const { return m_active; }
    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_steps.size()); }
    QString title() const;
    QString body() const;
    QString progress() const;
    QString nextLabel() const;
    // The current target grown by 6 on every side, or the empty rectangle at
    // the origin when the target has gone.
    QRectF spotlight() const;
    // The card sits above a target whose centre is below the window's middle.
    bool cardAbove() const;

    Q_INVOKABLE void next();
    Q_INVOKABLE void skip();
    // Re-reads the target's place (QML calls it when layout changes).
    Q_INVOKABLE void relayout() { emit placeChanged(); }

signals:
    // The step shown (or none): whether the tour is on, its texts and counts.
    void stepChanged();
    // Where the spotlight and the card are.
    void placeChanged();
    void windowItemChanged();
    void finished();

private:
    static bool onScreen(const QQuickItem *item);
    void finish();
    void stepMoved();

    QPointer<QQuickItem> m_window;
    QList<TourStep> m_steps;
    int m_index = 0;
    bool m_active = false;
};

} // namespace orvane
