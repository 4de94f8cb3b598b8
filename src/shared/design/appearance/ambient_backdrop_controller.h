#pragma once

#include "core/providers/provider.h"
#include "shared/design/ambient_backdrop_mode.h"

#include <QString>

namespace orvane {

// Owns the ambient backdrop mode. Starts from the process-wide mode that the
// backdrops listen to (ambientBackdropMode()) and changes it together with
// the stored preference.
class AmbientBackdropController : public Notifier<AmbientBackdropMode> {
    Q_OBJECT
    Q_PROPERTY(QString modeId READ modeId NOTIFY modeIdChanged)

public:
    // The state is the mode alone: each change of it is a change of the id.
    AmbientBackdropController()
    {
        connect(this, &NotifierObject::changed, this, &AmbientBackdropController::modeIdChanged);
    }

    AmbientBackdropMode build(Ref &ref) override;

    QString modeId() const { return state().id(); }

    // The same mode does nothing. Otherwise every backdrop switches at once,
    // then the state changes and the mode's id is stored.
    void set(AmbientBackdropMode mode);
    // By id, for QML; an unknown id selects off.
    Q_INVOKABLE void setModeId(const QString &id) { set(AmbientBackdropMode::fromId(id)); }
    Q_INVOKABLE void reset() { set(AmbientBackdropMode::off); }

signals:
    void modeIdChanged();
};

inline const NotifierProvider<AmbientBackdropController> ambientBackdropProvider{QStringLiteral("ambientBackdrop")};

} // namespace orvane
