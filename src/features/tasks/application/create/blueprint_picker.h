#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "features/tasks/api/blueprint_models.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

class BlueprintRepository;

// One row of the blueprint sheet.
struct BlueprintPickerRow {
    QString blueprintId;
    QString title;
    // "第 <version> 版 · <author>".
    QString subtitle;
};

// The rows of the sheet, in the order the service listed the blueprints.
std::vector<BlueprintPickerRow> blueprintPickerRows(const QList<BlueprintSummary> &blueprints);

// The create page's "套用蓝图" sheet: lists the space's blueprints first and
// asks for the sheet once they are here (`listed`); a row's tap answers with
// `chosen`. A failed listing goes to the error toast and opens nothing. The
// create page's controller owns it and gives it the blueprint resource.
class BlueprintPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained from the create page's controller")
    Q_PROPERTY(orvane::ActionState *listing READ listing CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged FINAL)

public:
    // The blueprint resource of the moment (none: nothing can be listed).
    using Resource = std::function<std::shared_ptr<BlueprintRepository>()>;

    explicit BlueprintPicker(Resource resource, QObject *parent = nullptr);

    ActionState *listing() { return &m_listing; }
    ListModelBase *rows() { return &m_rows; }
    bool empty() const { return m_rows.rowCount() == 0; }

    // False while a listing runs (a second tap waits for the first) or
    // without a space.
    Q_INVOKABLE bool open(const QString &orvaneId);
    // A row's tap.
    Q_INVOKABLE void choose(const QString &blueprintId);

signals:
    void rowsChanged();
    // The list is in `rows`: the sheet may open.
    void listed();
    void chosen(const QString &blueprintId);

private:
    QCoro::Task<> list(QString orvaneId);

    Resource m_resource;
    ActionState m_listing;
    KeyedListModel<BlueprintPickerRow> m_rows;
};

} // namespace orvane
