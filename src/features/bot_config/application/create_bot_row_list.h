#pragma once

// A list of page rows (createBotRow values) as a model, for a list that comes
// to QML as a plain value (a sheet's property set by its route).

#include "core/providers/list_model.h"
#include "features/bot_config/api/create_bot_page_view.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane::botconfig {

// Page rows as a model, keyed by `key`, with the roles `key` and `row` (the
// whole value): a delegate takes `required property createBotRow row`.
class CreateBotRowModel : public KeyedListModel<CreateBotRow> {
public:
    explicit CreateBotRowModel(QObject *parent = nullptr);
    void set(const QList<CreateBotRow> &rows) { apply(std::vector<CreateBotRow>(rows.cbegin(), rows.cend())); }
};

// Set `rows` to a list of rows (QList<createBotRow>, or a list of them);
// `model` has one row each, with the roles `key` and `row` (the whole value).
class CreateBotRowList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant rows READ rowsValue WRITE setRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *model READ model CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged FINAL)

public:
    explicit CreateBotRowList(QObject *parent = nullptr);

    QVariant rowsValue() const { return QVariant::fromValue(m_list); }
    void setRows(const QVariant &rows);
    ListModelBase *model() { return &m_rows; }
    int count() const { return m_rows.count(); }

    // The rows a value holds: a QList<CreateBotRow>, or a list whose entries
    // are rows (or objects with the rows' names).
    static QList<CreateBotRow> rowsOf(const QVariant &value);

signals:
    void rowsChanged();

private:
    QList<CreateBotRow> m_list;
    CreateBotRowModel m_rows;
};

} // namespace orvane::botconfig
