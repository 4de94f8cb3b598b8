/*
 * Accepts page rows in whatever shape QML hands them over and feeds them to a keyed list model.
 * setRows() normalises the value through rowsOf(), stops if nothing changed, and otherwise updates
 * the kept list, then the model, then notifies.
 */
#include "features/bot_config/application/create_bot_row_list.h"

#include <QJSValue>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace orvane::botconfig {

CreateBotRowModel::CreateBotRowModel(QObject *parent)
    : KeyedListModel<CreateBotRow>([](const CreateBotRow &r) { return r.key; },
                                   {{"key", [](const CreateBotRow &r) { return QVariant(r.key); }},
                                    {"row", [](const CreateBotRow &r) { return QVariant::fromValue(r); }}},
                                   parent)
{}

CreateBotRowList::CreateBotRowList(QObject *parent) : QObject(parent), m_rows(this) {}

// Entries that are neither rows nor maps are skipped, and a value that is no list at all gives an
// empty result, so bad input shortens the list without an error.
QList<CreateBotRow> CreateBotRowList::rowsOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<CreateBotRow>>())
        return value.value<QList<CreateBotRow>>();
    // A JavaScript array arrives wrapped in a QJSValue and must be unwrapped before it can be read
    // as a list.
    const QVariant plain =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    QList<CreateBotRow> rows;
    if (plain.canConvert<QVariantList>()) {
        for (const QVariant &entry : plain.toList()) {
            if (entry.metaType() == QMetaType::fromType<CreateBotRow>()) {
                rows << entry.value<CreateBotRow>();
            } else if (entry.metaType() == QMetaType::fromType<QVariantMap>()) {
                // A row that went through JavaScript as an object.
                const QVariantMap m = entry.toMap();
                CreateBotRow row;
                row.key = m.value(QStringLiteral("key")).toString();
                row.title = m.value(QStringLiteral("title")).toString();
                row.subtitle = m.value(QStringLiteral("subtitle")).toString();
                row.value = m.value(QStringLiteral("value")).toString();
                row.selected = m.value(QStringLiteral("selected")).toBool();
                // A missing "enabled" means true, so a plain object with just a key and title can
                // be used; the other flags default to false.
                row.enabled = m.value(QStringLiteral("enabled"), true).toBool();
                row.sensitive = m.value(QStringLiteral("sensitive")).toBool();
                rows << row;
            }
        }
    }
    return rows;
}

void CreateBotRowList::setRows(const QVariant &rows)
{
    QList<CreateBotRow> next = rowsOf(rows);
    // Setting equal rows again neither touches the model nor emits.
    if (next == m_list)
        return;
    m_list = std::move(next);
    // Precedes the signal because count() reads the model, and bindings re-read it on rowsChanged.
    m_rows.set(m_list);
    emit rowsChanged();
}

} // namespace orvane::botconfig
