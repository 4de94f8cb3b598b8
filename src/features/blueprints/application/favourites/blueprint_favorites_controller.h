#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/cards/blueprint_card_row.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::blueprints {

// The space a favourite is acted on in: the page's space when it is the
// blueprint's own; else the blueprint's space when the user's list holds it;
// else the page's space; else the current one. Empty: none.
QString favoriteSpaceFor(const QString &blueprintSpaceId, const QString &pageSpaceId,
                         const QList<OrvaneSummary> *spaces, const QString &currentSpaceId);

// The user's favourite blueprints across spaces (keyed by the page's space,
// empty for none): open, publish from, unfavourite.
class BlueprintFavoritesController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BlueprintFavoritesHandle")
    Q_PROPERTY(bool online READ online NOTIFY accessChanged FINAL)
    Q_PROPERTY(orvane::blueprints::BlueprintFavoritesController::Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool reloading READ reloading NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ActionState *publishing READ publishing CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    enum class Mode { skeleton, error, empty, list };
    Q_ENUM(Mode)

    BlueprintFavoritesController();
    quint64 build(Ref &ref, QString orvaneId) override;

    bool online() const { return m_online; }
    Mode mode() const;
    bool reloading() const { return m_favorites.isLoading(); }
    ActionState *publishing() { return &m_publishing; }
    ErrorInfo errorInfo() const;
    ListModelBase *rows() { return &m_rows; }
    const KeyedListModel<BlueprintCardRow> &cardRows() const { return m_rows; }

    // The space to act in for a favourite, empty for none.
    QString spaceFor(const QString &blueprintId) const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleFavorite(const QString &blueprintId);
    Q_INVOKABLE void publish(const QString &blueprintId);
    // Asks for the detail page in the chosen space (openDetailRequested), or
    // reports that there is none.
    Q_INVOKABLE void openDetail(const QString &blueprintId);

signals:
    void accessChanged();
    void contentChanged();
    void useBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    void openDetailRequested(const QString &orvaneId, const QString &blueprintId);

private:
    void follow();
    const BlueprintSummary *summaryOf(const QString &id) const;
    QCoro::Task<> runToggle(BlueprintSummary summary);
    QCoro::Task<> runPublish(QString orvaneId, QString blueprintId);

    QString m_orvaneId;
    std::shared_ptr<BlueprintRepository> m_repository;
    AsyncValue<QList<BlueprintSummary>> m_favorites;
    bool m_online = true;
    quint64 m_revision = 0;
    ActionState m_favoriting;
    ActionState m_publishing;
    KeyedListModel<BlueprintCardRow> m_rows;
};

inline const NotifierFamily<BlueprintFavoritesController, QString> blueprintFavoritesPageProvider{
    QStringLiteral("blueprintFavoritesPage"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BlueprintFavoritesHandle, orvane::blueprints::BlueprintFavoritesController,
                       blueprintFavoritesPageProvider)

} // namespace orvane::blueprints
