#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::botconfig {

// The bot pages' shared words for QML: scope labels, tool categories with the
// hints of what they still need, duty labels and the compaction percentage.
class BotVocabulary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString scopeLabel(const QString &scope) const;
    Q_INVOKABLE QString scopeSubtitle(const QString &scope) const;
    Q_INVOKABLE bool scopeSensitive(const QString &scope) const;
    Q_INVOKABLE QString toolCategoryLabel(const QString &id) const;
    Q_INVOKABLE QString toolCategoryDescription(const QString &id) const;
    // Empty when nothing is to be named.
    Q_INVOKABLE QString toolCategoryBlockedHint(const QString &id) const;
    Q_INVOKABLE QStringList dutyWires() const;
    Q_INVOKABLE QString dutyLabel(const QString &wire) const;
    Q_INVOKABLE QString compactPercent(double value) const;

    // The parameter sections' choices as {key, label, value} rows, each key
    // `keyPrefix` + "-" + what it names: the reasoning efforts (关闭, 低, 高,
    // 极致; 默认 with the empty value first `withDefault`), the output caps
    // (4K to 64K), the step counts ("N 步") and the context windows (自动, 32K
    // to 1M).
    Q_INVOKABLE QVariantList reasoningChoices(const QString &keyPrefix, bool withDefault) const;
    Q_INVOKABLE QVariantList maxOutputChoices(const QString &keyPrefix) const;
    Q_INVOKABLE QVariantList stepChoices(const QString &keyPrefix, const QVariant &steps) const;
    Q_INVOKABLE QVariantList contextWindowChoices(const QString &keyPrefix) const;
    // A segmented tray's items for the choices: the one whose value equals
    // `current` (a number to a number, a text to a text) is selected.
    Q_INVOKABLE QVariantList trayItems(const QVariant &choices, const QVariant &current) const;
    // The provider picker's options for rows of key, title, subtitle and
    // selected (createBotRow values or maps): {key: keyPrefix + key, value:
    // key, label: title, description: subtitle}; and the selected row's key
    // (the last one selected, "" for none).
    Q_INVOKABLE QVariantList providerOptions(const QString &keyPrefix, const QVariant &providers) const;
    Q_INVOKABLE QString selectedProvider(const QVariant &providers) const;
    // Whether a list of texts (a QStringList or a list) holds `text`.
    Q_INVOKABLE bool holds(const QVariant &texts, const QString &text) const;
    // The place of the row with `key` among the rows, or -1.
    Q_INVOKABLE int indexOfKey(const QVariant &rows, const QString &key) const;
};

} // namespace orvane::botconfig
