// The hall runner behind the bot pages' device sessions: the bot card reads
// the on-device credential and resets or compacts a bot's memory through it,
// and the room's activity strip shows and stops the replies it streams.
#include "features/bots/api/bot_device_sessions.h"
#include "features/local_direct_bots/application/hall_reply_posting.h"
#include "features/local_direct_bots/application/local_direct_hall_runner.h"
#include "features/orvanes/api/local_model_bots.h"

#include <QPointer>

namespace orvane::localdirect {

namespace {

// Holds its own copies of the credential map and the stream table, so credential() and streams()
// answer at once without asking the container. The listeners replace a copy first and signal
// afterwards, so a slot that reads back sees the new values.
class LocalDirectDeviceSessions final : public bots::BotDeviceSessions {
public:
    LocalDirectDeviceSessions(Ref &ref) : m_runner(ref.watch(localDirectHallRunnerProvider))
    {
        // The listeners hold a weak pointer, so a change delivered after this object is gone
        // returns before it touches a member.
        QPointer<LocalDirectDeviceSessions> self(this);
        ref.listen(localDirectCredentialsProvider, [self](const AsyncValue<LocalDirectCredentialMap> &value) {
            if (!self)
                return;
            self->m_credentials = value.hasValue() ? value.value() : LocalDirectCredentialMap{};
            emit self->credentialsChanged();
        });
        // Fills the map before any change is delivered. No signal is needed, since nothing can be
        // connected while the constructor runs.
        if (const auto current = ref.read(localDirectCredentialsProvider); current.hasValue())
            m_credentials = current.value();
        ref.listen(localDirectHallStreamsByBotProvider, [self](const LocalDirectHallStreams &streams) {
            if (!self)
                return;
            // Collects the conversations whose streams differ, so unaffected rooms are not told to
            // redraw. With A and B stored, and a changed A and a filled C arriving, the first loop
            // adds A and C (a missing key compares as an empty list) and the second adds B, which
            // has gone.
            QSet<QString> touched;
            for (auto it = streams.byConversation.cbegin(); it != streams.byConversation.cend(); ++it)
                if (self->m_streams.byConversation.value(it.key()) != it.value())
                    touched.insert(it.key());
            for (auto it = self->m_streams.byConversation.cbegin(); it != self->m_streams.byConversation.cend(); ++it)
                if (!streams.byConversation.contains(it.key()))
                    touched.insert(it.key());
            // Must come before the signals, because slots read streams() back from this member.
            self->m_streams = streams;
            for (const QString &conversationId : std::as_const(touched))
                emit self->streamsChanged(conversationId);
        });
        m_streams = ref.read(localDirectHallStreamsByBotProvider);
    }

    bool present() const override { return true; }

    std::optional<bots::BotDeviceCredential> credential(const QString &botId) const override
    {
        const auto it = m_credentials.constFind(botId);
        if (it == m_credentials.cend())
            return std::nullopt;
        // An entry with an incomplete configuration is still returned; the last field tells the
        // caller so.
        return bots::BotDeviceCredential{providerShortLabel(it->provider), it->model, it->hasCompleteConfig()};
    }

    QCoro::Task<bool> resetBotSession(bots::OrvaneBot bot, QString orvaneId) override
    {
        // The local pointer keeps the runner alive across the suspension even if this object is
        // destroyed meanwhile; no member is used afterwards.
        const std::shared_ptr<LocalDirectHallRunner> runner = m_runner;
        const LocalDirectResetResult result = co_await runner->resetBotSession(bot, orvaneId);
        // The runner sets serverReset only once the server has answered. The bot's local memory
        // has been deleted by then either way.
        co_return result.serverReset;
    }

    QCoro::Task<> compactBotSession(bots::OrvaneBot bot) override
    {
        const std::shared_ptr<LocalDirectHallRunner> runner = m_runner;
        const auto it = m_credentials.constFind(bot.id);
        if (it == m_credentials.cend())
            throw LocalDirectStateError(halltext::missingKey(bot.name));
        // Copied out before the suspension: a credential change replaces m_credentials and would
        // leave the iterator dangling.
        const LocalDirectBotCredential credential = *it;
        const bots::BotRuntimeMetrics metrics = co_await runner->compactBotSession(bot, credential);
        Q_UNUSED(metrics);
    }

    QList<bots::BotDeviceStream> streams(const QString &conversationId) const override
    {
        QList<bots::BotDeviceStream> out;
        for (const LocalDirectHallStreamState &s : m_streams.byConversation.value(conversationId))
            out.append({s.botId, s.botName, s.phase, s.text, s.error});
        return out;
    }

    void stop(const QString &conversationId) override { m_runner->stop(conversationId); }

private:
    std::shared_ptr<LocalDirectHallRunner> m_runner;
    LocalDirectCredentialMap m_credentials;
    LocalDirectHallStreams m_streams;
};

} // namespace

void installLocalDirectDeviceSessions(ProviderContainer &container)
{
    container.override(bots::botDeviceSessionsProvider, [](Ref &ref) -> std::shared_ptr<bots::BotDeviceSessions> {
        return std::make_shared<LocalDirectDeviceSessions>(ref);
    });
    installLocalDirectHallBots(container);
}

void installLocalDirectHallBots(ProviderContainer &container)
{
    // The room gets the very runner that the device sessions watch, so a reply started by a
    // message is the one they show and stop.
    container.override(chat::hallBotsProvider, [](Ref &ref) -> std::shared_ptr<chat::HallBots> {
        return ref.watch(localDirectHallRunnerProvider);
    });
}

void installLocalDirectBotsPresence(ProviderContainer &container)
{
    container.override(orvanes::hasLocalModelBotsProvider, [](Ref &ref) {
        const auto bots = ref.watch(localDirectBotsProvider);
        // A list that is still loading or failed without a value counts as no bots.
        return bots.hasValue() && !bots.value().isEmpty();
    });
}

} // namespace orvane::localdirect
