#pragma once

// The full-screen viewer of cached pictures: the files of a page, which one
// is shown, its "i/n" line, and how far a picture may be zoomed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::settings {

class CacheCategoryController;

class LocalImageViewerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList paths READ paths NOTIFY filesChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY filesChanged FINAL)
    Q_PROPERTY(int index READ index NOTIFY currentChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY currentChanged FINAL)
    // "3/12"
    Q_PROPERTY(QString position READ position NOTIFY currentChanged FINAL)
    Q_PROPERTY(double maxZoom READ maxZoom CONSTANT FINAL)

public:
    static constexpr double kMaxZoom = 5;

    explicit LocalImageViewerState(QObject *parent = nullptr) : QObject(parent) {}

    QStringList paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    int index() const { return m_index; }
    QString name() const { return m_names.value(m_index); }
    QString position() const;
    double maxZoom() const { return kMaxZoom; }

    // The files and the one shown first (held within the list), which it returns.
    Q_INVOKABLE int show(const QStringList &paths, const QStringList &names, int start);
    // The same for every file of a category page.
    Q_INVOKABLE int showPage(orvane::settings::CacheCategoryController *page, int start);
    Q_INVOKABLE void setIndex(int index);
    // A zoom held between the fitted picture and five times it.
    Q_INVOKABLE static double clampZoom(double scale);

signals:
    void filesChanged();
    void currentChanged();

private:
    QStringList m_paths;
    QStringList m_names;
    int m_index = 0;
};

} // namespace orvane::settings
