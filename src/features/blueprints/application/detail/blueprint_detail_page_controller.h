/*
 * Declares the state a blueprint detail page binds to, the value type for one item row and the
 * keyed provider that creates the controller. Properties are grouped by three notify signals, so a
 * change of connectivity, of load state or of the blueprint itself updates only its own group. The
 * getters read m_view, the last blueprint received, and give empty or false results until there is
 * one. The notifier's own state is just a counter that grows with each update.
 */
#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_value.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/cards/item_section_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::blueprints {

// One item of a section as its card shows it.
class BlueprintSectionItemRow {
    // A gadget rather than a QObject: rows are copied by value into the variant list behind the
    // "items" role, so nobody has to own or delete them.
    Q_GADGET
    QML_VALUE_TYPE(blueprintSectionItem)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(QString stepNote MEMBER stepNote FINAL)
    Q_PROPERTY(int attachmentCount MEMBER attachmentCount FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList attachments MEMBER attachments FINAL)
    Q_PROPERTY(int missingAttachments MEMBER missingAttachments FINAL)

public:
    QString key;
    QString title;
    QString text;
    QString stepNote;
    int attachmentCount = 0;
    attachments::AttachmentList attachments;
    // Ids without a resolved attachment, so attachmentCount equals the size of the attachments
    // plus this number.
    int missingAttachments = 0;
};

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
    Q_PROPERTY(bool online READ online NOTIFY accessChanged FINAL)
    Q_PROPERTY(orvane::blueprints::BlueprintDetailPageController::Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString authorName READ authorName NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString updatedPrecise READ updatedPrecise NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString createdFull READ createdFull NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString updatedFull READ updatedFull NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(bool favorite READ favorite NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(QString warning READ warning NOTIFY blueprintChanged FINAL)
    Q_PROPERTY(orvane::ActionState *savingCopy READ savingCopy CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *sections READ sections CONSTANT FINAL)

public:
    // skeleton: nothing known yet; data: a blueprint is shown (also while it
    // reloads or after a failed reload).
    enum class Mode { skeleton, error, data };
    // Makes the enum's names known to the meta-object system, which the mode property needs to be
    // usable from QML.
    Q_ENUM(Mode)

    BlueprintDetailPageController();
    quint64 build(Ref &ref, QString key) override;

    QString orvaneId() const { return m_orvaneId; }
    QString blueprintId() const { return m_blueprintId; }
    bool online() const { return m_online; }
    Mode mode() const;
    // Asks for m_view, not m_value: it stays true while a reload runs or after one fails.
    bool hasValue() const { return m_view.has_value(); }
    QString title() const { return m_view ? m_view->title : QString(); }
    QString description() const { return m_view ? m_view->description.trimmed() : QString(); }
    QString versionLabel() const;
    QString sizeLabel() const;
    QString authorName() const { return m_view ? m_view->author.displayName : QString(); }
    QString updatedPrecise() const;
    QString createdFull() const;
    QString updatedFull() const;
    bool favorite() const { return m_view && m_view->isFavorite; }
    bool canEdit() const { return m_view && m_view->canEdit; }
    bool canDelete() const { return m_view && m_view->canDelete; }
    QString warning() const;
    // Points to a member that lives as long as the controller. The property is CONSTANT because
    // the pointer never changes; progress is told by the state object's own signal.
    ActionState *savingCopy() { return &m_savingCopy; }
    ErrorInfo errorInfo() const;
    ListModelBase *sections() { return &m_sections; }
    // A reference to the member, whose content follow() replaces; copy the view before any wait.
    const std::optional<BlueprintView> &view() const { return m_view; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void saveAsCopy();
    // After the page's confirmation.
    Q_INVOKABLE void deleteBlueprint();
    Q_INVOKABLE void publish();
    Q_INVOKABLE void edit();
    // The editor closed with a saved blueprint at this version.
    Q_INVOKABLE void edited(int currentVersion);

signals:
    // Emitted when m_online changes.
    void accessChanged();
    // Covers the mode, the presence of a value and the error, none of the blueprint's own fields.
    void contentChanged();
    // Emitted after m_view and the section model have both been refilled, so a handler sees them
    // in step.
    void blueprintChanged();
    void useBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    void editBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    // The page is replaced by the copy's detail.
    void copied(const QString &orvaneId, const QString &blueprintId);
    // The page closes.
    void deleted();

private:
    void follow();
    // Requires m_view whenever m_orvaneId is empty, because the fallback dereferences it without a
    // test. publish() and edit() check the view first.
    QString actingSpace() const { return m_orvaneId.isEmpty() ? m_view->orvaneId : m_orvaneId; }
    QCoro::Task<> runToggle(BlueprintView view);
    QCoro::Task<> runCopy(BlueprintView view);
    QCoro::Task<> runDelete();

    QString m_orvaneId;
    QString m_blueprintId;
    std::shared_ptr<BlueprintRepository> m_repository;
    // The last blueprint received. follow() only ever replaces it, so it is never emptied again.
    std::optional<BlueprintView> m_view;
    // The provider's latest state, which may be loading or failed while m_view still holds an
    // older blueprint.
    AsyncValue<BlueprintDetailValue> m_value;
    bool m_online = true;
    quint64 m_revision = 0;
    // One state per action, so a running copy, deletion or favourite switch is tracked apart from
    // the others.
    ActionState m_favoriting;
    ActionState m_savingCopy;
    ActionState m_deleting;
    KeyedListModel<ItemSectionView> m_sections;
};

// Keyed by blueprintDetailKey(): "s1/b7" and "s2/b7" are two controllers acting in different
// spaces, yet both follow the same detail provider for b7.
inline const NotifierFamily<BlueprintDetailPageController, QString> blueprintDetailPageProvider{
    QStringLiteral("blueprintDetailPage"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BlueprintDetailPageHandle, orvane::blueprints::BlueprintDetailPageController,
                       blueprintDetailPageProvider)

} // namespace orvane::blueprints
