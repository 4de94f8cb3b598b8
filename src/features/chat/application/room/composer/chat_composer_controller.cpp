/*
 * Holds everything a chat's input area is composing (text, selection, mentions, quote, tray and
 * pending images) and hands it to the room controller for sending. Input arrives through
 * noteInput, which saves the draft and refreshes the mention candidates; the room's conversation
 * decides whether mentions apply and where uploads go. Plain text leaves within submit, while
 * images and files run through detached coroutines that prepare first and take the mentions and
 * the quote afterwards. These coroutines check a guarded pointer after waiting, because the page
 * can close meanwhile. m_uploading keeps picking and preparing from overlapping.
 */
#include "features/chat/application/room/composer/chat_composer_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/media/media_bridge.h"
#include "core/media/media_bridge_exception.h"
#include "core/providers/provider_registry.h"
#include "core/storage/chat_drafts.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/attachment_source_sheet.h"
#include "features/chat/application/room/images/chat_image_prepare.h"
#include "features/orvanes/api/orvane_providers.h"
#include "shared/design/motion/haptics.h"

#include <QGuiApplication>
#include <algorithm>

namespace orvane::chat {

namespace {

// Two layers can be empty: the async state may have no value yet, and its value may hold no
// session. Both give no sender, and submit refuses to send without one.
std::optional<ChatUser> senderOf(const AsyncValue<std::optional<AuthSession>> &state)
{
    const auto *value = state.valueOrNull();
    if (!value || !*value)
        return std::nullopt;
    const UserProfile &profile = (*value)->user;
    ChatUser me;
    me.id = profile.id;
    me.displayName = profile.displayName;
    me.avatarPreset = profile.avatarPreset;
    me.proRingPreset = profile.proRingPreset;
    me.accountType = QStringLiteral("HUMAN");
    return me;
}

std::optional<ChatUser> buildSender(Ref &ref)
{
    return ref.select(authControllerProvider, senderOf);
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the upload suspends.
QCoro::Task<QString> uploadInto(std::shared_ptr<AttachmentRepository> repository, QString scope, PreparedUpload file)
{
    const AttachmentMeta meta = co_await repository->upload(scope, file);
    const QString id = meta.id; // a copy: GCC 12 moves from the operand of co_return
    co_return id;
}

// A media failure as the toast shows it: an ApiException of its code and text.
std::exception_ptr asApiFailure(const std::exception_ptr &error)
{
    // Rethrowing is how the type behind an exception_ptr can be told; any other error is handed
    // back as it came.
    try {
        std::rethrow_exception(error);
    } catch (const MediaBridgeException &e) {
        return std::make_exception_ptr(ApiException(e.code(), e.message()));
    } catch (...) {
        return error;
    }
}

bool isApiOrMediaFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &) {
        return true;
    } catch (const MediaBridgeException &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

const Provider<std::optional<ChatUser>> chatSenderProvider{QStringLiteral("chatSender"), &buildSender};

// The first function of each model names the key that identifies a row across updates. Targets and
// candidates use the user id, pending images a serial key, since the same picture may be added
// twice.
ChatComposerController::ChatComposerController()
    : m_pendingModel([](const ChatPendingImage &r) { return r.key; },
                     {{"key", [](const ChatPendingImage &r) { return QVariant(r.key); }},
                      {"index", [](const ChatPendingImage &r) { return QVariant(r.index); }},
                      {"path", [](const ChatPendingImage &r) { return QVariant(r.path); }},
                      {"original", [](const ChatPendingImage &r) { return QVariant(r.original); }}}),
      m_targetModel([](const ChatMentionTarget &r) { return r.userId; },
                    {{"userId", [](const ChatMentionTarget &r) { return QVariant(r.userId); }},
                     {"name", [](const ChatMentionTarget &r) { return QVariant(r.name); }},
                     {"isBot", [](const ChatMentionTarget &r) { return QVariant(r.isBot); }},
                     {"isAll", [](const ChatMentionTarget &r) { return QVariant(r.isAll); }}}),
      m_candidateModel([](const ChatMentionCandidate &r) { return r.userId; },
                       {{"userId", [](const ChatMentionCandidate &r) { return QVariant(r.userId); }},
                        {"title", [](const ChatMentionCandidate &r) { return QVariant(r.title); }},
                        {"subtitle", [](const ChatMentionCandidate &r) { return QVariant(r.subtitle); }},
                        {"avatarPreset", [](const ChatMentionCandidate &r) { return QVariant(r.avatarPreset); }},
                        {"isBot", [](const ChatMentionCandidate &r) { return QVariant(r.isBot); }},
                        {"isAll", [](const ChatMentionCandidate &r) { return QVariant(r.isAll); }}})
{}

ChatComposerController::~ChatComposerController()
{
    // The room closes: what was typed is written now rather than after the save delay.
    if (!m_conversationId.isEmpty())
        spawnDetached(nullptr, ChatDrafts::flushNow(), "write chat drafts");
}

ChatComposerState ChatComposerController::build(Ref &ref, QString conversationId)
{
    m_conversationId = conversationId;
    m_bridge = ref.watch(mediaBridgeProvider);
    m_attachments = ref.watch(attachmentRepositoryProvider);
    // Stored only when present, so a missing sender leaves the field as it was.
    if (const auto sender = ref.watch(chatSenderProvider))
        m_me = *sender;
    if (const auto id = ref.watch(sessionUserIdProvider); id && *id)
        m_myId = **id;
    // The session's own user id comes first; the sender's id stands in when that is not there.
    if (m_me && m_myId.isEmpty())
        m_myId = m_me->id;

    // Read before the room is listened to, because setConversation refreshes the mention
    // candidates from m_text. The field is set directly, not through setText, and nothing is
    // written back to the draft. An unreadable draft is logged and the input starts empty.
    try {
        if (const auto draft = ChatDrafts::read(conversationId))
            m_text = *draft;
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("草稿读取失败"), QString::fromUtf8(e.what()));
    }

    QPointer<ChatComposerController> self(this);
    // A room state without a value, as while loading, leaves the conversation already known in
    // place.
    ref.listen(
        chatRoomProvider(conversationId),
        [self](const AsyncValue<ChatRoomState> &state) {
            if (self && state.valueOrNull())
                self->setConversation(state.valueOrNull()->conversation);
        },
        true);
    spawnDetached(this, learnCapabilities(), "learn media capabilities");
    // What was typed reaches the disk at once when the app goes to the background.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Any state other than active counts, so merely losing the focus writes the drafts too.
        connect(gui, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                spawnDetached(nullptr, ChatDrafts::flushNow(), "write chat drafts");
        });
    }
    return ChatComposerState{conversationId, 0};
}

ChatRoomController *ChatComposerController::room() const
{
    // Gives null once the controller is no longer mounted, so callers have to test the result,
    // again after each wait.
    if (!mounted())
        return nullptr;
    return ref().notifier(chatRoomProvider(m_conversationId));
}

void ChatComposerController::setConversation(const Conversation &conversation)
{
    // Worked out before m_conversation is replaced, as it compares the two. It is true when a
    // hall's space appears or its id changes; an update within the same space must not add another
    // listener.
    const bool firstSpace =
        conversation.isHall() && conversation.orvane &&
        (!m_conversation || !m_conversation->orvane || m_conversation->orvane->id != conversation.orvane->id);
    if (m_conversation && *m_conversation == conversation)
        return;
    m_conversation = conversation;
    // Derived from the conversation and set before the signal, so that listeners find both in
    // step.
    m_block = composerBlockedState(conversation);
    emit conversationChanged();
    if (firstSpace && mounted()) {
        QPointer<ChatComposerController> self(this);
        ref().listen(
            orvaneDetailProvider(conversation.orvane->id),
            [self](const AsyncValue<OrvaneDetailValue> &state) {
                if (!self)
                    return;
                // A refresh keeps the list; a failed or first load shows nothing.
                if (state.hasError() && !state.isLoading())
                    self->setMembers(std::nullopt);
                else if (const auto *value = state.valueOrNull())
                    self->setMembers(value->detail.members);
            },
            true);
    }
    refreshCandidates();
}

QString ChatComposerController::hint() const
{
    return isHall() ? QStringLiteral("在大厅说点什么…") : QStringLiteral("发消息…");
}

bool ChatComposerController::canManage() const
{
    // The role belongs to a space, so a direct chat, or a hall without its space, manages nothing.
    if (!isHall() || !m_conversation->orvane)
        return false;
    const OrvaneRole role = m_conversation->orvane->myRole;
    return role == OrvaneRole::owner || role == OrvaneRole::admin;
}

QString ChatComposerController::quoteTitle() const
{
    if (!m_quote)
        return {};
    // A quote whose sender is missing or has no name still gets a title, the bare word for a
    // reply.
    if (!m_quote->sender || m_quote->sender->displayName.isEmpty())
        return QStringLiteral("回复");
    return QStringLiteral("回复 ") + m_quote->sender->displayName;
}

QString ChatComposerController::quotePreview() const
{
    return m_quote ? chatMessagePreview(*m_quote) : QString();
}

void ChatComposerController::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

std::optional<ChatUser> ChatComposerController::me() const
{
    return m_me;
}

QCoro::Task<> ChatComposerController::learnCapabilities()
{
    QPointer<ChatComposerController> self(this);
    // The bridge is copied into the coroutine, which keeps it usable after the wait even if the
    // controller has gone; members may be touched only once self has been checked.
    const auto bridge = m_bridge;
    if (!bridge)
        co_return;
    const MediaCapabilities caps = co_await bridge->capabilities();
    if (!self)
        co_return;
    if (m_micAvailable != caps.microphone) {
        m_micAvailable = caps.microphone;
        emit sendChoiceChanged();
    }
}

bool ChatComposerController::askToRecord()
{
    // Applies while the send button is shown but has nothing to send and no microphone is known.
    // True means that the check was started, not that a microphone was found.
    if (m_micAvailable || !showSend() || sendEnabled() || !m_bridge)
        return false;
    spawnDetached(this, recheckMicrophone(), "look for a microphone");
    return true;
}

QCoro::Task<> ChatComposerController::recheckMicrophone()
{
    QPointer<ChatComposerController> self(this);
    // Not tested for null here: askToRecord starts this with a bridge present.
    const auto bridge = m_bridge;
    const MediaCapabilities caps = co_await bridge->refreshCapabilities();
    if (!self)
        co_return;
    if (!caps.microphone) {
        refuse(QStringLiteral("MIC_UNAVAILABLE"), QStringLiteral("这台设备没有可用的麦克风。"));
        co_return;
    }
    // One was plugged in since the page opened: the microphone button takes the place.
    if (!m_micAvailable) {
        m_micAvailable = true;
        emit sendChoiceChanged();
    }
}

// ---- the input

void ChatComposerController::noteInput(const QString &text, int selectionStart, int selectionEnd)
{
    // The selection is stored first, since the mention query is parsed from text and caret
    // together. The candidates are refreshed even when the text is unchanged, because moving the
    // caret alone can open or close a query.
    m_selectionStart = selectionStart;
    m_selectionEnd = selectionEnd;
    setText(text.left(kComposerMaxLength), true);
    refreshCandidates();
}

void ChatComposerController::setText(const QString &text, bool fromInput)
{
    if (text == m_text)
        return;
    // Both answers depend on the text, so they are taken before it changes and compared
    // afterwards; the signal goes out only when the button really changes.
    const bool before = showSend(), enabledBefore = sendEnabled();
    m_text = text;
    emit textChanged();
    if (before != showSend() || enabledBefore != sendEnabled())
        emit sendChoiceChanged();
    // Text set by the controller itself is not saved here; clearInputAndDraft removes the draft
    // instead. A failed save is logged and typing goes on.
    if (fromInput) {
        try {
            ChatDrafts::save(m_conversationId, text);
        } catch (const std::exception &e) {
            AppLogger::instance().warn(QStringLiteral("草稿保存失败"), QString::fromUtf8(e.what()));
        }
    }
}

void ChatComposerController::clearSentText(const QString &typed)
{
    // Nothing was typed while the images were prepared, so the whole input can go.
    if (m_text == typed) {
        clearInputAndDraft();
        return;
    }
    // Blank sent text, or an input that no longer begins with what was sent, leaves nothing that
    // could be cut off reliably; the input then stays as it is.
    if (typed.trimmed().isEmpty() || !m_text.startsWith(typed))
        return;
    // Sent "hi" with "hi there" now in the input leaves " there", and a caret at 8 moves to 6. A
    // caret inside the sent part lands on 0.
    const auto shift = [&](int at) { return std::max(0, at - int(typed.size())); };
    m_selectionStart = shift(m_selectionStart);
    m_selectionEnd = shift(m_selectionEnd);
    // Counts as input, so the remainder becomes the new draft.
    setText(m_text.mid(typed.size()), true);
    refreshCandidates();
}

void ChatComposerController::clearInputAndDraft()
{
    setText(QString(), false);
    m_selectionStart = m_selectionEnd = 0;
    try {
        ChatDrafts::clear(m_conversationId);
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("草稿清除失败"), QString::fromUtf8(e.what()));
    }
    // Tells the input view to take over the empty text, as this change did not come from it.
    emit textReplaced(QString());
    refreshCandidates();
}

int ChatComposerController::lineCount(const QString &text, const QFont &font, qreal capsuleInnerWidth) const
{
    return composerLineCount(text, font, composerMeasureWidth(capsuleInnerWidth));
}

ChatComposerEdit ChatComposerController::wrapSelectionWith(const QString &label, const QString &text,
                                                           int selectionStart, int selectionEnd) const
{
    ChatComposerEdit out;
    // Nothing is changed here: the caller gets the edit to apply. An unknown label or a selection
    // that cannot be wrapped returns before valid is set.
    const auto markup = selectionMarkup(label);
    if (!markup)
        return out;
    const auto edit = wrapSelection(text, selectionStart, selectionEnd, markup->first, markup->second);
    if (!edit)
        return out;
    out.valid = true;
    out.replaceStart = edit->replaceStart;
    out.replaceEnd = edit->replaceEnd;
    out.replacement = edit->replacement;
    out.selectStart = edit->selectStart;
    out.selectEnd = edit->selectEnd;
    return out;
}

// ---- mentions

void ChatComposerController::setMembers(std::optional<QList<OrvaneMember>> members)
{
    m_members = std::move(members);
    refreshCandidates();
}

void ChatComposerController::refreshCandidates()
{
    // Kept as a member because applyInlineMention later cuts out exactly this range. Outside a
    // hall there is no query and so no candidates.
    m_query = isHall() ? parseInlineMentionQuery(m_text, m_selectionStart, m_selectionEnd) : std::nullopt;
    QList<ChatMentionCandidate> next;
    // Until the member list is known not even the entry for the whole space is offered.
    if (m_query && m_members) {
        const OrvaneRole role = m_conversation->orvane ? m_conversation->orvane->myRole : OrvaneRole::member;
        // The entry for everyone depends on the user's role and on the query, and comes ahead of
        // the members.
        if (offersWholeSpaceMention(role, m_query->query)) {
            ChatMentionCandidate all;
            all.userId = mentionAllId();
            all.title = mentionAllName();
            all.subtitle = QStringLiteral("提醒岚驿内全部成员");
            all.isAll = true;
            next.push_back(all);
        }
        for (const OrvaneMember &m : mentionCandidates(*m_members, m_myId, m_query->query)) {
            ChatMentionCandidate row;
            row.userId = m.userId;
            row.title = m.displayName;
            row.avatarPreset = m.avatarPreset.value_or(QString());
            row.isBot = m.isBot();
            next.push_back(row);
        }
    }
    if (next == m_candidates)
        return;
    m_candidates = std::move(next);
    m_candidateModel.apply({m_candidates.begin(), m_candidates.end()});
    emit mentionCandidatesChanged();
}

ChatComposerEdit ChatComposerController::replaceAllEdit(const QString &text) const
{
    ChatComposerEdit out;
    out.valid = true;
    // The range ends at the length of the current text, so the edit covers all of it, and the
    // caret goes behind the new text.
    out.replaceEnd = int(m_text.size());
    out.replacement = text;
    out.selectStart = out.selectEnd = int(text.size());
    return out;
}

ChatComposerEdit ChatComposerController::applyInlineMention(const QString &userId)
{
    ChatComposerEdit out;
    if (!m_query)
        return out;
    // The row must still be among the current candidates; a tap on one that has meanwhile gone
    // gives an edit that is not valid.
    const auto it = std::find_if(m_candidates.begin(), m_candidates.end(),
                                 [&](const ChatMentionCandidate &c) { return c.userId == userId; });
    if (it == m_candidates.end())
        return out;
    // A range that does not fit the present text is refused before anything changes, the targets
    // included.
    const int start = m_query->start, end = m_query->caret;
    if (start < 0 || end < start || end > m_text.size())
        return out;
    // Has to come before refreshCandidates below, which replaces m_candidates and would leave the
    // iterator dangling.
    addMentionTarget(it->userId, it->title, it->isBot);
    out.valid = true;
    out.replaceStart = start;
    out.replaceEnd = end;
    // The mention lives on as a target, not as text: with start 3 and caret 6, "hi @li" becomes
    // "hi " with the caret at 3. The replacement stays empty.
    out.selectStart = out.selectEnd = start;
    // The input applies the edit; the text follows here at once.
    m_selectionStart = m_selectionEnd = start;
    setText(QString(m_text).remove(start, end - start), true);
    refreshCandidates();
    emit focusRequested();
    return out;
}

void ChatComposerController::addMentionTarget(const QString &userId, const QString &name, bool isBot)
{
    ChatMentionTarget target;
    target.userId = userId;
    target.name = name;
    target.isBot = isBot;
    target.isAll = userId == mentionAllId();
    const auto it = std::find_if(m_targets.begin(), m_targets.end(),
                                 [&](const ChatMentionTarget &t) { return t.userId == userId; });
    // One target per user id: choosing someone again updates the name and does not add a second
    // entry.
    if (it != m_targets.end())
        *it = target; // the map keeps the first insertion's place
    else
        m_targets.push_back(target);
    refreshTargetModel();
}

void ChatComposerController::removeMentionTarget(const QString &userId)
{
    const auto before = m_targets.size();
    m_targets.removeIf([&](const ChatMentionTarget &t) { return t.userId == userId; });
    // Compares sizes so that an id that is not a target causes neither a tap nor a signal.
    if (m_targets.size() != before) {
        Haptics::play(Haptics::Kind::selectionClick);
        refreshTargetModel();
    }
}

void ChatComposerController::refreshTargetModel()
{
    m_targetModel.apply({m_targets.begin(), m_targets.end()});
    emit mentionTargetsChanged();
}

std::pair<QStringList, bool> ChatComposerController::takeMentionsForSend()
{
    // Empties the targets as it reads them, so it may be called once per send and its result has
    // to be kept. Targets A, everyone and B give the ids A and B plus true; the id for everyone is
    // not in the list.
    QStringList ids;
    bool all = false;
    if (isHall()) {
        for (const ChatMentionTarget &t : m_targets) {
            if (t.isAll)
                all = true;
            else
                ids << t.userId;
        }
    }
    // A direct chat has no targets to send, and leaves any untouched.
    if (isHall() && !m_targets.isEmpty()) {
        m_targets.clear();
        refreshTargetModel();
    }
    return {ids, all};
}

// ---- quote and tray

bool ChatComposerController::startQuoteByKey(const QString &rowKey)
{
    auto *r = room();
    if (!r)
        return false;
    // The key may belong to a row that no longer exists, in which case no quote starts.
    const auto row = r->rowOfKey(rowKey);
    return row && startQuote(*row);
}

bool ChatComposerController::startQuote(const ChatMessage &message)
{
    // The quote's id goes out as the reply id, so system messages, recalled ones and rows still
    // carrying a pending key cannot be quoted.
    if (message.kind == ChatMessageKind::system || message.recalled || message.pendingKey)
        return false;
    Haptics::play(Haptics::Kind::selectionClick);
    // A copy, so the quote does not depend on the row staying in the room's list.
    m_quote = message;
    emit quoteChanged();
    emit focusRequested();
    return true;
}

void ChatComposerController::cancelQuote()
{
    if (!m_quote)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    m_quote.reset();
    emit quoteChanged();
}

void ChatComposerController::clearQuoteAfterSend()
{
    // Unlike cancelQuote this gives no haptic tap, as sending plays its own.
    if (!m_quote)
        return;
    m_quote.reset();
    emit quoteChanged();
}

void ChatComposerController::toggleTray()
{
    Haptics::play(Haptics::Kind::selectionClick);
    m_trayOpen = !m_trayOpen;
    emit trayChanged();
}

void ChatComposerController::closeTray()
{
    if (!m_trayOpen)
        return;
    m_trayOpen = false;
    emit trayChanged();
}

// ---- pending images

void ChatComposerController::refreshPendingModel()
{
    std::vector<ChatPendingImage> rows;
    for (int i = 0; i < m_pending.size(); ++i) {
        ChatPendingImage row;
        // The key stays with its image while the index is counted anew: after removing img-1,
        // img-2 keeps its key and gets index 0.
        row.key = m_pendingKeys.value(i);
        row.index = i;
        row.path = m_pending[i].first.path;
        row.original = m_pending[i].second;
        rows.push_back(row);
    }
    m_pendingModel.apply(rows);
    emit pendingImagesChanged();
    emit sendChoiceChanged(); // the images alone enable the send button
}

void ChatComposerController::removePendingImage(int index)
{
    if (index < 0 || index >= m_pending.size())
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    // The two lists run in parallel, so an entry has to leave both at the same position.
    m_pending.removeAt(index);
    m_pendingKeys.removeAt(index);
    refreshPendingModel();
}

void ChatComposerController::appendPendingImages(const QList<PickedMedia> &media, bool original)
{
    const int room = kComposerMaxImages - pendingImageCount();
    // With two places left, four images keep the first two and the rest are dropped. The lower
    // bound of 0 matters because mid() reads a length of -1 as everything to the end.
    const QList<PickedMedia> kept = media.mid(0, std::max(0, room));
    if (kept.isEmpty())
        return;
    for (const PickedMedia &m : kept) {
        m_pending.push_back({m, original});
        // The serial keeps rising and is not taken back on removal, so a key is not given out
        // twice.
        m_pendingKeys.push_back(QStringLiteral("img-%1").arg(++m_pendingSerial));
    }
    refreshPendingModel();
    closeTray();
    emit focusRequested();
}

void ChatComposerController::setUploading(bool on)
{
    if (m_uploading == on)
        return;
    m_uploading = on;
    emit busyChanged();
    emit pendingImagesChanged(); // canAddImages
}

std::optional<QString> ChatComposerController::attachmentScope() const
{
    if (!m_conversation)
        return std::nullopt;
    // A hall uploads under its space's id, a direct chat under a scope made from the
    // conversation's id. A hall whose space is missing has no scope, and the callers then do not
    // start.
    if (m_conversation->isHall())
        return m_conversation->orvane ? std::optional<QString>(m_conversation->orvane->id) : std::nullopt;
    return AttachmentRepository::conversationScope(m_conversation->id);
}

ChatUploadFn ChatComposerController::uploader(QString scope) const
{
    // The function holds its own share of the repository and a copy of the scope rather than this,
    // so an upload can go on after the composer has closed.
    const auto repository = m_attachments;
    return [repository, scope](PreparedUpload file) { return uploadInto(repository, scope, std::move(file)); };
}

bool ChatComposerController::refuse(const QString &code, const QString &message)
{
    ActionFeedback::reportError(std::make_exception_ptr(ApiException(code, message)));
    // Returns false in all cases, so that a caller can refuse and leave in one statement.
    return false;
}

void ChatComposerController::reportFailure(const std::exception_ptr &error)
{
    // Errors other than API and media failures are thrown on to whoever runs the coroutine, not
    // turned into a message for the user.
    if (!isApiOrMediaFailure(error))
        std::rethrow_exception(error);
    ActionFeedback::reportError(asApiFailure(error));
}

bool ChatComposerController::addImages()
{
    // A running upload is refused silently, the full list with a message. True means that picking
    // has begun; whether images arrive is settled later.
    if (m_uploading)
        return false;
    if (pendingImageCount() >= kComposerMaxImages)
        return refuse(QStringLiteral("CHAT_IMAGE_LIMIT"), QStringLiteral("最多一次添加 9 张图片"));
    if (!attachmentScope())
        return false;
    spawnDetached(this, pickImages(), "add images to the composer", DetachedFailure::Report);
    return true;
}

QCoro::Task<std::optional<ChatImageChoice>> ChatComposerController::choose(QList<PickedMedia> picked)
{
    // The preview step may narrow the choice or ask for originals; an empty answer adds nothing.
    // Without a preview all picked images are taken, not as originals.
    if (m_preview)
        co_return co_await m_preview(std::move(picked));
    co_return ChatImageChoice{std::move(picked), false};
}

QCoro::Task<> ChatComposerController::pickImages()
{
    QPointer<ChatComposerController> self(this);
    const auto bridge = m_bridge;
    // Counted before the waits. It limits both the picker and the chosen list, and
    // appendPendingImages counts again in case the number has changed.
    const int free = kComposerMaxImages - pendingImageCount();
    std::exception_ptr failure;
    // Marks that this run set the busy flag. Leaving earlier, as when the source sheet is
    // dismissed, must not clear it.
    bool started = false;
    try {
        const MediaCapabilities caps = co_await bridge->capabilities();
        if (!self)
            co_return;
        if (!caps.camera && !caps.gallery) {
            refuse(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持选择图片，请在手机或 Mac 上发送。"));
            co_return;
        }
        std::optional<AttachmentSource> source;
        if (m_view) {
            source = co_await awaitAttachmentSource(
                showAttachmentSourceSheet(m_view, caps, true, QStringLiteral("添加图片")));
        } else {
            // With no view to show the sheet on, the gallery is preferred; the check above made
            // sure that at least one of the two exists.
            source = caps.gallery ? AttachmentSource::gallery : AttachmentSource::camera;
        }
        if (!self || !source)
            co_return;
        started = true;
        setUploading(true);
        QList<PickedMedia> picked = co_await bridge->pickImages(*source == AttachmentSource::camera, free);
        if (self && !picked.isEmpty()) {
            const std::optional<ChatImageChoice> choice = co_await choose(picked.mid(0, free));
            if (self && choice && !choice->media.isEmpty())
                appendPendingImages(choice->media.mid(0, free), choice->original);
        }
    } catch (...) {
        // Kept until after the block, so that the busy flag is cleared before reportFailure, which
        // may throw.
        failure = std::current_exception();
    }
    if (self && started)
        setUploading(false);
    if (failure)
        reportFailure(failure);
}

// ---- sending

bool ChatComposerController::submit()
{
    const QString text = m_text.trimmed();
    // Text or at least one image is needed, along with a known sender and a room; blank text
    // counts as none.
    if ((text.isEmpty() && m_pending.isEmpty()) || !m_me || !room())
        return false;
    if (!m_pending.isEmpty()) {
        if (m_uploading || !attachmentScope())
            return false;
        Haptics::play(Haptics::Kind::lightImpact);
        // Takes the text twice: trimmed for the message, and as typed so that clearSentText can
        // recognise it in the input later.
        spawnDetached(this, sendContent(text, m_text), "send the composer's images", DetachedFailure::Report);
        return true;
    }
    // From here on the composer is emptied, so all that the message needs must already be copied:
    // the text above, the mentions here and the quote below before it is cleared.
    const auto [mentions, mentionAll] = takeMentionsForSend();
    clearInputAndDraft();
    const std::optional<ChatMessage> quote = m_quote;
    clearQuoteAfterSend();
    std::optional<QString> replyToId;
    std::optional<ChatReplySummary> replyTo;
    if (quote) {
        replyToId = quote->id;
        replyTo = ChatReplySummary::fromMessage(*quote);
    }
    Haptics::play(Haptics::Kind::lightImpact);
    // The room adds the pending row before the request leaves, within this call.
    return runAction(m_sending, room(), &ChatRoomController::sendText, text, *m_me, mentions, mentionAll, replyToId,
                     replyTo);
}

QCoro::Task<> ChatComposerController::sendContent(QString text, QString typed)
{
    QPointer<ChatComposerController> self(this);
    const QString workDir = m_attachments->workDirectory();
    // Copied because m_pending can change while the loop is suspended. The sender is copied for
    // the later steps as well.
    const auto images = m_pending;
    const ChatUser me = *m_me;
    setUploading(true);
    QList<PreparedUpload> prepared;
    std::exception_ptr failure;
    try {
        // Prepared one at a time, which keeps the chosen order, and nothing is sent until all are
        // ready.
        for (const auto &[media, original] : images) {
            // 原图: the original's bytes without its location; else re-encoded and scaled.
            PreparedUpload p = co_await prepareChatImage(media, original, workDir);
            if (!self)
                co_return;
            prepared.push_back(p);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setUploading(false);
    // Text, mentions, quote and images have not been touched yet, so after a failure they are all
    // still there for another attempt.
    if (failure) {
        reportFailure(failure);
        co_return;
    }
    // Mentions and the quote are taken as they stand now, including changes made during the
    // preparation, whereas the text is the one from the moment of sending.
    const auto [mentions, mentionAll] = takeMentionsForSend();
    // The input stayed open while the images were prepared.
    clearSentText(typed);
    const std::optional<ChatMessage> quote = m_quote;
    clearQuoteAfterSend();
    m_pending.clear();
    m_pendingKeys.clear();
    refreshPendingModel();
    // The sending runs as a task of its own with copies of all it needs, so the emptied composer
    // can already be used for the next message.
    spawnDetached(this, sendPreparedImages(prepared, text, me, mentions, mentionAll, quote), "send images",
                  DetachedFailure::Report);
}

QCoro::Task<> ChatComposerController::sendPreparedImages(QList<PreparedUpload> images, QString text, ChatUser me,
                                                         QStringList mentions, bool mentionAll,
                                                         std::optional<ChatMessage> quote)
{
    QPointer<ChatComposerController> self(this);
    // Guarded separately from self, since the room controller can go away during the uploads
    // independently of the composer.
    QPointer<ChatRoomController> r(room());
    const auto scope = attachmentScope();
    if (!r || !scope)
        co_return;
    const ChatUploadFn upload = uploader(*scope);
    std::optional<QString> replyToId;
    std::optional<ChatReplySummary> replyTo;
    if (quote) {
        replyToId = quote->id;
        replyTo = ChatReplySummary::fromMessage(*quote);
    }
    // With no text to carry them, the reply and the mentions go with the images.
    if (text.isEmpty()) {
        co_await r->sendImages(images, me, mentionAll, mentions, replyTo, replyToId, upload);
        co_return;
    }
    // The reply and the mentions travel with the text; the images go first.
    m_sendingCaptionedImages = true;
    emit busyChanged();
    std::exception_ptr imageFailure;
    try {
        co_await r->sendImages(images, me, false, {}, std::nullopt, std::nullopt, upload);
    } catch (...) {
        // Stored rather than handled here, because co_await is not allowed inside a catch block
        // and the text is to be sent even if the images failed. The failure is thrown again at the
        // end, so it still gets reported.
        imageFailure = std::current_exception();
    }
    if (self) {
        m_sendingCaptionedImages = false;
        emit busyChanged();
    }
    // Does not ask for self: the text goes out as long as the room exists, even if the composer
    // has closed.
    if (r)
        co_await r->sendText(text, me, mentions, mentionAll, replyToId, replyTo);
    if (imageFailure)
        std::rethrow_exception(imageFailure);
}

bool ChatComposerController::sendFiles()
{
    if (m_uploading || !attachmentScope())
        return false;
    spawnDetached(this, pickAndSendFiles(), "send files", DetachedFailure::Report);
    return true;
}

QCoro::Task<> ChatComposerController::pickAndSendFiles()
{
    QPointer<ChatComposerController> self(this);
    const auto bridge = m_bridge;
    // Dereferenced without a test because sendFiles has just made sure of it.
    const QString scope = *attachmentScope();
    const QString workDir = m_attachments->workDirectory();
    std::exception_ptr failure;
    bool started = false;
    try {
        const MediaCapabilities caps = co_await bridge->capabilities();
        if (!self)
            co_return;
        if (!caps.files) {
            refuse(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持选择文件。"));
            co_return;
        }
        started = true;
        setUploading(true);
        const QList<PickedMedia> picked = co_await bridge->pickFiles(kComposerMaxFiles);
        QList<PreparedUpload> prepared;
        // Cut to the limit again in case the picker returns more than it was asked for.
        for (const PickedMedia &m : picked.mid(0, kComposerMaxFiles)) {
            if (!self)
                co_return;
            prepared.push_back(co_await bridge->prepare(m, workDir));
        }
        // Looked up after the waiting, so files whose room has gone are dropped. The mentions and
        // the quote are left alone unless there is a file to send.
        QPointer<ChatRoomController> r(self ? room() : nullptr);
        if (self && r && m_me && !prepared.isEmpty()) {
            const ChatUser me = *m_me;
            const auto [mentions, mentionAll] = takeMentionsForSend();
            const std::optional<ChatMessage> quote = m_quote;
            clearQuoteAfterSend();
            const ChatUploadFn upload = uploader(scope);
            for (qsizetype i = 0; i < prepared.size(); ++i) {
                // Reply and mentions belong to one message: of three files the first two go
                // without them and the third carries both.
                const bool last = i == prepared.size() - 1;
                std::optional<QString> replyToId;
                std::optional<ChatReplySummary> replyTo;
                if (last && quote) {
                    replyToId = quote->id;
                    replyTo = ChatReplySummary::fromMessage(*quote);
                }
                // Started one after another without waiting: rows in picked order, uploads side by side.
                spawnDetached(this,
                              r->sendFile(prepared[i], me, last && mentionAll, last ? mentions : QStringList(), replyTo,
                                          replyToId, upload),
                              "send a file", DetachedFailure::Report);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Clears the flag once the files are handed over, so it covers picking and preparing but not
    // the uploads, which may still be running.
    if (self && started)
        setUploading(false);
    if (failure)
        reportFailure(failure);
}

void registerChatComposerProviders(ProviderRegistry &registry)
{
    registry.add(chatSenderProvider);
    registry.add(chatComposerProvider);
}

} // namespace orvane::chat
