#pragma once

#include "core/media/media_bridge.h"
#include "features/identity/application/avatar_media_controller.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::identity {

// Where the avatar photo comes from: the attachment source sheet in its
// images-only form over `context`, under `title`. Gives the camera flag for
// pickImages, or none when the sheet is dismissed (or cannot be shown).
QCoro::Task<std::optional<bool>> chooseAvatarSource(QPointer<QQuickItem> context, MediaCapabilities capabilities,
                                                    QString title);

// The first step of every avatar change: ask the media bridge what it can
// do, let the user choose one photo, and ask for it to be cropped. The crop
// page itself is pushed by the QML flow (AvatarPickFlow) on cropRequested.
class AvatarPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(bool picking READ picking NOTIFY pickingChanged FINAL)
    // The item the source sheet opens over; the parent item when not set.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    // Where the bridge and the work folder come from (the page's AvatarMediaHandle).
    Q_PROPERTY(orvane::identity::AvatarMediaController *media READ media WRITE setMedia NOTIFY mediaChanged FINAL)

public:
    explicit AvatarPicker(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool picking() const { return m_picking; }
    QQuickItem *context() const;
    void setContext(QQuickItem *context);
    AvatarMediaController *media() const { return m_media; }
    void setMedia(AvatarMediaController *media);

    // False while a pick runs.
    Q_INVOKABLE bool pick();

signals:
    void titleChanged();
    void pickingChanged();
    void contextChanged();
    void mediaChanged();
    // A photo to crop, and where the cropped file goes.
    void cropRequested(const QString &imagePath, const QString &workDirectory);
    // Nothing was picked (cancelled, unsupported or failed: failures toast).
    void cancelled();

private:
    QCoro::Task<> pickTask();

    QString m_title = QStringLiteral("更换头像");
    bool m_picking = false;
    QPointer<QQuickItem> m_context;
    QPointer<AvatarMediaController> m_media;
};

} // namespace orvane::identity
