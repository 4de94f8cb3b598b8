#pragma once

// The slash-command bar of a hall's composer: the commands of the bot the
// next message reaches (the mentioned bot, else the only active bot, else the
// space's default bot), matched against what is typed. It follows the space's
// live bot list, the space's default bot, the composer's input, its mention
// targets and the user's role.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bots/api/bot_commands.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::chat {

class ChatComposerController;

// One command as the bar's row reads it.
class BotCommandRow {
    Q_GADGET
    QML_VALUE_TYPE(botCommandRow)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString insertText MEMBER insertText FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)

public:
    QString label, insertText, description;
    bool operator==(const BotCommandRow &) const = default;
};

struct BotCommandBarState {
    QString conversationId;
    friend bool operator==(const BotCommandBarState &, const BotCommandBarState &) = default;
};

class BotCommandBarController : public ORVANE_NOTIFIER(orvane::chat::BotCommandBarState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BotCommandBarHandle")
    Q_PROPERTY(orvane::ListModelBase *matches READ matches CONSTANT FINAL)
    Q_PROPERTY(bool shown READ shown NOTIFY matchesChanged FINAL)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY matchesChanged FINAL)

public:
    BotCommandBarController();
    ~BotCommandBarController() override;

    BotCommandBarState build(Ref &ref, QString conversationId) override;

    ListModelBase *matches() { return &m_rows; }
    bool shown() const { return !m_matches.isEmpty(); }
    // The list's height: clamp(matches × 46 + 12, 58, 232).
    double listHeight() const { return bots::botCommandBarHeight(int(m_matches.size())); }
    const QList<bots::BotSlashCommand> &commands() const { return m_commands; }
    const QList<bots::BotSlashCommand> &matchList() const { return m_matches; }

signals:
    void matchesChanged();

private:
    void onConversation();
    void resolve();
    void match();

    QString m_conversationId;
    QPointer<ChatComposerController> m_composer;
    QString m_orvaneId;
    std::optional<QList<bots::OrvaneBot>> m_bots;
    std::optional<QString> m_defaultBotUserId;
    QList<bots::BotSlashCommand> m_commands;
    QList<bots::BotSlashCommand> m_matches;
    KeyedListModel<BotCommandRow> m_rows;
};

inline const NotifierFamily<BotCommandBarController, QString> botCommandBarProvider{"botCommandBar", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BotCommandBarHandle, orvane::chat::BotCommandBarController, botCommandBarProvider)

} // namespace orvane::chat
