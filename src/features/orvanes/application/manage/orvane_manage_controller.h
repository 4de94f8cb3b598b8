#pragma once

#include "core/actions/action_state.h"
#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/manage/orvane_manage_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::orvanes {

// The management page of one space: its header, the settings switches, the
// invite codes, leaving and deleting. Every change goes through the space's
// detail controller; one change at a time runs (the page's busy flag).
class OrvaneManageController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through OrvaneManageHandle")
    Q_PROPERTY(bool detailReady READ detailReady NOTIFY detailChanged FINAL)
    Q_PROPERTY(bool detailLoading READ detailLoading NOTIFY detailChanged FINAL)
    Q_PROPERTY(QString detailError READ detailError NOTIFY detailChanged FINAL)
    // The failed load for the error view: message, "错误码 …" and the trace.
    Q_PROPERTY(orvane::ErrorInfo detailErrorInfo READ detailErrorInfo NOTIFY detailChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY contentChanged FINAL)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool membersCanPublish READ membersCanPublish NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool joinApprovalRequired READ joinApprovalRequired NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hallTaskFeed READ hallTaskFeed NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool canUpdateSettings READ canUpdateSettings NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool canManageMembers READ canManageMembers NOTIFY contentChanged FINAL)
    Q_PROPERTY(QStringList settingsRows READ settingsRows NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showBotsRow READ showBotsRow NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showLeaveRow READ showLeaveRow NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showDeleteRow READ showDeleteRow NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showVoiceTranscriptionRow READ showVoiceTranscriptionRow NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString settingsFooter READ settingsFooter NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString botsTrailing READ botsTrailing NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *invites READ invites CONSTANT FINAL)
    Q_PROPERTY(bool invitesLoaded READ invitesLoaded NOTIFY invitesChanged FINAL)
    Q_PROPERTY(bool invitesExpanded READ invitesExpanded WRITE setInvitesExpanded NOTIFY invitesChanged FINAL)
    Q_PROPERTY(QString inviteToggle READ inviteToggle NOTIFY invitesChanged FINAL)
    Q_PROPERTY(QString inviteHint READ inviteHint NOTIFY invitesChanged FINAL)
    Q_PROPERTY(orvane::ActionState *creatingInvite READ creatingInvite CONSTANT FINAL)
    Q_PROPERTY(QString avatarSpec READ avatarSpec NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasAvatar READ hasAvatar NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString avatarUploadLabel READ avatarUploadLabel NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *previewMembers READ previewMembers CONSTANT FINAL)
    Q_PROPERTY(QString membersSummary READ membersSummary NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool previewShowAll READ previewShowAll NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewAllLabel READ previewAllLabel NOTIFY previewChanged FINAL)

public:
    // The switch rows of the settings section.
    enum class Setting { MembersCanPublish, JoinApprovalRequired, HallTaskFeed };
    Q_ENUM(Setting)

    OrvaneManageController();

    QCoro::Task<quint64> build(Ref ref, QString orvaneId) override;

    bool detailReady() const { return m_detail.has_value(); }
    bool detailLoading() const { return m_detailLoading; }
    QString detailError() const { return m_detailError; }
    ErrorInfo detailErrorInfo() const { return m_detailErrorInfo; }
    QString name() const { return m_detail ? m_detail->name : QString(); }
    int memberCount() const { return m_detail ? static_cast<int>(m_detail->members.size()) : 0; }
    QString roleLabel() const;
    bool membersCanPublish() const { return m_detail && m_detail->settings.membersCanPublish; }
    bool joinApprovalRequired() const { return m_detail && m_detail->settings.joinApprovalRequired; }
    bool hallTaskFeed() const { return m_detail && m_detail->settings.hallTaskFeed; }
    bool canUpdateSettings() const { return m_detail && m_detail->capabilities.canUpdateSettings; }
    bool canManageMembers() const { return m_detail && m_detail->capabilities.canManageMembers; }
    QStringList settingsRows() const;
    bool showBotsRow() const { return settingsRows().contains(QStringLiteral("bots")); }
    bool showLeaveRow() const { return settingsRows().contains(QStringLiteral("leave")); }
    bool showDeleteRow() const { return settingsRows().contains(QStringLiteral("delete")); }
    // Only the owner configures the space's voice transcription.
    bool showVoiceTranscriptionRow() const { return settingsRows().contains(QStringLiteral("asr")); }
    QString settingsFooter() const;
    QString botsTrailing() const;
    bool busy() const { return m_acting.busy(); }
    ListModelBase *invites() { return &m_invites; }
    bool invitesLoaded() const { return m_inviteList.has_value(); }
    bool invitesExpanded() const { return m_invitesExpanded; }
    void setInvitesExpanded(bool expanded);
    QString inviteToggle() const;
    QString inviteHint() const;
    ActionState *creatingInvite() { return &m_creating; }

    const std::optional<QList<OrvaneInvite>> &inviteList() const { return m_inviteList; }

    // The space's avatar spec as the service gave it ("" for none).
    QString avatarSpec() const { return m_detail ? m_detail->avatar.value_or(QString()) : QString(); }
    bool hasAvatar() const { return !avatarSpec().isEmpty(); }
    // "上传头像" without an avatar, "更换" with one.
    QString avatarUploadLabel() const;
    ListModelBase *previewMembers() { return &m_preview; }
    QString membersSummary() const;
    bool previewShowAll() const;
    // "查看全部 <total> 位成员".
    QString previewAllLabel() const;

    Q_INVOKABLE void refresh();
    // The switches: false when nothing starts (busy, or no right to change).
    Q_INVOKABLE bool toggleSetting(orvane::orvanes::OrvaneManageController::Setting setting);
    // Loads the invite list once for a viewer who manages members.
    Q_INVOKABLE void loadInvites();
    // Creates one code; a second tap while one is being created does nothing.
    Q_INVOKABLE bool createInvite();
    // After the page's confirmation.
    Q_INVOKABLE bool revokeInvite(const QString &inviteId);
    Q_INVOKABLE bool leave();
    Q_INVOKABLE bool deleteOrvane();
    // The cropped PNG becomes the space's avatar (through the page's runner).
    Q_INVOKABLE bool changeAvatar(const QString &croppedPath);
    Q_INVOKABLE bool removeAvatar();

signals:
    // The space's detail: ready, loading, failed.
    void detailChanged();
    void contentChanged();
    void busyChanged();
    // The invite codes and their toggle.
    void invitesChanged();
    // The members preview's counts and its way to all.
    void previewChanged();
    // Left or deleted: the page closes.
    void closed();

private:
    struct InviteRow {
        OrvaneInvite invite;
    };
    QCoro::Task<> avatarTask(QString croppedPath, bool removing);
    QCoro::Task<> run(QString label, QCoro::Task<> action);
    QCoro::Task<> toggleTask(Setting setting, bool value);
    QCoro::Task<> createInviteTask();
    QCoro::Task<> revokeTask(QString inviteId);
    QCoro::Task<> loadInvitesTask();
    QCoro::Task<> leaveTask(bool deleting);
    OrvaneDetailController *detailController();
    void onDetail(const AsyncValue<OrvaneDetailValue> &value);
    void onChange(const RealtimeOrvaneChange &change);
    void publish();

    QString m_orvaneId;
    std::shared_ptr<OrvaneRepository> m_repository;
    std::optional<OrvaneDetail> m_detail;
    bool m_detailLoading = true;
    QString m_detailError;
    ErrorInfo m_detailErrorInfo;
    // The page's one change at a time: switches, avatar, revoking, leaving, deleting.
    ActionState m_acting;
    std::optional<QList<OrvaneInvite>> m_inviteList;
    bool m_invitesLoading = false;
    bool m_invitesExpanded = false;
    KeyedListModel<InviteRow> m_invites;
    KeyedListModel<MemberListRow> m_preview;
    QString m_userId;
    ActionState m_creating;
    quint64 m_revision = 0;
    EventSubscription m_changes;
    ConcernSignals m_concerns;
};

inline const AsyncNotifierFamily<OrvaneManageController, QString> orvaneManageProvider{"orvaneManage",
                                                                                       AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(OrvaneManageHandle, orvane::orvanes::OrvaneManageController, orvaneManageProvider)

} // namespace orvane::orvanes
