#pragma once

// The full-screen viewer of cached pictures: the files of a page, which one
// is shown, its "i/n" line, and the zoom and pan of the attachments' viewer,
// up to five times the fitted picture.

#include "features/attachments/api/viewer_zoom.h"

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
    // The pages' zoom and pan: never below the fitted picture, at most five times it.
    Q_PROPERTY(orvane::AttachmentViewerState *zoom READ zoom CONSTANT FINAL)

public:
    static constexpr double kMaxZoom = 5;

    explicit LocalImageViewerState(QObject *parent = nullptr);

    QStringList paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    int index() const { return m_index; }
    QString name() const { return m_names.value(m_index); }
    QString position() const;
    AttachmentViewerState *zoom() { return &m_zoom; }

    // The files and the one shown first (held within the list), which it returns.
    Q_INVOKABLE int show(const QStringList &paths, const QStringList &names, int start);
    // The same for every file of a category page.
    Q_INVOKABLE int showPage(orvane::settings::CacheCategoryController *page, int start);
    // Another page became current: the one left behind goes back to fitted.
    Q_INVOKABLE void setIndex(int index);

signals:
    void filesChanged();
    void currentChanged();

private:
    QStringList m_paths;
    QStringList m_names;
    int m_index = 0;
    AttachmentViewerState m_zoom;
};

} // namespace orvane::settings
