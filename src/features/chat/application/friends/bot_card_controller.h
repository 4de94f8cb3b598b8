#pragma once

// The card of a bot's account: the user card's bot facts joined with the bot
// as its space's live list has it, the effective metrics, this device's
// credential and the connectivity, rebuilt as any of them changes; and the
// card's memory actions (clear, compact) and console commands.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bots/api/bot_card.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::bots {
class BotDeviceSessions;
}

namespace orvane::chat {

class UserCardController;

struct BotCardState {
    QString userId;
    friend bool operator==(const BotCardState &, const BotCardState &) = default;
};

class BotCardController : public ORVANE_NOTIFIER(orvane::chat::BotCardState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BotCardHandle")
    Q_PROPERTY(bool hasBot READ hasBot NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::bots::BotCardView view READ view NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString avatarPreset READ avatarPreset NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString botId READ botId NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString orvaneId READ orvaneId NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString orvaneName READ orvaneName NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool canManage READ canManage NOTIFY viewChanged FINAL)
    Q_PROPERTY(QVariantMap metrics READ metricsMap NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *sessions READ sessions CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)

public:
    BotCardController();
    ~BotCardController() override;

    BotCardState build(Ref &ref, QString userId) override;

    bool hasBot() const { return m_facts.has_value(); }
    bots::BotCardView view() const { return m_view; }
    QString displayName() const { return m_facts ? m_facts->displayName : QString(); }
    QString avatarPreset() const { return m_avatarPreset; }
    QString description() const { return m_facts ? m_facts->description : QString(); }
    QString botId() const { return m_facts ? m_facts->botId : QString(); }
    QString orvaneId() const { return m_facts ? m_facts->orvaneId : QString(); }
    QString orvaneName() const { return m_facts ? m_facts->orvaneName : QString(); }
    bool canManage() const { return m_facts && m_facts->canManage; }
    QVariantMap metricsMap() const;
    ListModelBase *sessions() { return &m_sessionRows; }
    ActionState *acting() { return &m_acting; }
    bool busy() const { return m_acting.busy(); }
    const std::optional<bots::OrvaneBot> &liveBot() const { return m_live; }

    // Clears the bot's conversation memory (the view asked for confirmation first).
    Q_INVOKABLE bool resetContext();
    // Compacts the memory of a bot whose model runs on this device.
    Q_INVOKABLE bool compact();
    // The console's texts for the hall: "stop", "new", or "resume" with a
    // session id; empty without a live local-bridge bot or while busy.
    Q_INVOKABLE QString consoleCommand(const QString &kind, const QString &sessionId = QString()) const;
    // The profile was edited elsewhere: the card is fetched again.
    Q_INVOKABLE void profileUpdated();
    // The bot's settings report a change: the space detail reloads.
    Q_INVOKABLE void settingsChanged();

signals:
    void viewChanged();

private:
    void onCard();
    void follow(const QString &orvaneId);
    void recompute();
    QCoro::Task<> runReset();
    QCoro::Task<> runCompact();

    QString m_userId;
    QPointer<UserCardController> m_card;
    std::shared_ptr<bots::BotDeviceSessions> m_device;
    std::optional<bots::BotCardFacts> m_facts;
    QString m_avatarPreset;
    QString m_followed; // the space whose live list is followed
    std::optional<QList<bots::OrvaneBot>> m_bots;
    std::optional<bots::OrvaneBot> m_live;
    std::optional<bots::BotRuntimeMetrics> m_metrics;
    bool m_appOnline = true;
    bots::BotCardView m_view;
    KeyedListModel<bots::BotConsoleSessionRow> m_sessionRows;
    ActionState m_acting;
};

inline const NotifierFamily<BotCardController, QString> botCardProvider{"botCard", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BotCardHandle, orvane::chat::BotCardController, botCardProvider)

} // namespace orvane::chat
