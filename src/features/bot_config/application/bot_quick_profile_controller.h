#pragma once

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/bots/api/bot_models.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

// The small "编辑资料" dialog of one bot ("<space id>/<bot id>"): its name,
// description and avatar, without the detail page. The bot is taken from the
// space's list (the cached answer, else the service's). An avatar change acts
// at once; the name and description are sent by "保存".
class BotQuickProfileController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BotQuickProfileHandle")
    Q_PROPERTY(QString name READ name NOTIFY formChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY formChanged FINAL)
    // The avatar row's initial: the trimmed name, or "Bot".
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString avatarPreset READ avatarPreset NOTIFY formChanged FINAL)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY formChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    // A bot came back from the service (a save or an avatar change).
    Q_PROPERTY(bool hasUpdatedBot READ hasUpdatedBot NOTIFY formChanged FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *avatar READ avatar CONSTANT FINAL)

public:
    static constexpr int nameMaxLength = 40;
    static constexpr int descriptionMaxLength = 200;

    BotQuickProfileController();
    ~BotQuickProfileController() override;

    QCoro::Task<quint64> build(Ref ref, QString key) override;

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString avatarName() const;
    QString avatarPreset() const { return m_avatarPreset.value_or(QString()); }
    bool hasImage() const { return avatarPreset().startsWith(QLatin1String("image:")); }
    bool busy() const { return m_saving.busy() || m_avatar.busy(); }
    QString errorText() const { return m_errorText; }
    bool hasUpdatedBot() const { return m_updatedBot.has_value(); }
    const std::optional<bots::OrvaneBot> &updatedBot() const { return m_updatedBot; }
    ActionState *saving() { return &m_saving; }
    ActionState *avatar() { return &m_avatar; }

    Q_INVOKABLE void setName(const QString &text);
    Q_INVOKABLE void setDescription(const QString &text);
    // "保存": refuses a blank name ("请输入 Bot 名称") and sends nothing then;
    // `saved` follows the service's answer.
    Q_INVOKABLE bool submit();
    // A picked and cropped image; ignored while anything runs.
    Q_INVOKABLE bool uploadAvatar(const QString &croppedPath);
    Q_INVOKABLE bool removeAvatar();

signals:
    void formChanged();
    void busyChanged();
    void errorTextChanged();
    // The dialog closes with the updated bot.
    void saved();

private:
    QCoro::Task<bots::OrvaneBot> saveTask(QString name, QString description);
    QCoro::Task<bots::OrvaneBot> uploadTask(QString path);
    QCoro::Task<bots::OrvaneBot> removeTask();
    void onSaved(bots::OrvaneBot bot);
    void onAvatarChanged(bots::OrvaneBot bot);
    void setErrorText(const QString &text);

    QString m_orvaneId;
    QString m_botId;
    QString m_name;
    QString m_description;
    std::optional<QString> m_avatarPreset;
    std::optional<bots::OrvaneBot> m_updatedBot;
    QString m_errorText;
    quint64 m_revision = 0;
    ActionState m_saving;
    ActionState m_avatar;
};

inline const AsyncNotifierFamily<BotQuickProfileController, QString> botQuickProfileProvider{"botQuickProfile",
                                                                                             AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BotQuickProfileHandle, orvane::botconfig::BotQuickProfileController, botQuickProfileProvider)

} // namespace orvane::botconfig
