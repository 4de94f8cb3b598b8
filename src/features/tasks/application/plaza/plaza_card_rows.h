#pragma once

// What the plaza's and the archive's lists draw: one task card, and one line
// of the plaza's list (a section title, a note, or one or two cards).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {
struct TaskListItem;
}

namespace orvane::tasks {

// One task as its card draws it. The gate bar's segments are the
// preconditions and the actions (weight 0: the task has none) and the final
// confirmation (weight 1); each fill is 0..1.
class PlazaCard {
    Q_GADGET
    QML_VALUE_TYPE(plazaCard)
    Q_PROPERTY(QString taskId MEMBER taskId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(bool urgent MEMBER urgent FINAL)
    Q_PROPERTY(bool locked MEMBER locked FINAL)
    Q_PROPERTY(int done MEMBER done FINAL)
    Q_PROPERTY(int total MEMBER total FINAL)
    // An int for QML: a value type's enum does not convert in 6.4's compiled bindings.
    Q_PROPERTY(int statusTone READ statusToneValue FINAL)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)
    Q_PROPERTY(bool showStatus MEMBER showStatus FINAL)
    Q_PROPERTY(bool cancelled MEMBER cancelled FINAL)
    Q_PROPERTY(QString tag MEMBER tag FINAL)
    Q_PROPERTY(bool friendTag MEMBER friendTag FINAL)
    Q_PROPERTY(QString updated MEMBER updated FINAL)
    Q_PROPERTY(QStringList assigneeNames MEMBER assigneeNames FINAL)
    Q_PROPERTY(QStringList assigneeSpecs MEMBER assigneeSpecs FINAL)
    Q_PROPERTY(double preconditionsWeight MEMBER preconditionsWeight FINAL)
    Q_PROPERTY(double preconditionsFill MEMBER preconditionsFill FINAL)
    Q_PROPERTY(double actionsWeight MEMBER actionsWeight FINAL)
    Q_PROPERTY(double actionsFill MEMBER actionsFill FINAL)
    Q_PROPERTY(double finalFill MEMBER finalFill FINAL)

public:
    int statusToneValue() const { return int(statusTone); }
    // The colour of a status (and of a section of the plaza): none, or the
    // palette's tertiary, success, accent, warning or danger.
    enum class Tone { none, tertiary, success, accent, warning, danger };
    Q_ENUM(Tone)

    QString taskId, title, description;
    bool urgent = false;
    bool locked = false;
    int done = 0;
    int total = 1;
    Tone statusTone = Tone::none;
    QString statusLabel;
    bool showStatus = false;
    bool cancelled = false;
    QString tag;
    bool friendTag = false;
    QString updated;
    QStringList assigneeNames, assigneeSpecs;
    double preconditionsWeight = 0;
    double preconditionsFill = 0;
    double actionsWeight = 0;
    double actionsFill = 0;
    double finalFill = 0;
    friend bool operator==(const PlazaCard &, const PlazaCard &) = default;
};

// The card of one row; the space-name tag only when asked for.
PlazaCard plazaCard(const TaskListItem &row, bool showOrvaneName);

} // namespace orvane::tasks
