#pragma once

#include "core/appearance/accent_preset.h"
#include "core/providers/provider.h"

#include <QString>

namespace orvane {

// Owns the user's accent preset, built from the preference file.
class AccentPresetController : public Notifier<AccentPreset> {
    Q_OBJECT
    Q_PROPERTY(QString presetId READ presetId NOTIFY presetIdChanged)

public:
    // The state is the preset alone: each change of it is a change of the id.
    AccentPresetController()
    {
        connect(this, &NotifierObject::changed, this, &AccentPresetController::presetIdChanged);
    }

    AccentPreset build(Ref &ref) override;

    QString presetId() const { return state().name(); }

    // A changed preset becomes the state and is stored; the same one does nothing.
    void setPreset(AccentPreset preset);
    // By id, for QML; an unknown id selects royal.
    Q_INVOKABLE void setPresetId(const QString &id) { setPreset(AccentPreset::fromId(id)); }
    Q_INVOKABLE void reset() { setPreset(AccentPreset::royal); }

signals:
    void presetIdChanged();
};

inline const NotifierProvider<AccentPresetController> accentPresetProvider{QStringLiteral("accentPreset")};

} // namespace orvane
