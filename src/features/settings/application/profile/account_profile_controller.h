#pragma once

#include "core/actions/action_state.h"
#include "core/auth/user_profile.h"
#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/settings/application/ring/pro_ring_picker_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::settings {

struct AccountProfileState {
    std::optional<UserProfile> profile;
    bool online = true;
    // The nickname dialog's error line.
    QString nicknameError;
    // The avatar dialog: the chosen preset and a cropped image's path.
    QString avatarSelected;
    QString avatarPicked;
};

// One preset of the avatar dialog.
class AccountAvatarPresetRow {
    Q_GADGET
    QML_VALUE_TYPE(accountAvatarPresetRow)
    Q_PROPERTY(QString spec MEMBER spec FINAL)
    // Ringed: chosen, and no image picked.
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString spec;
    bool selected = false;
    bool operator==(const AccountAvatarPresetRow &) const = default;
};

// 账号与资料: the signed-in user's profile as the session holds it, and the
// avatar, aura ring and nickname changes. Every change goes to the profile
// resource and the returned profile replaces the session's, so this page and
// every other view of the user update together. The change controls work only
// while online.
class AccountProfileController : public ORVANE_NOTIFIER(orvane::settings::AccountProfileState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AccountProfileHandle")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString avatarSpec READ avatarSpec NOTIFY profileChanged FINAL)
    // The look the ring shows (prism for none or an unknown id) and its name.
    Q_PROPERTY(QString ringPreset READ ringPreset NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString ringName READ ringName NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString userCode READ userCode NOTIFY profileChanged FINAL)
    Q_PROPERTY(bool hasUserCode READ hasUserCode NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString email READ email NOTIFY profileChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY reachChanged FINAL)
    Q_PROPERTY(QString nicknameError READ nicknameError NOTIFY nicknameFormChanged FINAL)
    Q_PROPERTY(orvane::ActionState *nicknameSaving READ nicknameSaving CONSTANT FINAL)
    Q_PROPERTY(QString avatarSelected READ avatarSelected NOTIFY avatarFormChanged FINAL)
    Q_PROPERTY(QString avatarPicked READ avatarPicked NOTIFY avatarFormChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *avatarPresets READ avatarPresets CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *avatarSaving READ avatarSaving CONSTANT FINAL)

public:
    AccountProfileController();
    AccountProfileState build(Ref &ref) override;

    bool signedIn() const { return state().profile.has_value(); }
    QString displayName() const { return state().profile ? state().profile->displayName : QString(); }
    QString avatarSpec() const;
    QString ringPreset() const;
    QString ringName() const;
    QString userCode() const { return state().profile ? state().profile->userCode : QString(); }
    bool hasUserCode() const { return !userCode().isEmpty(); }
    QString email() const { return state().profile ? state().profile->email : QString(); }
    bool online() const { return state().online; }
    QString nicknameError() const { return state().nicknameError; }
    ActionState *nicknameSaving() { return &m_nicknameSaving; }
    QString avatarSelected() const { return state().avatarSelected; }
    QString avatarPicked() const { return state().avatarPicked; }
    ListModelBase *avatarPresets() { return &m_presetRows; }
    const KeyedListModel<AccountAvatarPresetRow> &avatarPresetRows() const { return m_presetRows; }
    ActionState *avatarSaving() { return &m_avatarSaving; }

    // The nickname dialog opens: false (it stays shut) signed out or
    // offline; its error line starts empty.
    Q_INVOKABLE bool openNicknameForm();
    // 保存: false while saving or when refused (the error line says why).
    // The trimmed text goes out unless it is the current nickname;
    // nicknameSaved closes the dialog. A failure is the error line.
    Q_INVOKABLE bool saveNickname(const QString &text);

    // The avatar dialog opens: false signed out or offline; it starts on the
    // current preset (or gradient:iris) with no image.
    Q_INVOKABLE bool openAvatarForm();
    // A preset tapped: a selection haptic, the preset chosen, a picked image dropped.
    Q_INVOKABLE void selectAvatarPreset(const QString &spec);
    // The cropped image the upload button brought back.
    Q_INVOKABLE void takePickedAvatar(const QString &path);
    // 保存: false while saving. A picked image is uploaded; else the chosen
    // preset goes out unless it is the current one; avatarSaved closes the
    // dialog. A failure goes to the error toast and keeps the choice.
    Q_INVOKABLE bool saveAvatar();

    // The aura ring sheet's controller for the profile shown now, owned by
    // the caller (the sheet releases it); null signed out or offline.
    Q_INVOKABLE orvane::settings::ProRingPickerController *ringPicker();

signals:
    void profileChanged();
    void reachChanged();
    void nicknameFormChanged();
    void avatarFormChanged();
    void nicknameSaved();
    void avatarSaved();

private:
    void follow();
    void presentPresets();
    QCoro::Task<> sendNickname(QString name);
    void onNicknameSaved();
    QCoro::Task<> sendAvatar(QString preset, QString imagePath);
    void onAvatarSaved();

    ActionState m_nicknameSaving;
    ActionState m_avatarSaving;
    KeyedListModel<AccountAvatarPresetRow> m_presetRows;
    ConcernSignals m_concerns;
};

inline const NotifierProvider<AccountProfileController> accountProfileProvider{QStringLiteral("accountProfile"),
                                                                               AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AccountProfileHandle, orvane::settings::AccountProfileController, accountProfileProvider)

} // namespace orvane::settings
