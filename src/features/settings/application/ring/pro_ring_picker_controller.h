#pragma once

#include "core/actions/action_state.h"
#include "core/auth/user_profile.h"
#include "core/providers/list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ProviderContainer;
}

namespace orvane::settings {

// One aura ring look as its tile shows it.
class ProRingPresetRow {
    Q_GADGET
    QML_VALUE_TYPE(proRingPresetRow)
    Q_PROPERTY(QString presetId MEMBER presetId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    // "pro-ring-preset-<id>".
    Q_PROPERTY(QString key MEMBER key FINAL)

public:
    QString presetId;
    QString name;
    bool selected = false;
    QString key;
    bool operator==(const ProRingPresetRow &) const = default;
};

// Whether applying `selected` must reach the service: not when it is the look
// the stored preset already shows and a preset is stored.
bool proRingChoiceNeedsSave(const QString &selected, const std::optional<QString> &stored);

// The aura ring sheet over the profile it was opened with: the chosen look,
// the six tiles, and 应用配色, which sends proRingPreset alone and hands the
// returned profile to the session. Made by the profile page for one opening;
// the sheet lets it go when it closes.
class ProRingPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the profile page for one opening of the ring sheet")
    Q_PROPERTY(QString displayName READ displayName CONSTANT FINAL)
    Q_PROPERTY(QString avatarSpec READ avatarSpec CONSTANT FINAL)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *presets READ presets CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *saving READ saving CONSTANT FINAL)

public:
    // The container outlives every sheet.
    ProRingPickerController(ProviderContainer &container, UserProfile profile, QObject *parent = nullptr);

    QString displayName() const { return m_profile.displayName; }
    QString avatarSpec() const { return m_profile.avatarPreset.value_or(QString()); }
    QString selectedId() const { return m_selectedId; }
    QString selectedName() const;
    QString error() const { return m_error; }
    ListModelBase *presets() { return &m_rows; }
    const KeyedListModel<ProRingPresetRow> &presetRows() const { return m_rows; }
    ActionState *saving() { return &m_saving; }

    // A tile: a selection haptic, the look chosen, the error cleared. Only
    // the six ids.
    Q_INVOKABLE void choose(const QString &presetId);
    // 应用配色: false while saving. An unchanged stored look closes at once
    // (finished) without a request; otherwise proRingPreset is sent, the
    // session takes the profile, and finished follows. A failure shows under
    // the grid and keeps the choice.
    Q_INVOKABLE bool apply();
    // The sheet closed.
    Q_INVOKABLE void release() { deleteLater(); }

signals:
    void selectionChanged();
    void errorChanged();
    // The sheet closes.
    void finished();

private:
    struct Outcome {
        bool saved = false;
        QString error;
    };
    QCoro::Task<Outcome> send(QString presetId);
    void onSent(Outcome outcome);
    void present();
    void setError(const QString &error);

    ProviderContainer &m_container;
    UserProfile m_profile;
    QString m_selectedId;
    QString m_error;
    KeyedListModel<ProRingPresetRow> m_rows;
    ActionState m_saving;
};

} // namespace orvane::settings
