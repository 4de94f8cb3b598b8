#pragma once

// The message search of one conversation: a search 280 ms after the last
// keystroke (at once on the keyboard's search action), older pages appended
// without repeating a hit, an optional sender filter, and only the newest
// search's answers applied.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/time/clock.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/application/chat_room_controller.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane::chat {

// The distinct senders of the loaded messages in the order they were met,
// system messages left out.
QList<ChatUser> searchParticipants(const QList<ChatMessage> &messages);

class ChatSearchRow {
    Q_GADGET
    QML_VALUE_TYPE(chatSearchRow)
    Q_PROPERTY(QString messageId MEMBER messageId FINAL)
    Q_PROPERTY(QString senderName MEMBER senderName FINAL)
    Q_PROPERTY(QString avatarName MEMBER avatarName FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString time MEMBER time FINAL)
    Q_PROPERTY(QString before MEMBER before FINAL)
    Q_PROPERTY(QString match MEMBER match FINAL)
    Q_PROPERTY(QString after MEMBER after FINAL)

public:
    QString messageId, senderName, avatarName, avatarPreset, time, before, match, after;
    bool operator==(const ChatSearchRow &) const = default;
};

class ChatSearchController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatSearchHandle")
    Q_PROPERTY(orvane::ListModelBase *results READ results CONSTANT FINAL)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool loading READ isLoading NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY resultsChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QString failure READ failure NOTIFY resultsChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo failureInfo READ failureInfo NOTIFY resultsChanged FINAL)
    Q_PROPERTY(View view READ view NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QString senderLabel READ senderLabel NOTIFY senderChanged FINAL)
    Q_PROPERTY(bool senderChosen READ senderChosen NOTIFY senderChanged FINAL)
    Q_PROPERTY(QStringList senderChoices READ senderChoices NOTIFY senderChanged FINAL)

public:
    static constexpr qint64 debounceMs = 280;
    static constexpr int pageSize = 30;

    // What the result area shows, the first case that holds.
    enum class View { Prompt, Loading, Failed, NoMatch, Results };
    Q_ENUM(View)

    ChatSearchController();
    ~ChatSearchController() override;
    quint64 build(Ref &ref, QString conversationId) override;

    ListModelBase *results() { return &m_rows; }
    QString query() const { return m_text; }
    bool isLoading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    int count() const { return int(m_results.size()); }
    QString failure() const { return m_failure; }
    ErrorInfo failureInfo() const { return m_failureInfo; }
    View view() const;
    QString senderLabel() const { return m_senderLabel; }
    bool senderChosen() const { return m_senderId.has_value(); }
    // "全部发送人", then each participant ("我（名字）" for the signed-in user).
    QStringList senderChoices() const;
    // The sender filter's sheet entries: {value: index, label, icon} of each choice.
    Q_INVOKABLE QVariantList senderSheetItems() const;
    const QList<ChatMessage> &hits() const { return m_results; }
    quint64 generation() const { return m_generation; }

    // The room's senders; the room gives them when the page opens.
    void setParticipants(QList<ChatUser> participants);
    // The same, from the room's loaded messages.
    Q_INVOKABLE void takeSendersFrom(orvane::chat::ChatRoomController *room);

    // Every change of the field's text: the search runs 280 ms after the last.
    Q_INVOKABLE void setQuery(const QString &text);
    // The keyboard's search action and the error state's reload: at once.
    Q_INVOKABLE void searchNow();
    Q_INVOKABLE void loadMore();
    // 0: every sender; i: the i-th participant.
    Q_INVOKABLE void chooseSender(int choice);
    // The hit's message (for the room to jump to), or an empty id.
    Q_INVOKABLE QString messageIdAt(int row) const;

signals:
    void queryChanged();
    void resultsChanged();
    void senderChanged();

private:
    void load(bool append);
    QCoro::Task<> fetch(quint64 generation, bool append, QString query, std::optional<QString> senderId,
                        std::optional<qint64> before);
    void present();

    QString m_conversationId;
    std::optional<QString> m_userId;
    QList<ChatUser> m_participants;
    std::unique_ptr<ClockTimer> m_debounce;
    QString m_text;
    QString m_resultQuery; // the query the shown hits answer
    QList<ChatMessage> m_results;
    bool m_hasMore = false;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_loadingMore = false;
    QString m_failure;
    ErrorInfo m_failureInfo;
    std::optional<QString> m_senderId;
    QString m_senderLabel = QStringLiteral("全部发送人");
    KeyedListModel<ChatSearchRow> m_rows;
};

inline const NotifierFamily<ChatSearchController, QString> chatSearchProvider{"chatSearch", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ChatSearchHandle, orvane::chat::ChatSearchController, chatSearchProvider)

} // namespace orvane::chat
