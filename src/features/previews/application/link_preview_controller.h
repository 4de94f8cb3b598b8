#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/previews/api/previews_registration.h"
#include "features/previews/domain/link_preview.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {
class ProviderRegistry;
}

namespace orvane::previews {

// The card under a message for one link: the preview when the service made a
// ready one with content (nothing otherwise), then its image from the local
// cache. The card opens the message's own link, never an address the
// service reported.
class LinkPreviewController : public ORVANE_ASYNC_NOTIFIER(std::optional<orvane::previews::LinkPreview>, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through LinkPreviewHandle")
    Q_PROPERTY(bool shown READ shown NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString siteName READ siteName NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY previewChanged FINAL)
    // The downloaded image as a file URL; empty while there is none.
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY imageChanged FINAL)
    Q_PROPERTY(QString link READ link CONSTANT FINAL)

public:
    LinkPreviewController();
    QCoro::Task<std::optional<LinkPreview>> build(Ref ref, QString url) override;

    bool shown() const;
    QString title() const;
    QString description() const;
    QString siteName() const;
    bool hasImage() const { return m_imageUrl.has_value(); }
    QUrl imageSource() const { return m_imageSource; }
    QString link() const { return m_link; }

signals:
    void previewChanged();
    void imageChanged();

private:
    QCoro::Task<> loadImage(QString imageUrl);

    QString m_link;
    std::optional<QString> m_imageUrl;
    QUrl m_imageSource;
};

inline const AsyncNotifierFamily<LinkPreviewController, QString> linkPreviewProvider{"linkPreview", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(LinkPreviewHandle, orvane::previews::LinkPreviewController, linkPreviewProvider)

} // namespace orvane::previews
