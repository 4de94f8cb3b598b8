#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane {

// A picker sheet's list that shows what the cache holds at once and then the
// service's answer, narrowed by a query. A failed load with nothing shown
// becomes `error` (the sheet offers retry()); with a list shown it changes
// nothing. A subclass keeps the list itself and turns it into its rows; its
// phase (loading, error, empty, the rows) follows phaseChanged.
class CachedPicker : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY phaseChanged FINAL)

public:
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString error() const { return m_error; }

    // The cached list at once, then the service's.
    void start();
    QCoro::Task<> refresh();
    Q_INVOKABLE void retry();

signals:
    void queryChanged();
    void phaseChanged();

protected:
    // How the first load and a retry are logged ("load the forward targets"):
    // string literals.
    CachedPicker(const char *load, const char *reload, QObject *parent)
        : QObject(parent), m_load(load), m_reload(reload)
    {}

    // Keeps the cached list, if the cache holds one; true when it did.
    virtual bool takeCached() = 0;
    // Loads the service's list and keeps it (an ApiException when it fails).
    // The picker may be gone when the answer comes: the body checks.
    virtual QCoro::Task<> fetch() = 0;
    // Whether a list is kept (from the cache or the service).
    virtual bool listed() const = 0;
    // The kept list, narrowed by the query, into the rows.
    virtual void applyRows() = 0;

private:
    const char *m_load;
    const char *m_reload;
    QString m_error;
    QString m_query;
};

} // namespace orvane
