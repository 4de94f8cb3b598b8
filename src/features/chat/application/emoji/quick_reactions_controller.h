#pragma once

#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "features/chat/domain/chat_emoji.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The user's quick reactions: one to eight emoji, in order, kept in the
// preference file under "quickReactions". Read once per process, then held;
// the message menu's reaction row and the settings page watch the same list.
class QuickReactionsController : public ORVANE_NOTIFIER(QList<ChatEmoji>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through QuickReactionsHandle")
    // The emoji keys ("e:red_heart"), in order.
    Q_PROPERTY(QStringList keys READ keys NOTIFY reactionsChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY reactionsChanged FINAL)
    Q_PROPERTY(int maximum READ maximum CONSTANT FINAL)

public:
    QList<ChatEmoji> build(Ref &ref) override;

    QStringList keys() const;
    int count() const { return int(state().size()); }
    int maximum() const;
    Q_INVOKABLE bool contains(const QString &key) const;

    // Replaces the list with its first eight entries and stores it (the
    // write is not waited for; the list in memory stays changed regardless).
    void set(const QList<ChatEmoji> &list);
    // The defaults again.
    Q_INVOKABLE void reset();
    // The settings page's one edit: removes a present emoji unless it is the
    // last one, appends an absent one while fewer than eight are there.
    Q_INVOKABLE void toggle(const QString &key);

signals:
    void reactionsChanged();

private:
    // The state is the list.
    QMetaObject::Connection m_announce =
        connect(this, &NotifierObject::changed, this, &QuickReactionsController::reactionsChanged);
};

inline const NotifierProvider<QuickReactionsController> quickReactionsProvider{QStringLiteral("quickReactions")};
ORVANE_PROVIDER_HANDLE(QuickReactionsHandle, orvane::chat::QuickReactionsController, quickReactionsProvider)

// Enters the emoji providers.
void registerChatEmojiProviders(ProviderRegistry &registry);

} // namespace orvane::chat
