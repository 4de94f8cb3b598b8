#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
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
};

} // namespace orvane::botconfig
