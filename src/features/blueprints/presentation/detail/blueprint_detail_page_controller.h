/*
 * Exposes a single blueprint to QML as read-only properties plus a few invokable actions. Most
 * getters derive their text from the last loaded view and return an empty or false value before
 * there is one, so bindings need no null checks. Actions that lead to another page don't navigate;
 * they emit a signal that the page answers. The key passed to the provider family fixes the space
 * and the blueprint for the controller's lifetime.
 */
#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/presentation/cards/item_section_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::blueprints {

// The family key of a detail page: the space it acts in and the blueprint.
QString blueprintDetailKey(const QString &orvaneId, const QString &blueprintId);

// One blueprint shown with its three gate sections, and what the user may do
// with it: publish, edit, save a copy, favourite, delete.
class BlueprintDetailPageController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BlueprintDetailPageHandle")
    Q_PROPERTY(QString orvaneId READ orvaneId CONSTANT FINAL)
    Q_PROPERTY(QString blueprintId READ blueprintId CONSTANT FINAL)
    Q_PROPERTY(bool online READ online NOTIFY changed FINAL)
    // skeleton, error, data
    Q_PROPERTY(QString mode READ mode NOTIFY changed FINAL)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString authorName READ authorName NOTIFY changed FINAL)
    Q_PROPERTY(QString updatedPrecise READ updatedPrecise NOTIFY changed FINAL)
    Q_PROPERTY(QString createdFull READ createdFull NOTIFY changed FINAL)
    Q_PROPERTY(QString updatedFull READ updatedFull NOTIFY changed FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed FINAL)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed FINAL)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed FINAL)
    Q_PROPERTY(QString warning READ warning NOTIFY changed FINAL)
    Q_PROPERTY(bool publishing READ publishing NOTIFY changed FINAL)
    Q_PROPERTY(bool savingCopy READ savingCopy NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ListModelBase *sections READ sections CONSTANT FINAL)

public:
    BlueprintDetailPageController();
    // Expects a key made by blueprintDetailKey. The number returned is only the first revision;
    // the blueprint arrives later through follow.
    quint64 build(Ref &ref, QString key) override;

    // Both ids are assigned in build alone, which is what the CONSTANT properties rely on.
    QString orvaneId() const { return m_orvaneId; }
    QString blueprintId() const { return m_blueprintId; }
    bool online() const { return m_online; }
    QString mode() const;
    // Stays true once a blueprint has loaded, even if a later reload fails.
    bool hasValue() const { return m_view.has_value(); }
    QString title() const { return m_view ? m_view->title : QString(); }
    // Trimmed for display only; view() still returns the text as loaded.
    QString description() const { return m_view ? m_view->description.trimmed() : QString(); }
    QString versionLabel() const;
    QString sizeLabel() const;
    QString authorName() const { return m_view ? m_view->author.displayName : QString(); }
    QString updatedPrecise() const;
    QString createdFull() const;
    QString updatedFull() const;
    // False also means "not loaded yet", as for the two permissions below.
    bool favorite() const { return m_view && m_view->isFavorite; }
    bool canEdit() const { return m_view && m_view->canEdit; }
    bool canDelete() const { return m_view && m_view->canDelete; }
    QString warning() const;
    bool publishing() const { return m_publishing; }
    bool savingCopy() const { return m_savingCopy; }
    ErrorInfo errorInfo() const;
    // The model is a member, so the pointer is valid only as long as the controller lives.
    ListModelBase *sections() { return &m_sections; }
    const std::optional<BlueprintView> &view() const { return m_view; }

    Q_INVOKABLE void refresh();
    // Does nothing while offline or before the blueprint has loaded.
    Q_INVOKABLE void toggleFavorite();
    // Needs a space to save into, so it does nothing when the key had none; a second call during a
    // running copy is ignored.
    Q_INVOKABLE void saveAsCopy();
    // After the page's confirmation.
    Q_INVOKABLE void deleteBlueprint();
    // Open to readers without edit rights too; it changes nothing on the server and only emits the
    // request signal.
    Q_INVOKABLE void publish();
    Q_INVOKABLE void edit();
    // The editor closed with a saved blueprint at this version.
    Q_INVOKABLE void edited(int currentVersion);

signals:
    // The space sent is the page's, or the blueprint's own when the page has none.
    void useBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    void editBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    // The page is replaced by the copy's detail.
    void copied(const QString &orvaneId, const QString &blueprintId);
    // The page closes.
    void deleted();

private:
    // The single place where provider values enter the members; it does nothing once unmounted.
    void follow();
    // Coroutine parameters are taken by value, so they live in the coroutine's frame across each
    // wait.
    QCoro::Task<> runToggle(BlueprintView view);
    QCoro::Task<> runCopy(BlueprintView view);
    QCoro::Task<> runDelete();

    QString m_orvaneId;
    QString m_blueprintId;
    std::shared_ptr<BlueprintRepository> m_repository;
    // The last blueprint that loaded, kept apart from m_value so that a reload or an error doesn't
    // empty the page.
    std::optional<BlueprintView> m_view;
    // The latest state of the provider, which may be an error or have no value while m_view is
    // still filled.
    AsyncValue<BlueprintDetailValue> m_value;
    // The initial true has no effect on actions: they also need m_view, which is filled in the
    // same follow that reads the real connectivity.
    bool m_online = true;
    bool m_publishing = false;
    // True from saveAsCopy until its request has ended, in success or failure.
    bool m_savingCopy = false;
    // Only ever raised, so that each setState carries a new number.
    quint64 m_revision = 0;
    KeyedListModel<ItemSectionView> m_sections;
};

// There is one controller per key, so the same blueprint opened from two spaces has two
// controllers.
inline const NotifierFamily<BlueprintDetailPageController, QString> blueprintDetailPageProvider{
    QStringLiteral("blueprintDetailPage"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BlueprintDetailPageHandle, orvane::blueprints::BlueprintDetailPageController,
                       blueprintDetailPageProvider)

} // namespace orvane::blueprints
