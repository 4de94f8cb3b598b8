/*
 * Converts a loosely typed object to a map once and copies the known keys into a KitEntry; readAll
 * does this for a whole list and numbers the entries.
 */
#include "shared/widgets/rules/kit_entry.h"

#include <QJSValue>
#include <QVariantMap>

namespace orvane {

namespace {

QVariantMap asMap(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant().toMap();
    return v.toMap();
}

// Null and absent both give an empty string; a number is turned into text, 5 into "5".
QString text(const QVariantMap &m, const char *key)
{
    const QVariant v = m.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool flag(const QVariantMap &m, const char *key)
{
    return m.value(QLatin1String(key)).toBool();
}

} // namespace

KitEntry KitEntry::read(const QVariant &object, int index)
{
    KitEntry e;
    e.index = index;
    const QVariantMap m = asMap(object);
    const auto value = m.constFind(QStringLiteral("value"));
    // Presence of the key decides, not its content: `{value: null}` still sets hasValue.
    if (value != m.constEnd()) {
        e.value = *value;
        e.hasValue = true;
    }
    e.key = text(m, "key");
    e.name = text(m, "name");
    e.label = text(m, "label");
    e.icon = text(m, "icon");
    e.subtitle = text(m, "subtitle");
    e.description = text(m, "description");
    e.variant = text(m, "variant");
    e.section = text(m, "section");
    e.destructive = flag(m, "destructive");
    const auto checked = m.constFind(QStringLiteral("checked"));
    // `checked: false` makes the entry checkable but unchecked; a null or undefined `checked`
    // leaves it not checkable.
    e.checkable = checked != m.constEnd() && checked->isValid() && !checked->isNull();
    e.checked = e.checkable && checked->toBool();
    e.selected = flag(m, "selected");
    e.isCurrent = flag(m, "isCurrent");
    e.bandBefore = flag(m, "bandBefore");
    e.requireOnline = flag(m, "requireOnline");
    return e;
}

QVariantList KitEntry::readAll(const QVariantList &objects)
{
    QVariantList out;
    out.reserve(objects.size());
    // Nothing is skipped, so output position, `index` and the caller's position agree.
    for (int i = 0; i < objects.size(); ++i)
        out << QVariant::fromValue(read(objects.at(i), i));
    return out;
}

} // namespace orvane
