/*
 * Reads a dialog's options object into typed fields, passing its button list through KitEntry and
 * turning the order round.
 */
#include "shared/widgets/rules/kit_frames.h"

#include "shared/widgets/rules/kit_entry.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QVariantMap>

namespace orvane {

DialogOptions DialogOptions::read(const QVariant &options)
{
    const QVariantMap m = options.metaType() == QMetaType::fromType<QJSValue>()
                              ? options.value<QJSValue>().toVariant().toMap()
                              : options.toMap();
    const auto text = [&m](const char *key) {
        const QVariant v = m.value(QLatin1String(key));
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    DialogOptions o;
    o.title = text("title");
    o.subtitle = text("subtitle");
    o.message = text("message");
    const QVariant maxWidth = m.value(QStringLiteral("maxWidth"));
    if (maxWidth.isValid() && !maxWidth.isNull())
        o.maxWidth = maxWidth.toDouble();
    const QVariant dismissible = m.value(QStringLiteral("barrierDismissible"));
    // Only a real boolean false turns dismissal off; 0, an empty string or null leaves it on.
    o.barrierDismissible = !(dismissible.metaType() == QMetaType::fromType<bool>() && !dismissible.toBool());
    // A missing key, or an object of another type, gives a null component.
    o.content = qobject_cast<QQmlComponent *>(m.value(QStringLiteral("content")).value<QObject *>());
    o.actions = qobject_cast<QQmlComponent *>(m.value(QStringLiteral("actions")).value<QObject *>());
    o.contentProperties = m.value(QStringLiteral("contentProperties")).toMap();
    const QVariantList buttons = KitEntry::readAll(m.value(QStringLiteral("buttons")).toList());
    // Buttons [cancel, ok] come out as [ok, cancel] with `index` 1 and 0, so each still points at
    // its place in the caller's list.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it)
        o.buttons << *it;
    o.buttonCount = int(o.buttons.size());
    return o;
}

} // namespace orvane
