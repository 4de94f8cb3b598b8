#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One entry of a kit list that callers describe as a JavaScript object (an
// action sheet's or a menu's entry, a dialog's button, a grid's option, a
// picker's row, a tray's segment), read once into typed fields so that the
// views bind to them ahead of time. `index` is the entry's place in the
// caller's list (its callbacks stay there); a field the object lacks keeps
// its default, and `checkable` tells whether it gave `checked` at all.
class KitEntry {
    Q_GADGET
    QML_VALUE_TYPE(kitEntry)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QVariant value MEMBER value FINAL)
    Q_PROPERTY(bool hasValue MEMBER hasValue FINAL)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(QString variant MEMBER variant FINAL)
    Q_PROPERTY(QString section MEMBER section FINAL)
    Q_PROPERTY(bool destructive MEMBER destructive FINAL)
    Q_PROPERTY(bool checkable MEMBER checkable FINAL)
    Q_PROPERTY(bool checked MEMBER checked FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent FINAL)
    Q_PROPERTY(bool bandBefore MEMBER bandBefore FINAL)
    Q_PROPERTY(bool requireOnline MEMBER requireOnline FINAL)

public:
    int index = -1;
    QVariant value;
    bool hasValue = false;
    QString key;
    QString name;
    QString label;
    QString icon;
    QString subtitle;
    QString description;
    QString variant;
    QString section;
    bool destructive = false;
    bool checkable = false;
    bool checked = false;
    bool selected = false;
    bool isCurrent = false;
    bool bandBefore = false;
    // A dialog button that is inert while the client is offline.
    bool requireOnline = false;

    // Reads one object; anything that is not an object gives an empty entry.
    static KitEntry read(const QVariant &object, int index);
    // Reads a list, each entry as a QVariant holding a KitEntry.
    static QVariantList readAll(const QVariantList &objects);

    bool operator==(const KitEntry &) const = default;
};

} // namespace orvane
