#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {
class MediaBridge;
class ProviderRegistry;
} // namespace orvane

namespace orvane::chat {

// A link found in a chat text as it is confirmed and opened: one written
// without a scheme is a web link ("example.com" opens "https://example.com");
// "mailto:" and "tel:" links keep theirs.
QString normalizeChatLink(const QString &link);

// A link as its confirmation shows it: every control, direction and other
// invisible format character (and line or paragraph separator) is written
// out as a backslash, "u" and its code in four hex digits (in braces beyond
// the basic plane), so that what the person reads is the link that opens,
// in its own order.
QString visibleChatLink(const QString &link);

struct ChatLinkServices {
    std::shared_ptr<MediaBridge> bridge;
    bool operator==(const ChatLinkServices &) const = default;
};

// Opens chat links through the media service, after the person confirmed
// the whole link (ChatLinkOpener asks). The service decides which links open
// at all (web and mail links; never text that begins with "-"); a refusal
// or a failure of the desktop's opener becomes an error toast.
class ChatLinkController : public ORVANE_NOTIFIER(orvane::chat::ChatLinkServices) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatLinkHandle")

public:
    ChatLinkServices build(Ref &ref) override;

    Q_INVOKABLE QString normalize(const QString &link) const { return normalizeChatLink(link); }
    Q_INVOKABLE QString readable(const QString &link) const { return visibleChatLink(link); }
    // Opens a link the person has confirmed.
    Q_INVOKABLE void openConfirmed(const QString &link);

    QCoro::Task<> openTask(QString link);
};

inline const NotifierProvider<ChatLinkController> chatLinkProvider{QStringLiteral("chatLinks"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ChatLinkHandle, orvane::chat::ChatLinkController, chatLinkProvider)

// Enters the link opener's provider (once).
void registerChatLinkProviders(ProviderRegistry &registry);

} // namespace orvane::chat
