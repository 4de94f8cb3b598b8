#pragma once

// The models a model picker sheet offers, as a value the page hands to the
// sheet: the list fetched by either page (hosted or on-device) and the
// filter over it. The sheet closes with the picked model's id.

#include "core/providers/list_model.h"
#include "features/bots/api/bot_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qobjectdefs.h>

namespace orvane::botconfig {

class ModelPickerOptions {
    Q_GADGET
    QML_VALUE_TYPE(modelPickerOptions)
public:
    QList<bots::ByokModelOption> models;

    // Indexes of the models whose id or display name contains the trimmed
    // filter, ignoring case, in the list's order.
    Q_INVOKABLE QList<int> filtered(const QString &filter) const;
    Q_INVOKABLE int count() const { return int(models.size()); }
    Q_INVOKABLE QString id(int index) const;
    Q_INVOKABLE QString displayName(int index) const;
    bool operator==(const ModelPickerOptions &) const = default;
};

// One model the sheet lists.
struct ModelPickerRow {
    QString modelId;
    QString displayName;
    bool operator==(const ModelPickerRow &) const = default;
};

// What the sheet draws of its options: the rows the filter keeps (roles
// `modelId` and `displayName`) and whether the list is long enough (seven
// models on) to offer the filter.
class ModelPickerList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::botconfig::ModelPickerOptions options READ options WRITE setOptions NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    Q_PROPERTY(bool filterable READ filterable NOTIFY optionsChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    explicit ModelPickerList(QObject *parent = nullptr);

    ModelPickerOptions options() const { return m_options; }
    void setOptions(const ModelPickerOptions &options);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    bool filterable() const { return m_options.count() > 6; }
    ListModelBase *rows() { return &m_rows; }

signals:
    void optionsChanged();
    void filterChanged();

private:
    void refresh();

    ModelPickerOptions m_options;
    QString m_filter;
    KeyedListModel<ModelPickerRow> m_rows;
};

} // namespace orvane::botconfig
