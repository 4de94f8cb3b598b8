#pragma once

// The values the task detail page draws that are not list rows of a model:
// the gate path's stations, a section's header and the information rows.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The colour of the task's status tag.
enum class DetailStatusTone { muted, success, accent };

// One node of the gate path: its name, its status line, its state (done,
// current or locked) and what a screen reader says of it.
class DetailStation {
    Q_GADGET
    QML_VALUE_TYPE(detailStation)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString status MEMBER status FINAL)
    // An int for QML (TaskDetailController.StationMode): a value type's enum
    // does not convert in 6.4's compiled bindings.
    Q_PROPERTY(int state READ stateValue FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)

public:
    enum class State { done, current, locked };
    Q_ENUM(State)
    int stateValue() const { return int(state); }

    QString name, status;
    State state = State::locked;
    QString accessibleName;
    friend bool operator==(const DetailStation &, const DetailStation &) = default;
};

// The header of an item section: its name, its count ("2/3"), whether all of
// it is done, its note and how many items it holds.
class DetailSectionHeader {
    Q_GADGET
    QML_VALUE_TYPE(detailSectionHeader)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString count MEMBER count FINAL)
    Q_PROPERTY(bool complete MEMBER complete FINAL)
    Q_PROPERTY(QString note MEMBER note FINAL)
    Q_PROPERTY(int total MEMBER total FINAL)

public:
    QString name, count;
    bool complete = false;
    QString note;
    int total = 0;
    friend bool operator==(const DetailSectionHeader &, const DetailSectionHeader &) = default;
};

// One row of the information section; key is its object name (empty for none),
// its icon's tone plain, success or warning.
class DetailInfoRow {
    Q_GADGET
    QML_VALUE_TYPE(detailInfoRow)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString value MEMBER value FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    // An int for QML: a value type's enum does not convert in 6.4's compiled bindings.
    Q_PROPERTY(int tone READ toneValue FINAL)

public:
    int toneValue() const { return int(tone); }
    enum class Tone { plain, success, warning };
    Q_ENUM(Tone)

    QString key, label, icon, value, subtitle;
    Tone tone = Tone::plain;
    friend bool operator==(const DetailInfoRow &, const DetailInfoRow &) = default;
};

} // namespace orvane
