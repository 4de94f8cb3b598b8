/*
 * Turns the bots' wire values into labels and ready rows for QML. Choice builders return rows of
 * key, label and value, which trayItems() can take to mark the selected one. Lists handed in from
 * QML pass through listOf(), and provider rows through rowOf(), so C++ values and script values
 * are read alike. Nothing is kept between calls.
 */
#include "features/bot_config/application/bot_vocabulary.h"

#include "features/bot_config/api/create_bot_page_view.h"
#include "features/bot_config/domain/bot_scope_vocabulary.h"

#include <QJSValue>
#include <QVariantMap>

namespace orvane::botconfig {

using namespace bots;

namespace {

// The result points into what botToolCategories() returns, so it is good only as long as that
// list. An unknown id gives nullptr, which callers must check.
const BotToolCategoryDef *categoryOf(const QString &id)
{
    for (const BotToolCategoryDef &d : botToolCategories())
        if (d.id == id)
            return &d;
    return nullptr;
}

QVariantMap choice(const QString &key, const QString &label, const QVariant &value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

// Brings the shapes a list can arrive in down to one QVariantList. Typed rows are wrapped one by
// one, a script array is unpacked first, and a value that cannot be converted gives an empty list,
// so callers loop without checks.
QVariantList listOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<CreateBotRow>>()) {
        QVariantList out;
        for (const CreateBotRow &row : value.value<QList<CreateBotRow>>())
            out << QVariant::fromValue(row);
        return out;
    }
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toList();
    return value.canConvert<QVariantList>() ? value.toList() : QVariantList();
}

// Groups the number types, since a script number may come as an int or a double. Bool is left out,
// so true does not equal 1.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A provider row: a createBotRow value or a map with the same names.
CreateBotRow rowOf(const QVariant &entry)
{
    if (entry.metaType() == QMetaType::fromType<CreateBotRow>())
        return entry.value<CreateBotRow>();
    const QVariantMap m = entry.metaType() == QMetaType::fromType<QJSValue>()
                              ? entry.value<QJSValue>().toVariant().toMap()
                              : entry.toMap();
    // Names absent from the map become empty texts and false, so a partial row is accepted.
    CreateBotRow row;
    row.key = m.value(QStringLiteral("key")).toString();
    row.title = m.value(QStringLiteral("title")).toString();
    row.subtitle = m.value(QStringLiteral("subtitle")).toString();
    row.selected = m.value(QStringLiteral("selected")).toBool();
    return row;
}

// Strict equality as QML's `===` sees the two values.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two missing values do not match either, so an undefined current value selects nothing.
    if (!a.isValid() || !b.isValid())
        return false;
    // Comparing as doubles lets the int 4096 from maxOutputChoices() match a 4096.0 from script.
    // The text "4096" falls through to false.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString)
        return a.toString() == b.toString();
    if (a.metaType().id() == QMetaType::Bool && b.metaType().id() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return false;
}

} // namespace

QString BotVocabulary::scopeLabel(const QString &scope) const
{
    return botScopeDisplayLabel(scope);
}

QString BotVocabulary::scopeSubtitle(const QString &scope) const
{
    return botScopeSubtitle(scope);
}

bool BotVocabulary::scopeSensitive(const QString &scope) const
{
    for (const BotScopeDescriptor &d : botScopeDescriptors())
        if (d.scope == scope)
            return d.sensitive;
    // A scope without a descriptor counts as not sensitive.
    return false;
}

QString BotVocabulary::toolCategoryLabel(const QString &id) const
{
    return bots::botToolCategoryLabel(id);
}

QString BotVocabulary::toolCategoryDescription(const QString &id) const
{
    const BotToolCategoryDef *d = categoryOf(id);
    return d ? d->description : QString();
}

QString BotVocabulary::toolCategoryBlockedHint(const QString &id) const
{
    const BotToolCategoryDef *d = categoryOf(id);
    // The namespace is spelled out because the member of the same name hides the free function.
    return d ? botconfig::toolCategoryBlockedHint(*d) : QString();
}

QStringList BotVocabulary::dutyWires() const
{
    QStringList out;
    for (BotDuty d : allBotDuties())
        out << botDutyWire(d);
    return out;
}

QString BotVocabulary::dutyLabel(const QString &wire) const
{
    for (BotDuty d : allBotDuties())
        if (botDutyWire(d) == wire)
            return botDutyLabel(d);
    // An unknown wire word is shown as it came.
    return wire;
}

QString BotVocabulary::compactPercent(double value) const
{
    return compactThresholdPercent(value);
}

QVariantList BotVocabulary::reasoningChoices(const QString &keyPrefix, bool withDefault) const
{
    QVariantList out;
    if (withDefault)
        out << choice(keyPrefix + QStringLiteral("-default"), QStringLiteral("默认"), QString());
    out << choice(keyPrefix + QStringLiteral("-off"), QStringLiteral("关闭"), QStringLiteral("off"))
        << choice(keyPrefix + QStringLiteral("-low"), QStringLiteral("低"), QStringLiteral("low"))
        << choice(keyPrefix + QStringLiteral("-high"), QStringLiteral("高"), QStringLiteral("high"))
        << choice(keyPrefix + QStringLiteral("-max"), QStringLiteral("极致"), QStringLiteral("max"));
    return out;
}

QVariantList BotVocabulary::maxOutputChoices(const QString &keyPrefix) const
{
    QVariantList out;
    // The value stays an int beside its short label: with the prefix "out", 8192 gives the key
    // "out-8192" and the label "8K".
    for (const auto &[tokens, label] : {std::pair{4096, "4K"}, {8192, "8K"}, {16384, "16K"}, {65536, "64K"}})
        out << choice(keyPrefix + QLatin1Char('-') + QString::number(tokens), QString::fromLatin1(label), tokens);
    return out;
}

QVariantList BotVocabulary::stepChoices(const QString &keyPrefix, const QVariant &steps) const
{
    QVariantList out;
    for (const QVariant &step : listOf(steps)) {
        // Fifteen digits keep whole numbers plain: 50 gives "50" and 1234567 stays "1234567",
        // where the default six digits would give "1.23457e+06".
        const QString n = QString::number(step.toDouble(), 'g', 15);
        out << choice(keyPrefix + QLatin1Char('-') + n, n + QStringLiteral(" 步"), step.toDouble());
    }
    return out;
}

QVariantList BotVocabulary::contextWindowChoices(const QString &keyPrefix) const
{
    QVariantList out{choice(keyPrefix + QStringLiteral("-auto"), QStringLiteral("自动"), 0)};
    // The labels mix two scales: 131072 is 128 times 1024 and reads "128K", while 200000 is a
    // decimal "200K".
    for (const auto &[tokens, label] : {std::pair{32768, "32K"},
                                        {65536, "64K"},
                                        {131072, "128K"},
                                        {200000, "200K"},
                                        {400000, "400K"},
                                        {1048576, "1M"}})
        out << choice(keyPrefix + QLatin1Char('-') + QString::number(tokens), QString::fromLatin1(label), tokens);
    return out;
}

QVariantList BotVocabulary::trayItems(const QVariant &choices, const QVariant &current) const
{
    QVariantList out;
    for (const QVariant &entry : listOf(choices)) {
        QVariantMap item = entry.metaType() == QMetaType::fromType<QJSValue>()
                               ? entry.value<QJSValue>().toVariant().toMap()
                               : entry.toMap();
        // Replaces any "selected" the entry already had. Each item is tested by itself, so two
        // choices with the same value are both marked.
        item.insert(QStringLiteral("selected"), sameValue(item.value(QStringLiteral("value")), current));
        out << item;
    }
    return out;
}

QVariantList BotVocabulary::providerOptions(const QString &keyPrefix, const QVariant &providers) const
{
    QVariantList out;
    for (const QVariant &entry : listOf(providers)) {
        const CreateBotRow p = rowOf(entry);
        // The prefix goes into the key alone. The value stays the bare provider key, the form
        // selectedProvider() returns, so the two can be compared.
        out << QVariantMap{{QStringLiteral("key"), keyPrefix + p.key},
                           {QStringLiteral("value"), p.key},
                           {QStringLiteral("label"), p.title},
                           {QStringLiteral("description"), p.subtitle}};
    }
    return out;
}

QString BotVocabulary::selectedProvider(const QVariant &providers) const
{
    QString current;
    for (const QVariant &entry : listOf(providers)) {
        const CreateBotRow p = rowOf(entry);
        if (p.selected)
            current = p.key;
    }
    return current;
}

bool BotVocabulary::holds(const QVariant &texts, const QString &text) const
{
    for (const QVariant &entry : listOf(texts)) {
        // The type check stops matches through conversion: a number 5 in the list does not count
        // as the text "5".
        if (entry.metaType().id() == QMetaType::QString && entry.toString() == text)
            return true;
    }
    return false;
}

int BotVocabulary::indexOfKey(const QVariant &rows, const QString &key) const
{
    const QVariantList list = listOf(rows);
    for (int i = 0; i < list.size(); ++i) {
        // The first match wins when keys repeat.
        if (rowOf(list.at(i)).key == key)
            return i;
    }
    return -1;
}

} // namespace orvane::botconfig
