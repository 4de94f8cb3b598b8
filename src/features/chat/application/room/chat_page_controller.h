#pragma once

// The conversation page of one conversation (a hall or a direct chat): the
// room it shows with its row model and composer (which keeps the text, the
// draft and the tray), the header and pinned bar, the navigation aids over
// the list (jump to the newest message, return to where a jump started),
// and the bottom area's geometry above the keyboard and the sticker panel.
//
// While the page is open its conversation is the active one. Opening shows
// what the room holds at once (its cached page) and then the fresh rows.

#include "core/actions/action_state.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/chat_page_geometry.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/room/room_row_model.h"
#include "features/chat/application/room/voice/voice_playback_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "shared/widgets/states/state_rules.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
} // namespace orvane

namespace orvane::chat {

// What the header shows of the conversation.
class ChatPageHeader {
    Q_GADGET
    QML_VALUE_TYPE(chatPageHeader)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString avatarSpec MEMBER avatarSpec FINAL)
    Q_PROPERTY(QColor ringColor MEMBER ringColor FINAL)
    Q_PROPERTY(bool hall MEMBER hall FINAL)
    Q_PROPERTY(bool muted MEMBER muted FINAL)
    Q_PROPERTY(bool hasPeer MEMBER hasPeer FINAL)
    Q_PROPERTY(bool hasFiles MEMBER hasFiles FINAL)
    Q_PROPERTY(bool canSend MEMBER canSend FINAL)
    Q_PROPERTY(QString spaceId MEMBER spaceId FINAL)
    Q_PROPERTY(QString peerId MEMBER peerId FINAL)
public:
    QString title, subtitle, avatarSpec, spaceId, peerId;
    QColor ringColor;
    bool hall = false, muted = false, hasPeer = false, hasFiles = false, canSend = false;
    bool operator==(const ChatPageHeader &) const = default;
};

// The pinned bar: the shown pin of the room's pins.
class ChatPinnedBarInfo {
    Q_GADGET
    QML_VALUE_TYPE(chatPinnedBarInfo)
    Q_PROPERTY(int count MEMBER count FINAL)
    Q_PROPERTY(int shownIndex MEMBER shownIndex FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString preview MEMBER preview FINAL)
    Q_PROPERTY(QString messageId MEMBER messageId FINAL)
    Q_PROPERTY(bool canUnpin MEMBER canUnpin FINAL)
public:
    int count = 0, shownIndex = 0;
    QString label, preview, messageId;
    bool canUnpin = false;
    bool operator==(const ChatPinnedBarInfo &) const = default;
};

class ChatPageController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatPageHandle")
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT FINAL)
    Q_PROPERTY(orvane::chat::ChatRoomController *room READ room CONSTANT FINAL)
    Q_PROPERTY(orvane::chat::ChatRoomRowModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(orvane::chat::ChatComposerController *composer READ composer CONSTANT FINAL)
    Q_PROPERTY(orvane::chat::ChatRoomActionsController *actions READ actions CONSTANT FINAL)
    // Hold to talk on the microphone button, and the room's voice player.
    Q_PROPERTY(orvane::chat::VoiceRecordingController *recorder READ recorder CONSTANT FINAL)
    Q_PROPERTY(orvane::chat::VoicePlaybackController *voice READ voice CONSTANT FINAL)
    Q_PROPERTY(QString myUserId READ myUserId CONSTANT FINAL)
    Q_PROPERTY(Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::chat::ChatPageHeader header READ header NOTIFY headerChanged FINAL)
    Q_PROPERTY(orvane::chat::ChatPinnedBarInfo pinnedBar READ pinnedBar NOTIFY pinsChanged FINAL)
    // Navigation aids.
    Q_PROPERTY(bool showJumpToLatest READ showJumpToLatest NOTIFY jumpChanged FINAL)
    Q_PROPERTY(int jumpUnreadCount READ jumpUnreadCount NOTIFY jumpChanged FINAL)
    Q_PROPERTY(QString jumpLabel READ jumpLabel NOTIFY jumpChanged FINAL)
    Q_PROPERTY(bool originVisible READ originVisible NOTIFY originChanged FINAL)
    Q_PROPERTY(bool originBelow READ originBelow NOTIFY originChanged FINAL)
    // The bottom area.
    Q_PROPERTY(double barHeight READ barHeight NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double barBottom READ barBottom NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double panelHeight READ panelHeight NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double panelSlotHeight READ panelSlotHeight NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double keyboardInset READ keyboardInset NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double panelProgress READ panelProgress WRITE setPanelProgress NOTIFY geometryChanged FINAL)
    Q_PROPERTY(bool stickerPanelOpen READ stickerPanelOpen NOTIFY panelChanged FINAL)
    Q_PROPERTY(bool returningToKeyboard READ returningToKeyboard NOTIFY panelChanged FINAL)

public:
    enum class Mode { Loading, Error, Room };
    Q_ENUM(Mode)

    static constexpr qint64 kKeyboardSettleMs = 140;
    static constexpr qint64 kPanelReturnMs = 900;
    // How long the reader rests at the newest end before far history goes.
    static constexpr qint64 kFarHistoryRestMs = 3000;
    static constexpr double kInitialBarHeight = 72;

    ChatPageController();
    ~ChatPageController() override;
    quint64 build(Ref &ref, QString conversationId) override;

    QString conversationId() const { return m_conversationId; }
    ChatRoomController *room() const { return m_room; }
    ChatRoomRowModel *rows() const { return m_rows.get(); }
    ChatRoomActionsController *actions() const { return m_actions.get(); }
    ChatComposerController *composer() const { return m_composer; }
    VoiceRecordingController *recorder() const { return m_recorder.get(); }
    VoicePlaybackController *voice() const { return m_player.get(); }
    QString myUserId() const { return m_userId.value_or(QString()); }
    Mode mode() const { return m_mode; }
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    ChatPageHeader header() const { return m_header; }
    ChatPinnedBarInfo pinnedBar() const { return m_pinned; }
    bool showJumpToLatest() const { return m_showJump; }
    int jumpUnreadCount() const { return m_jumpUnread; }
    QString jumpLabel() const { return jumpToLatestLabel(m_jumpUnread); }
    bool originVisible() const;
    bool originBelow() const;
    double barHeight() const { return m_barHeight; }
    double barBottom() const;
    double panelHeight() const;
    double panelSlotHeight() const;
    double keyboardInset() const { return m_keyboardInset; }
    double panelProgress() const { return m_panelProgress; }
    void setPanelProgress(double progress);
    bool stickerPanelOpen() const { return m_stickerPanelOpen; }
    bool returningToKeyboard() const { return m_returning; }

    // Reports of the page's frame.
    Q_INVOKABLE void noteKeyboardMetrics(double inset, double safeBottom);
    Q_INVOKABLE void noteWindowHeight(double height);
    Q_INVOKABLE void noteBarHeight(double height);
    // The list's distance from its newest end, after each scroll.
    Q_INVOKABLE void noteScroll(double distanceFromNewest);

    // The sticker panel in the keyboard's place.
    Q_INVOKABLE void toggleStickerPanel();
    Q_INVOKABLE void returnToKeyboardFromPanel();
    Q_INVOKABLE void closeStickerPanel();
    // A tap on the list: unfocus the input, close the tray and the panel.
    Q_INVOKABLE void tapList();
    // A tap into the input: closes the tray, hands the panel back to the keyboard.
    Q_INVOKABLE void inputTapped();

    // The jump-to-latest button: forgets the count and scrolls to the newest message.
    Q_INVOKABLE void jumpToLatest();
    // The return pill (the actions' jumps record where reading started).
    Q_INVOKABLE void returnToOrigin();

    // Jumps to the message the page was opened at.
    Q_INVOKABLE void showMessage(const QString &messageId);
    // The pinned bar: a tap jumps to the shown pin and moves the cursor to the next one.
    Q_INVOKABLE void tapPinnedBar();
    Q_INVOKABLE bool unpinShown();

    // The header's and the pinned bar's actions, answered by the pieces that
    // open the user card, the search page, the space's files, the settings
    // sheet and the pin list (each connects to its request below).
    Q_INVOKABLE void openPeerCard();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openFiles();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void showAllPins();

    // The error state's reload.
    Q_INVOKABLE void reload();

    // The page's own messages are the signed-in user's rows and the rows still sending.
    Q_INVOKABLE bool isOwn(const QString &senderId, bool pending) const;

signals:
    void contentChanged();
    void headerChanged();
    void pinsChanged();
    void jumpChanged();
    void originChanged();
    void geometryChanged();
    void panelChanged();
    // Requests to the page's view.
    void scrollToNewestRequested(bool animated); // the user's own message, or the jump button
    void followNewestRequested();                // a new row while the list is at its newest end
    void peerCardRequested(const QString &peerId);
    void searchRequested(const QString &conversationId);
    void filesRequested(const QString &spaceId);
    void settingsRequested(const QString &conversationId);
    void pinListRequested(const QString &conversationId);
    void focusInputRequested();
    void unfocusInputRequested();
    // The panel animation towards target (0 or 1); jump: without motion.
    void panelAnimationRequested(double target, bool jump);

private:
    void closeTray();
    void onRoom();
    void updateHeader(const ChatRoomState &state);
    void watchMembers(const ChatRoomState &state);
    void updatePins(const ChatRoomState &state);
    void trackAppends(const ChatRoomState &state);
    void setJump(bool show, int count);
    // The jump-to-latest button from the list's offset and the unread divider.
    void syncJumpUnread();
    void setPanelState(bool open, bool returning);
    void wireMedia(Ref &ref);
    void locateFirstUnread();
    // The reader rests at the newest end: far history goes after a while.
    void watchFarHistory(bool atNewest);
    void release();

    QString m_conversationId;
    std::optional<QString> m_userId;
    QPointer<ChatRoomController> m_room;
    QPointer<ChatComposerController> m_composer;
    std::unique_ptr<ChatRoomRowModel> m_rows;
    std::unique_ptr<ChatRoomActionsController> m_actions;
    std::unique_ptr<VoiceRecordingController> m_recorder;
    std::unique_ptr<VoicePlaybackController> m_player;
    std::unique_ptr<class HallHandOffWiring> m_handOff;
    Mode m_mode = Mode::Loading;
    std::exception_ptr m_error;
    ChatPageHeader m_header;
    ChatPinnedBarInfo m_pinned;
    // The hall's space whose members name the mentions of its rows.
    QString m_memberSpaceId;

    // Rows seen so far and the newest confirmed seq among them.
    QSet<QString> m_seenKeys;
    qint64 m_seenSeq = 0;
    bool m_primed = false;
    double m_distance = 0;
    bool m_showJump = false;
    int m_jumpUnread = 0;

    double m_windowHeight = 0;
    double m_keyboardInset = 0;
    double m_safeBottom = 0;
    double m_barHeight = kInitialBarHeight;
    double m_panelProgress = 0;
    bool m_stickerPanelOpen = false;
    bool m_returning = false;
    std::unique_ptr<ClockTimer> m_settleTimer, m_returnTimer, m_farHistoryTimer;

    bool m_released = false;
    quint64 m_revision = 0;
};

inline const NotifierFamily<ChatPageController, QString> chatPageProvider{QStringLiteral("chatPage"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ChatPageHandle, orvane::chat::ChatPageController, chatPageProvider)

// The attachment scope of a conversation's uploads and downloads: the space
// id for a hall (none without its space part), "conversation:" + id for a
// direct chat.
struct Conversation;
std::optional<QString> attachmentScopeOf(const Conversation &conversation);

} // namespace orvane::chat
