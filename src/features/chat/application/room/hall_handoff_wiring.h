#pragma once

// The open hall's side of the on-device bots: each new room state hands the
// user's new messages (as selectHallHandOff picks them) to the hall runner,
// a reaction the user stored on a bot's message goes to it as well, and the
// first state loads the bots' saved context metrics. The space's bots and
// detail come from their live state when it has a value, else from the
// repositories' caches, else from the service; failing that, nothing is
// handed over. The runner's notices show as errors.

#include "core/providers/provider.h"
#include "features/chat/api/hall_bots.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/hall_handoff.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::bots {
class BotRepository;
struct OrvaneBot;
} // namespace orvane::bots

namespace orvane {
class OrvaneRepository;
struct OrvaneDetail;
} // namespace orvane

namespace orvane::chat {

class HallHandOffWiring : public QObject {
    Q_OBJECT
public:
    explicit HallHandOffWiring(Ref &ref);
    ~HallHandOffWiring() override;

    // Every new room state; sendingCaptionedImages as the composer has it now.
    void onRoomState(const ChatRoomState &state, const QString &myUserId, bool sendingCaptionedImages);
    // After the user's reaction toggle was stored: the message before the
    // toggle and as the room holds it afterwards.
    void onReactionStored(const Conversation &conversation, const ChatMessage &before, const ChatMessage &after,
                          const QString &myUserId);

private:
    QCoro::Task<> handOffMessage(Conversation conversation, ChatMessage message, QList<ChatMessage> roomMessages,
                                 QString myUserId);
    QCoro::Task<> handOffReaction(Conversation conversation, QMap<QString, int> countsBefore, ChatMessage message,
                                  QString myUserId);
    QCoro::Task<> hydrateMetrics(QString spaceId);
    QCoro::Task<std::optional<QList<bots::OrvaneBot>>> resolveBots(QString spaceId);
    QCoro::Task<std::optional<OrvaneDetail>> resolveDetail(QString spaceId);

    ProviderContainer &m_container;
    HallHandOffState m_state;
    std::shared_ptr<HallBots> m_runner; // none without the on-device bots
    std::shared_ptr<bots::BotRepository> m_bots;
    std::shared_ptr<OrvaneRepository> m_orvanes;
};

} // namespace orvane::chat
