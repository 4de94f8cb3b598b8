#pragma once

// The private chat of the signed-in user with one standalone bot. The thread
// lives in the on-device store; each reply streams straight from the model
// provider into the thread's last tile, one reply at a time, and the thread
// is saved before each request, at the end, failure or stop of each reply,
// and when it is cleared. The bot is looked up in the bot list at every
// change, so an edit shows at once.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

class LocalDirectStreamCancel;
class LocalDirectBotStore;

// One message tile as its delegate draws it.
class LocalChatRow {
    Q_GADGET
    QML_VALUE_TYPE(localChatRow)
    Q_PROPERTY(QString messageId MEMBER messageId FINAL)
    Q_PROPERTY(bool isUser MEMBER isUser FINAL)
    Q_PROPERTY(QString content MEMBER content FINAL)
    // The length of the content shown before that this content goes on
    // from, when the reply grew by what arrived (-1 otherwise).
    Q_PROPERTY(int contentGrownFrom MEMBER contentGrownFrom FINAL)
    Q_PROPERTY(QString reasoning MEMBER reasoning FINAL)
    Q_PROPERTY(bool isError MEMBER isError FINAL)
    // This reply is streaming now.
    Q_PROPERTY(bool streaming MEMBER streaming FINAL)
    Q_PROPERTY(bool reasoningOpen MEMBER reasoningOpen FINAL)
    // "思考中…" while streaming without text, else "深度思考过程".
    Q_PROPERTY(QString reasoningLabel MEMBER reasoningLabel FINAL)
    // The bubble reads "正在生成…" in the place of the content.
    Q_PROPERTY(bool generating MEMBER generating FINAL)
    Q_PROPERTY(bool canCopy MEMBER canCopy FINAL)
    Q_PROPERTY(bool canRegenerate MEMBER canRegenerate FINAL)

public:
    QString messageId, content, reasoning, reasoningLabel;
    bool isUser = false;
    bool isError = false;
    bool streaming = false;
    bool reasoningOpen = false;
    bool generating = false;
    bool canCopy = false;
    bool canRegenerate = false;
    int contentGrownFrom = -1;
    bool operator==(const LocalChatRow &) const = default;
};

// The tile of `message`, the `index`-th of `count`, while `pageStreaming`.
LocalChatRow localChatRowOf(const LocalDirectMessage &message, int index, int count, bool pageStreaming,
                            bool reasoningOpen);
// A failed reply's content: the text so far, a blank line and "[中断：…]",
// or the message alone when no text had arrived.
QString interruptedReplyText(const QString &received, const QString &errorMessage);

class LocalDirectChatController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through LocalDirectChatHandle")
    Q_PROPERTY(bool botFound READ botFound NOTIFY botChanged FINAL)
    Q_PROPERTY(QString botName READ botName NOTIFY botChanged FINAL)
    Q_PROPERTY(QString botModelLine READ botModelLine NOTIFY botChanged FINAL)
    Q_PROPERTY(QString botAvatar READ botAvatar NOTIFY botChanged FINAL)
    Q_PROPERTY(QString inputHint READ inputHint NOTIFY botChanged FINAL)
    Q_PROPERTY(bool threadLoading READ threadLoading NOTIFY threadChanged FINAL)
    Q_PROPERTY(bool streaming READ streaming NOTIFY threadChanged FINAL)
    Q_PROPERTY(bool threadEmpty READ threadEmpty NOTIFY threadChanged FINAL)
    Q_PROPERTY(bool canClear READ canClear NOTIFY threadChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *messages READ messages CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *clearing READ clearing CONSTANT FINAL)

public:
    // How often a growing reply is shown again at most.
    static constexpr int frameIntervalMs = 16;

    LocalDirectChatController();
    ~LocalDirectChatController() override;
    QCoro::Task<quint64> build(Ref ref, QString botId) override;

    bool botFound() const { return m_bot.has_value(); }
    QString botName() const { return m_bot ? m_bot->name : QString(); }
    QString botModelLine() const { return m_bot ? QStringLiteral("仅本机 · ") + m_bot->model : QString(); }
    QString botAvatar() const;
    QString inputHint() const { return QStringLiteral("直接与 ") + botName() + QStringLiteral(" 对话（仅本机）…"); }
    bool threadLoading() const { return m_loading; }
    bool streaming() const { return m_streaming; }
    bool threadEmpty() const { return m_messages.isEmpty(); }
    bool canClear() const { return !m_messages.isEmpty() && !m_streaming; }
    ListModelBase *messages() { return &m_rows; }
    ActionState *clearing() { return &m_clearing; }
    const QList<LocalDirectMessage> &thread() const { return m_messages; }

    // Sends the input's text; true when the page should clear the input
    // (the text was taken).
    Q_INVOKABLE bool send(const QString &text);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void regenerateLast();
    // After the page's confirmation: the thread becomes empty and is saved so.
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void toggleReasoning(const QString &messageId);
    // The editor deleted the bot: a running reply stops without saving.
    Q_INVOKABLE void botDeleted();

signals:
    void botChanged();
    void threadChanged();
    // After the thread loads, after a send starts and after each piece of a reply.
    void scrollToEndRequested();
    // The bot was deleted while the page was shown.
    void closeRequested();

private:
    void followBots(const AsyncValue<QList<LocalDirectBot>> &value);
    QCoro::Task<> loadThread(QString botId);
    bool startSend(QString text, std::optional<QList<LocalDirectMessage>> baseHistory);
    QCoro::Task<> runSend(QList<LocalDirectMessage> history, LocalDirectMessage user, QString placeholderId,
                          quint64 generation);
    void onDelta(quint64 generation, const QString &text, const QString &reasoning);
    void showReceived();
    void finishReply(quint64 generation, const std::optional<QString> &error);
    // Ends the reply in flight: cancels its stream and closes its client.
    void abortReply();
    void stopStreaming(bool fromDispose);
    QCoro::Task<> clearThread();
    void persistDetached(QList<LocalDirectMessage> messages);
    std::optional<QString> currentUser();
    void publish();
    int placeholderIndex() const;

    QString m_botId;
    std::optional<LocalDirectBot> m_bot;
    bool m_botGone = false;
    std::shared_ptr<LocalDirectBotStore> m_store;
    std::optional<QString> m_lastUserId;
    QList<LocalDirectMessage> m_messages;
    bool m_loading = true;
    bool m_streaming = false;
    QSet<QString> m_openReasoning;
    KeyedListModel<LocalChatRow> m_rows;
    ActionState m_clearing;

    // The reply in flight.
    quint64 m_replyGeneration = 0;
    std::unique_ptr<QNetworkAccessManager> m_http;
    QPointer<LocalDirectStreamCancel> m_cancel;
    QString m_placeholderId;
    QString m_receivedText;
    QString m_receivedReasoning;
    QTimer m_frame;
    quint64 m_revision = 0;
};

inline const AsyncNotifierFamily<LocalDirectChatController, QString> localDirectChatProvider{"localDirectChat",
                                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(LocalDirectChatHandle, orvane::localdirect::LocalDirectChatController, localDirectChatProvider)

void registerLocalDirectPageProviders(ProviderRegistry &registry);

} // namespace orvane::localdirect
