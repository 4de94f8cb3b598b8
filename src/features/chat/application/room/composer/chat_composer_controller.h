#pragma once

// The composer of one open conversation: the input's text and draft, the
// quote, the mention targets and the inline "@" suggestions, the images
// waiting to go, the tray flag, and the sends that turn all of it into
// messages through the room.

#include "core/actions/action_state.h"
#include "core/media/media_types.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/composer/composer_rules.h"
#include "features/orvanes/api/orvane_models.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class AttachmentRepository;
class MediaBridge;
class ProviderRegistry;
} // namespace orvane

namespace orvane::chat {

// A chosen mention target as its chip reads it.
class ChatMentionTarget {
    Q_GADGET
    QML_VALUE_TYPE(chatMentionTarget)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(bool isBot MEMBER isBot FINAL)
    Q_PROPERTY(bool isAll MEMBER isAll FINAL)
public:
    QString userId, name;
    bool isBot = false, isAll = false;
    QString key() const { return userId; }
    bool operator==(const ChatMentionTarget &) const = default;
};

// One row of the inline mention list (the whole-space row has isAll set).
class ChatMentionCandidate {
    Q_GADGET
    QML_VALUE_TYPE(chatMentionCandidate)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(bool isBot MEMBER isBot FINAL)
    Q_PROPERTY(bool isAll MEMBER isAll FINAL)
public:
    QString userId, title, subtitle, avatarPreset;
    bool isBot = false, isAll = false;
    QString key() const { return userId; }
    bool operator==(const ChatMentionCandidate &) const = default;
};

// An image waiting in the composer.
class ChatPendingImage {
    Q_GADGET
    QML_VALUE_TYPE(chatPendingImage)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QString path MEMBER path FINAL)
    Q_PROPERTY(bool original MEMBER original FINAL)
public:
    QString key, path;
    int index = 0;
    bool original = false;
    bool operator==(const ChatPendingImage &) const = default;
};

// An edit the input applies as typing (so undo sees it).
class ChatComposerEdit {
    Q_GADGET
    QML_VALUE_TYPE(chatComposerEdit)
    Q_PROPERTY(bool valid MEMBER valid FINAL)
    Q_PROPERTY(int replaceStart MEMBER replaceStart FINAL)
    Q_PROPERTY(int replaceEnd MEMBER replaceEnd FINAL)
    Q_PROPERTY(QString replacement MEMBER replacement FINAL)
    Q_PROPERTY(int selectStart MEMBER selectStart FINAL)
    Q_PROPERTY(int selectEnd MEMBER selectEnd FINAL)
public:
    bool valid = false;
    int replaceStart = 0, replaceEnd = 0, selectStart = 0, selectEnd = 0;
    QString replacement;
    bool operator==(const ChatComposerEdit &) const = default;
};

// The picked images the user keeps, and whether at full quality. The room's
// send preview answers it; without one every picked image is kept as it is.
struct ChatImageChoice {
    QList<PickedMedia> media;
    bool original = false;
};
using ChatImagePreviewFn = std::function<QCoro::Task<std::optional<ChatImageChoice>>(QList<PickedMedia>)>;

struct ChatComposerState {
    QString conversationId;
    quint64 revision = 0;
    friend bool operator==(const ChatComposerState &, const ChatComposerState &) = default;
};

class ChatComposerController : public ORVANE_NOTIFIER(ChatComposerState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatComposerHandle or the page controller")
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT FINAL)
    // The conversation.
    Q_PROPERTY(bool isHall READ isHall NOTIFY conversationChanged FINAL)
    Q_PROPERTY(bool blocked READ blocked NOTIFY conversationChanged FINAL)
    Q_PROPERTY(QString blockedTitle READ blockedTitle NOTIFY conversationChanged FINAL)
    Q_PROPERTY(BlockedTone blockedTone READ blockedTone NOTIFY conversationChanged FINAL)
    Q_PROPERTY(QString blockedBody READ blockedBody NOTIFY conversationChanged FINAL)
    Q_PROPERTY(QString hint READ hint NOTIFY conversationChanged FINAL)
    Q_PROPERTY(bool canManage READ canManage NOTIFY conversationChanged FINAL)
    // The input.
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    Q_PROPERTY(bool showSend READ showSend NOTIFY sendChoiceChanged FINAL)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY sendChoiceChanged FINAL)
    Q_PROPERTY(bool micAvailable READ micAvailable NOTIFY sendChoiceChanged FINAL)
    // Pick and send.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool sendingCaptionedImages READ sendingCaptionedImages NOTIFY busyChanged FINAL)
    Q_PROPERTY(orvane::ActionState *sending READ sending CONSTANT FINAL)
    Q_PROPERTY(bool trayOpen READ trayOpen NOTIFY trayChanged FINAL)
    // The quote.
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY quoteChanged FINAL)
    Q_PROPERTY(QString quoteTitle READ quoteTitle NOTIFY quoteChanged FINAL)
    Q_PROPERTY(QString quotePreview READ quotePreview NOTIFY quoteChanged FINAL)
    Q_PROPERTY(QString quoteMessageId READ quoteMessageId NOTIFY quoteChanged FINAL)
    // Pending images.
    Q_PROPERTY(orvane::ListModelBase *pendingImages READ pendingImageModel CONSTANT FINAL)
    Q_PROPERTY(int pendingImageCount READ pendingImageCount NOTIFY pendingImagesChanged FINAL)
    Q_PROPERTY(bool canAddImages READ canAddImages NOTIFY pendingImagesChanged FINAL)
    // Mentions.
    Q_PROPERTY(orvane::ListModelBase *mentionTargets READ mentionTargetModel CONSTANT FINAL)
    Q_PROPERTY(int mentionTargetCount READ mentionTargetCount NOTIFY mentionTargetsChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *mentionCandidates READ mentionCandidateModel CONSTANT FINAL)
    Q_PROPERTY(bool mentionBarShown READ mentionBarShown NOTIFY mentionCandidatesChanged FINAL)
    Q_PROPERTY(int mentionListHeight READ mentionListHeight NOTIFY mentionCandidatesChanged FINAL)
    // The item sheets open over (the page sets it).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)

public:
    // The tone of the alert shown instead of the composer.
    enum class BlockedTone { warning, danger };
    Q_ENUM(BlockedTone)

    ChatComposerController();
    ~ChatComposerController() override;

    ChatComposerState build(Ref &ref, QString conversationId) override;

    QString conversationId() const { return m_conversationId; }
    const std::optional<Conversation> &conversation() const { return m_conversation; }
    bool isHall() const { return m_conversation && m_conversation->isHall(); }
    bool blocked() const { return m_block.has_value(); }
    QString blockedTitle() const { return m_block ? m_block->title : QString(); }
    BlockedTone blockedTone() const
    {
        return m_block && m_block->tone == ComposerBlockTone::danger ? BlockedTone::danger : BlockedTone::warning;
    }
    QString blockedBody() const { return m_block ? m_block->body : QString(); }
    QString hint() const;
    bool canManage() const;

    QString text() const { return m_text; }
    bool showSend() const { return composerShowsSend(m_micAvailable, m_text, pendingImageCount()); }
    bool sendEnabled() const { return composerSendEnabled(m_text, pendingImageCount()); }
    bool micAvailable() const { return m_micAvailable; }

    bool busy() const { return m_uploading; }
    bool sendingCaptionedImages() const { return m_sendingCaptionedImages; }
    ActionState *sending() { return &m_sending; }
    bool trayOpen() const { return m_trayOpen; }

    bool hasQuote() const { return m_quote.has_value(); }
    QString quoteTitle() const;
    QString quotePreview() const;
    QString quoteMessageId() const { return m_quote ? m_quote->id : QString(); }
    const std::optional<ChatMessage> &quote() const { return m_quote; }

    ListModelBase *pendingImageModel() { return &m_pendingModel; }
    int pendingImageCount() const { return int(m_pending.size()); }
    bool canAddImages() const { return !m_uploading && pendingImageCount() < kComposerMaxImages; }
    const QList<std::pair<PickedMedia, bool>> &pending() const { return m_pending; }

    ListModelBase *mentionTargetModel() { return &m_targetModel; }
    int mentionTargetCount() const { return int(m_targets.size()); }
    const QList<ChatMentionTarget> &targets() const { return m_targets; }
    ListModelBase *mentionCandidateModel() { return &m_candidateModel; }
    bool mentionBarShown() const { return !m_candidates.isEmpty(); }
    int mentionListHeight() const { return chat::mentionListHeight(int(m_candidates.size())); }
    const QList<ChatMentionCandidate> &candidates() const { return m_candidates; }
    std::optional<InlineMentionQuery> inlineQuery() const { return m_query; }

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // The room's image send preview; until it is set, picked images are kept as they are.
    void setImagePreview(ChatImagePreviewFn preview) { m_preview = std::move(preview); }

    // The input: every edit of text or selection comes here (the draft is saved).
    Q_INVOKABLE void noteInput(const QString &text, int selectionStart, int selectionEnd);
    // The send button (and Ctrl+Enter): sends text, pending images, quote and mentions.
    Q_INVOKABLE bool submit();
    // The tray's "image" action and the add tile: picks images into the composer.
    Q_INVOKABLE bool addImages();
    // The tray's "file" action: picks up to 5 files and sends each.
    Q_INVOKABLE bool sendFiles();
    // A press where the microphone button would be, while this device has no
    // microphone (the send button stands there, with nothing to send): the
    // capabilities are read again, and without a microphone the error toast
    // says why. False when the press is not such a request.
    Q_INVOKABLE bool askToRecord();
    Q_INVOKABLE void removePendingImage(int index);
    // Images the user kept in the send preview, appended in order while slots
    // are free (the rest are dropped); closes the tray and focuses the input.
    void appendPendingImages(const QList<PickedMedia> &media, bool original);
    // A row of the inline mention list: records the target and answers the
    // edit that removes the typed "@…".
    Q_INVOKABLE orvane::chat::ChatComposerEdit applyInlineMention(const QString &userId);
    // The edit that puts `text` (a bot's slash command) in place of the whole input, the caret at its end.
    Q_INVOKABLE orvane::chat::ChatComposerEdit replaceAllEdit(const QString &text) const;
    Q_INVOKABLE void removeMentionTarget(const QString &userId);
    // A toolbar item ("粗体", …) over the selection; invalid when it does nothing.
    Q_INVOKABLE orvane::chat::ChatComposerEdit wrapSelectionWith(const QString &label, const QString &text,
                                                                 int selectionStart, int selectionEnd) const;
    Q_INVOKABLE QStringList markupLabels() const { return selectionMarkupLabels(); }
    // Quoting: by the row's list key (swipe to reply, the menu) or the message.
    Q_INVOKABLE bool startQuoteByKey(const QString &rowKey);
    bool startQuote(const ChatMessage &message);
    Q_INVOKABLE void cancelQuote();
    void clearQuoteAfterSend();
    Q_INVOKABLE void toggleTray();
    Q_INVOKABLE void closeTray();
    // A mention target chosen elsewhere (the mention picker, a user card).
    void addMentionTarget(const QString &userId, const QString &name, bool isBot);
    // The pending mentions for a send that does not come from the composer
    // (sticker, voice, task card): taken and emptied as a send takes them.
    std::pair<QStringList, bool> takeMentionsForSend();
    // The signed-in user as a sender, or none.
    std::optional<ChatUser> me() const;
    // Shows the refusal in the error tone and answers false (tests read it).
    static bool refuse(const QString &code, const QString &message);
    // The line count of the input (the page's row alignment follows it).
    Q_INVOKABLE int lineCount(const QString &text, const QFont &font, qreal capsuleInnerWidth) const;

signals:
    void conversationChanged();
    void textChanged();
    void sendChoiceChanged();
    void busyChanged();
    void trayChanged();
    void quoteChanged();
    void pendingImagesChanged();
    void mentionTargetsChanged();
    void mentionCandidatesChanged();
    void viewChanged();
    // The page focuses the input.
    void focusRequested();
    // The input takes this text (caret at its end): a send cleared it, a draft came back.
    void textReplaced(const QString &text);

private:
    // typed: the input as it stood at the send; text: what is sent of it.
    QCoro::Task<> sendContent(QString text, QString typed);
    QCoro::Task<> sendPreparedImages(QList<PreparedUpload> images, QString text, ChatUser me, QStringList mentions,
                                     bool mentionAll, std::optional<ChatMessage> quote);
    QCoro::Task<> pickImages();
    QCoro::Task<> pickAndSendFiles();
    QCoro::Task<> learnCapabilities();
    QCoro::Task<> recheckMicrophone();
    QCoro::Task<std::optional<ChatImageChoice>> choose(QList<PickedMedia> picked);
    std::optional<QString> attachmentScope() const;
    ChatUploadFn uploader(QString scope) const;
    void setConversation(const Conversation &conversation);
    void setText(const QString &text, bool fromInput);
    void setUploading(bool on);
    void setMembers(std::optional<QList<OrvaneMember>> members);
    void refreshCandidates();
    void refreshPendingModel();
    void refreshTargetModel();
    void clearInputAndDraft();
    // Takes the sent text out of the input: what was typed after it stays,
    // and an input changed otherwise is left as it is.
    void clearSentText(const QString &typed);
    ChatRoomController *room() const;
    static void reportFailure(const std::exception_ptr &error);

    QString m_conversationId;
    std::optional<Conversation> m_conversation;
    std::optional<ComposerBlock> m_block;
    std::shared_ptr<MediaBridge> m_bridge;
    std::shared_ptr<AttachmentRepository> m_attachments;
    std::optional<ChatUser> m_me;
    QString m_myId;
    QString m_text;
    int m_selectionStart = 0, m_selectionEnd = 0;
    bool m_micAvailable = false;
    bool m_uploading = false;
    bool m_sendingCaptionedImages = false;
    bool m_trayOpen = false;
    std::optional<ChatMessage> m_quote;
    QList<std::pair<PickedMedia, bool>> m_pending;
    quint64 m_pendingSerial = 0;
    QList<QString> m_pendingKeys;
    QList<ChatMentionTarget> m_targets;
    std::optional<QList<OrvaneMember>> m_members;
    std::optional<InlineMentionQuery> m_query;
    QList<ChatMentionCandidate> m_candidates;
    QPointer<QQuickItem> m_view;
    ChatImagePreviewFn m_preview;
    KeyedListModel<ChatPendingImage> m_pendingModel;
    KeyedListModel<ChatMentionTarget> m_targetModel;
    KeyedListModel<ChatMentionCandidate> m_candidateModel;
    ActionState m_sending{ActionState::Mode::Counted};
    ActionState m_picking;
};

// The signed-in user as the sender of this client's messages, or none.
extern const Provider<std::optional<ChatUser>> chatSenderProvider;

inline const NotifierFamily<ChatComposerController, QString> chatComposerProvider{"chatComposer", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ChatComposerHandle, orvane::chat::ChatComposerController, chatComposerProvider)

void registerChatComposerProviders(ProviderRegistry &registry);

} // namespace orvane::chat
