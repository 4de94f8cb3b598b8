/*
 * Declares the value sets for the splash entrance and the brand aura, the pure functions that
 * compute them, and a QML wrapper for each. A wrapper keeps its last input and the matching
 * result, so its getters only read stored values. Each change of input recomputes the whole set
 * and announces it with one signal.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::identity {

// The splash page at brand progress v (0..1): the mark's and the text's entrance.
struct SplashFrame {
    // The defaults describe the finished entrance, the same values splashFrame(1) gives.
    double markOpacity = 1;
    double markScale = 1;
    // Goes from 10 to 0 as the mark settles.
    double markDrop = 0; // px down
    // Starts at -8, with wingY at -6, and both reach 0 at v = 0.70.
    double wingX = 0;
    double wingY = 0;
    double wingScale = 1;
    double textOpacity = 1;
    // Stays at 8 until v passes 0.35, then falls to 0 at the end.
    double textDrop = 0;
};
SplashFrame splashFrame(double v);

// The brand panel's aura at controller value t (0..1).
struct BrandAura {
    // Between 0.091 and 0.14 in light mode, 0.182 and 0.28 in dark.
    double accentAlpha = 0;
    double goldAlpha = 0;
    // Moves from 1.1 at t = 0 to -1.1 at t = 1, crossing 0 halfway.
    double markLift = 0; // px, negative is up
    // One full wave over t: -2.4 at 0.25, 2.4 at 0.75 and 0 at both ends.
    double wingY = 0;
    double wingScale = 1;
};
// With animations disabled the lift, offset and scale keep their defaults, but both alphas still
// follow t.
BrandAura brandAura(double t, bool dark, bool animationsDisabled);

// splashFrame for QML: set progress, read the frame.
class SplashMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged FINAL)
    Q_PROPERTY(double markOpacity READ markOpacity NOTIFY frameChanged FINAL)
    Q_PROPERTY(double markScale READ markScale NOTIFY frameChanged FINAL)
    Q_PROPERTY(double markDrop READ markDrop NOTIFY frameChanged FINAL)
    Q_PROPERTY(double wingX READ wingX NOTIFY frameChanged FINAL)
    Q_PROPERTY(double wingY READ wingY NOTIFY frameChanged FINAL)
    Q_PROPERTY(double wingScale READ wingScale NOTIFY frameChanged FINAL)
    Q_PROPERTY(double textOpacity READ textOpacity NOTIFY frameChanged FINAL)
    Q_PROPERTY(double textDrop READ textDrop NOTIFY frameChanged FINAL)

public:
    using QObject::QObject;
    double progress() const { return m_progress; }
    void setProgress(double v);
    double markOpacity() const { return m_frame.markOpacity; }
    double markScale() const { return m_frame.markScale; }
    double markDrop() const { return m_frame.markDrop; }
    double wingX() const { return m_frame.wingX; }
    double wingY() const { return m_frame.wingY; }
    double wingScale() const { return m_frame.wingScale; }
    double textOpacity() const { return m_frame.textOpacity; }
    double textDrop() const { return m_frame.textDrop; }

signals:
    void progressChanged();
    // Every frame of the entrance: all the frame's values at once.
    void frameChanged();

private:
    double m_progress = 0;
    // Must match m_progress: setProgress(0) on a new object returns early and leaves this frame in
    // place.
    SplashFrame m_frame = splashFrame(0);
};

// brandAura for QML.
class BrandAuraMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged FINAL)
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY stillChanged FINAL)
    Q_PROPERTY(double accentAlpha READ accentAlpha NOTIFY auraChanged FINAL)
    Q_PROPERTY(double goldAlpha READ goldAlpha NOTIFY auraChanged FINAL)
    Q_PROPERTY(double markLift READ markLift NOTIFY auraChanged FINAL)
    Q_PROPERTY(double wingY READ wingY NOTIFY auraChanged FINAL)
    Q_PROPERTY(double wingScale READ wingScale NOTIFY auraChanged FINAL)

public:
    using QObject::QObject;
    double t() const { return m_t; }
    void setT(double t);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool still() const { return m_still; }
    void setStill(bool still);
    double accentAlpha() const { return m_aura.accentAlpha; }
    double goldAlpha() const { return m_aura.goldAlpha; }
    double markLift() const { return m_aura.markLift; }
    double wingY() const { return m_aura.wingY; }
    double wingScale() const { return m_aura.wingScale; }

signals:
    void tChanged();
    void darkChanged();
    void stillChanged();
    // Every frame of the aura: all its values at once.
    void auraChanged();

private:
    // Called by the setters after their own change signal, so a handler of tChanged, darkChanged
    // or stillChanged still reads the previous aura; auraChanged marks the new one.
    void recompute();
    double m_t = 0.5;
    bool m_dark = false;
    bool m_still = false;
    // The arguments repeat the three defaults above and must change with them, because a setter
    // given an unchanged value does not recompute.
    BrandAura m_aura = brandAura(0.5, false, false);
};

} // namespace orvane::identity
