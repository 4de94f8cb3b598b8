#pragma once

// The list of the signed-in user's standalone bots: what the list page shows
// of the bot-list state, which it follows as the editor stores bots.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

// The avatar of a bot without a preset of its own.
inline const QString kDefaultLocalBotAvatar = QStringLiteral("geometric:orbit");

class LocalDirectBotRow {
    Q_GADGET
    QML_VALUE_TYPE(localDirectBotRow)
    Q_PROPERTY(QString botId MEMBER botId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    // The provider's label, " · " and the model.
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)

public:
    QString botId, name, avatarPreset, subtitle;
    bool operator==(const LocalDirectBotRow &) const = default;
    static LocalDirectBotRow of(const LocalDirectBot &bot);
};

class LocalDirectBotsPageController : public ORVANE_ASYNC_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through LocalDirectBotsPageHandle")
    Q_PROPERTY(Mode mode READ mode NOTIFY listChanged FINAL)
    Q_PROPERTY(int botCount READ botCount NOTIFY listChanged FINAL)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    enum class Mode { Loading, Failed, Empty, Listed };
    Q_ENUM(Mode)

    LocalDirectBotsPageController();
    QCoro::Task<quint64> build(Ref ref) override;

    Mode mode() const { return m_mode; }
    int botCount() const { return static_cast<int>(m_rows.rows().size()); }
    QString sectionTitle() const;
    ErrorInfo errorInfo() const { return m_errorInfo; }
    ListModelBase *rows() { return &m_rows; }

    // The error view's retry: loads the bot list again.
    Q_INVOKABLE void reload();

signals:
    void listChanged();

private:
    void follow(const AsyncValue<QList<LocalDirectBot>> &value);

    Mode m_mode = Mode::Loading;
    ErrorInfo m_errorInfo;
    KeyedListModel<LocalDirectBotRow> m_rows;
    quint64 m_revision = 0;
};

inline const AsyncNotifierProvider<LocalDirectBotsPageController> localDirectBotsPageProvider{"localDirectBotsPage",
                                                                                              AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(LocalDirectBotsPageHandle, orvane::localdirect::LocalDirectBotsPageController,
                       localDirectBotsPageProvider)

} // namespace orvane::localdirect
