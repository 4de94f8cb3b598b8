/*
 * Prepares chat links for confirmation and opens them through the media bridge.
 * normalizeChatLink() adds a missing scheme, visibleChatLink() gives the text to show, and
 * openConfirmed() hands its link to the bridge exactly as received, so a caller must normalize it
 * first.
 */
#include "features/chat/application/markdown/chat_link_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "core/providers/provider_registry.h"
#include "core/wiring/media_bridge_provider.h"

#include <QPointer>

namespace orvane::chat {

QString normalizeChatLink(const QString &link)
{
    // "mailto:" and "tel:" links carry no "://", so they are tested by prefix in any letter case:
    // "TEL:123" stays as it is.
    if (link.contains(QLatin1String("://")) || link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        link.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        return link;
    return QStringLiteral("https://") + link;
}

QString visibleChatLink(const QString &link)
{
    QString out;
    out.reserve(link.size());
    // Walking whole code points keeps a surrogate pair together, so its category is that of the
    // real character.
    for (const char32_t c : link.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            const QString hex = QString::number(uint(c), 16).toUpper();
            out += c > 0xFFFF ? QStringLiteral("\\u{") + hex + QLatin1Char('}')
                              : QStringLiteral("\\u") + hex.rightJustified(4, QLatin1Char('0'));
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

ChatLinkServices ChatLinkController::build(Ref &ref)
{
    return ChatLinkServices{ref.watch(mediaBridgeProvider)};
}

void ChatLinkController::openConfirmed(const QString &link)
{
    spawnDetached(this, openTask(link), "open a chat link");
}

QCoro::Task<> ChatLinkController::openTask(QString link)
{
    QPointer<ChatLinkController> self(this);
    const std::shared_ptr<MediaBridge> bridge = state().bridge;
    if (!bridge)
        co_return;
    try {
        auto opening = bridge->openUrl(link);
        co_await opening;
    } catch (const MediaBridgeException &e) {
        // The media service's refusal or failure under its own code, so that
        // the toast says what went wrong ("不支持打开该链接") rather than the
        // general text of a platform error.
        if (self)
            ActionFeedback::reportError(std::make_exception_ptr(ApiException(e.code(), e.message())));
    }
}

void registerChatLinkProviders(ProviderRegistry &registry)
{
    // The check lets this be called again for the same registry without adding the provider twice.
    if (!registry.contains(&chatLinkProvider))
        registry.add(chatLinkProvider);
}

} // namespace orvane::chat
