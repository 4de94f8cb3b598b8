#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {
class AppLifecycle;
class AttachmentRepository;
class ProviderRegistry;
} // namespace orvane

namespace orvane::attachments {

// What the attachment pieces a page creates work with: the signed-in user's
// attachment repository (its cache, its work folder and the media bridge)
// and the application's lifecycle.
struct AttachmentServices {
    std::shared_ptr<AttachmentRepository> repository;
    std::shared_ptr<AppLifecycle> lifecycle;
    bool operator==(const AttachmentServices &) const = default;
};

// The attachment pieces' hold on the container: a page or widget holds its
// handle and sets the controller on the draft field, the opener, the viewer's
// pages, the thumbnails and the annotation sheet it creates, so that none of
// them looks anything up of its own.
class AttachmentServicesController : public ORVANE_NOTIFIER(orvane::attachments::AttachmentServices) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AttachmentServicesHandle")
    // The folder annotated and prepared files go to (one instance per repository).
    Q_PROPERTY(QString workDirectory READ workDirectory CONSTANT FINAL)

public:
    AttachmentServices build(Ref &ref) override;

    std::shared_ptr<AttachmentRepository> repository() const { return state().repository; }
    std::shared_ptr<AppLifecycle> lifecycle() const { return state().lifecycle; }
    QString workDirectory() const;
};

inline const NotifierProvider<AttachmentServicesController> attachmentServicesProvider{
    QStringLiteral("attachmentServices"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AttachmentServicesHandle, orvane::attachments::AttachmentServicesController,
                       attachmentServicesProvider)

// Enters the providers the attachment pieces of every page use (once: a
// second call finds them there).
void registerAttachmentProviders(ProviderRegistry &registry);

} // namespace orvane::attachments
