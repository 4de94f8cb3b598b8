#pragma once

#include "core/actions/action_state.h"
#include "core/auth/user_profile.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "core/storage/ui_prefs.h"
#include "features/orvanes/api/local_model_bots.h"
#include "features/orvanes/api/orvane_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::orvanes {

struct PersonalHubState {
    std::optional<UserProfile> profile;
    ThemeMode themeMode = ThemeMode::system;
    bool nightScheduleEnabled = false;
    bool online = true;
    int hour = 12;
    QString versionLabel;
    int pendingCount = 0;
    bool localModelBots = false;
};

// One row of the pending join requests card.
struct PendingRequestRow {
    QString id;
    QString orvaneName;
};

// The personal hub of the 我的 tab: the profile hero and the entries' values,
// from the session's profile, the appearance settings, the online flag and
// the user's pending join requests; and the notification retention change.
class PersonalHubController : public ORVANE_NOTIFIER(PersonalHubState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PersonalHubHandle")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString heroLabel READ heroLabel NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString userCode READ userCode NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString avatarSpec READ avatarSpec NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString ringPreset READ ringPreset NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString appearanceValue READ appearanceValue NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(int retentionDays READ retentionDays NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString retentionValue READ retentionValue NOTIFY profileChanged FINAL)
    Q_PROPERTY(bool retentionTappable READ retentionTappable NOTIFY reachChanged FINAL)
    Q_PROPERTY(QVariantList retentionOptions READ retentionOptions CONSTANT FINAL)
    Q_PROPERTY(bool online READ online NOTIFY reachChanged FINAL)
    Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY versionChanged FINAL)
    Q_PROPERTY(bool hasPendingRequests READ hasPendingRequests NOTIFY pendingChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *pendingRequests READ pendingRequests CONSTANT FINAL)
    // The 旧版端侧 Bot row: on while the local model bots list has a bot.
    Q_PROPERTY(bool showLegacyLocalBots READ showLegacyLocalBots NOTIFY legacyLocalBotsChanged FINAL)
    Q_PROPERTY(orvane::ActionState *retentionAction READ retentionAction CONSTANT FINAL)

public:
    static constexpr int maxPendingRows = 5;

    PersonalHubController();
    PersonalHubState build(Ref &ref) override;

    bool signedIn() const { return state().profile.has_value(); }
    QString greeting() const;
    QString name() const;
    QString secondLine() const;
    QString heroLabel() const { return QStringLiteral("个人资料：") + name(); }
    QString userCode() const { return state().profile ? state().profile->userCode : QString(); }
    QString avatarSpec() const;
    QString ringPreset() const;
    QString appearanceValue() const;
    int retentionDays() const { return state().profile ? state().profile->notificationRetentionDays : 90; }
    QString retentionValue() const;
    bool retentionTappable() const { return state().online && signedIn(); }
    QVariantList retentionOptions() const;
    bool online() const { return state().online; }
    QString versionLabel() const { return state().versionLabel; }
    bool hasPendingRequests() const { return state().pendingCount > 0; }
    ListModelBase *pendingRequests() { return &m_pending; }
    bool showLegacyLocalBots() const { return state().localModelBots; }
    ActionState *retentionAction() { return &m_retention; }

    // Sends the retention in days; false (nothing sent) for the current value,
    // a value that is no choice, offline, signed out or busy.
    Q_INVOKABLE bool chooseRetention(int days);
    // Recomputes the greeting from the local hour (when the page is shown).
    Q_INVOKABLE void refreshGreeting();
    // The product site's guide page, opened in the system browser.
    Q_INVOKABLE void openGuide();

    static QString guideUrl();

signals:
    // The profile hero and the values taken from the profile.
    void profileChanged();
    void greetingChanged();
    void appearanceChanged();
    // The online flag, and whether the retention can be changed.
    void reachChanged();
    void versionChanged();
    void pendingChanged();
    void legacyLocalBotsChanged();

private:
    struct Shown;
    Shown shown() const;
    void follow();
    void publish(PersonalHubState next);
    QCoro::Task<> sendRetention(int days);

    KeyedListModel<PendingRequestRow> m_pending;
    ActionState m_retention;
};

inline const NotifierProvider<PersonalHubController> personalHubProvider{QStringLiteral("personalHub"),
                                                                         AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(PersonalHubHandle, orvane::orvanes::PersonalHubController, personalHubProvider)

// The providers of the personal pages (hub, privacy, about, transcription).
void registerPersonalPageProviders(ProviderRegistry &registry);

} // namespace orvane::orvanes
