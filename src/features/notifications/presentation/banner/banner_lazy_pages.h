#pragma once

#include "shared/widgets/route/lazy_component.h"

// What the banners open only on the way, each compiled (with the chat
// module it imports) when first pushed.

namespace orvane::notifications {

// The room a banner or a sender's card opens (conversationId, messageId,
// banners).
class BannerChatPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BannerChatPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Notifications/BannerChatPage.qml"), parent)
    {}
};

} // namespace orvane::notifications
