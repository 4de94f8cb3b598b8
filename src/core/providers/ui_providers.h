#pragma once

// The appearance preferences as app-wide controllers. Each reads its starting
// value from the preference file on first use, publishes it, and stores a
// change in its one key without waiting for the disk. They belong to the
// installation, not to the signed-in user: plain providers, never disposed,
// never rebuilt on sign-in or sign-out.
//
// The accent, the theme style and the ambient backdrop mode are held by the
// design layer, which also owns the process-wide values they drive
// (shared/design/appearance: accentPresetProvider, themeStyleProvider,
// ambientBackdropProvider). The other five are here.

#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "core/storage/ui_prefs.h"
#include "core/time/clock.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace orvane {

// "跟随系统", "浅色", "深色".
QString themeModeLabel(ThemeMode mode);
// The mode whose stored name is exactly the text, if any.
std::optional<ThemeMode> themeModeFromName(const QString &name);

// Minutes after local midnight, 0..1439 once normalised: ((x mod 1440) + 1440) mod 1440.
int normaliseMinutes(qint64 minutes);

// The scheduled night: from startMinutes to endMinutes of local time, crossing
// midnight when the end is before the start; equal ends mean night all day.
struct NightWindow {
    int startMinutes = 1320; // 22:00
    int endMinutes = 420;    // 07:00

    // Whether the local minute of the day (0..1439) lies in the window.
    bool isNightAtMinute(int minuteOfDay) const;
    // The same for an instant, in the local time zone (seconds ignored).
    bool isNightAt(Clock::TimePoint time) const;
    // The earliest start or end after `now` (strictly), among today's and
    // tomorrow's local start and end; none when start equals end.
    std::optional<Clock::TimePoint> nextTransition(Clock::TimePoint now) const;
    // "HH:MM" of the minutes reduced into a day: 0 "00:00", -60 "23:00", 1500 "01:00".
    static QString formatMinutes(qint64 minutes);

    friend bool operator==(const NightWindow &, const NightWindow &) = default;
};

struct NightModeSettings {
    bool enabled = false;
    NightWindow window;

    NightModeSettings copyWith(std::optional<bool> enabled, std::optional<NightWindow> window = std::nullopt) const
    {
        return {enabled.value_or(this->enabled), window.value_or(this->window)};
    }
    friend bool operator==(const NightModeSettings &, const NightModeSettings &) = default;
};

// The settings a stored night schedule reads as (absent minutes take the defaults).
NightModeSettings nightModeSettingsFrom(const NightModePrefs &prefs);

struct ChatBubbleStyle {
    double radius = 20;
    double fontSize = 15.5;

    ChatBubbleStyle copyWith(std::optional<double> radius, std::optional<double> fontSize) const
    {
        return {radius.value_or(this->radius), fontSize.value_or(this->fontSize)};
    }
    // Radius into 6..24, font size into 13..19; a number that is not finite
    // takes its default.
    ChatBubbleStyle normalized() const;
    friend bool operator==(const ChatBubbleStyle &, const ChatBubbleStyle &) = default;
};

enum class ChatBackgroundType { solid, pattern, gradient };

// One chat wallpaper of the fixed table.
struct ChatBackgroundPreset {
    QString id;
    QString label;
    ChatBackgroundType kind = ChatBackgroundType::solid;
    QList<QColor> lightColors; // one for a pattern, two for a gradient; none for the plain preset
    QList<QColor> darkColors;
    bool isPlain = false;
    std::optional<QColor> lightInk; // the doodle pattern's colour; none for the plain preset
    std::optional<QColor> darkInk;

    // The table, "canvas" first.
    static const std::vector<ChatBackgroundPreset> &all();
    // The first preset with that id, else canvas.
    static const ChatBackgroundPreset &byId(const QString &id);

    // [base] for the plain preset; else the list of the brightness, or [base] when it has none.
    QList<QColor> colorsFor(QColor base, bool dark) const;
    // The dark ink in dark mode when there is one, else the light ink.
    std::optional<QColor> inkFor(bool dark) const;
};

struct ChatBackgroundSettings {
    QString presetId = QStringLiteral("canvas");
    double brightness = 0; // -0.2..0.2: white (positive) or black (negative) of that opacity over the colours

    ChatBackgroundSettings copyWith(std::optional<QString> presetId, std::optional<double> brightness) const
    {
        return {presetId.value_or(this->presetId), brightness.value_or(this->brightness)};
    }
    const ChatBackgroundPreset &preset() const { return ChatBackgroundPreset::byId(presetId); }
    // A known preset's id (unknown ones become "canvas"), brightness into
    // -0.2..0.2 (a number that is not finite gives 0).
    ChatBackgroundSettings normalized() const;
    // Equal ids and brightnesses less than 0.0001 apart.
    friend bool operator==(const ChatBackgroundSettings &a, const ChatBackgroundSettings &b);
};
size_t qHash(const ChatBackgroundSettings &s, size_t seed = 0);

class NightModeController;

// The theme mode: system, light or dark.
class ThemeModeController : public ORVANE_NOTIFIER(ThemeMode) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ThemeModeHandle")
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString label READ label NOTIFY modeChanged FINAL)

public:
    ThemeModeController() = default;
    explicit ThemeModeController(ThemeMode initial) : m_initial(initial) {}
    ThemeMode build(Ref &ref) override;

    QString modeName() const { return themeModeName(state()); }
    QString label() const { return themeModeLabel(state()); }

    // Switches the night schedule off first, then sets and stores the mode.
    void setMode(ThemeMode mode);
    // By stored name ("system", "light", "dark"); any other text does nothing.
    Q_INVOKABLE void setModeName(const QString &name);

signals:
    void modeChanged();

private:
    std::optional<ThemeMode> m_initial;
    // The state is the mode: every new state (an equal one announces nothing) is a new mode.
    QMetaObject::Connection m_announceMode =
        connect(this, &NotifierObject::changed, this, &ThemeModeController::modeChanged);
};

// The scheduled night window and whether it is on.
class NightModeController : public ORVANE_NOTIFIER(NightModeSettings) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through NightModeHandle")
    Q_PROPERTY(bool enabled READ enabled NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(int startMinutes READ startMinutes NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(int endMinutes READ endMinutes NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY scheduleChanged FINAL)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY scheduleChanged FINAL)

public:
    NightModeController() = default;
    explicit NightModeController(NightModeSettings initial) : m_initial(initial) {}
    NightModeSettings build(Ref &ref) override;

    bool enabled() const { return state().enabled; }
    int startMinutes() const { return state().window.startMinutes; }
    int endMinutes() const { return state().window.endMinutes; }
    QString startLabel() const { return NightWindow::formatMinutes(startMinutes()); }
    QString endLabel() const { return NightWindow::formatMinutes(endMinutes()); }

    // Each change stores the whole schedule; the minutes wrap into a day.
    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void setStartMinutes(int minutes);
    Q_INVOKABLE void setEndMinutes(int minutes);
    // Off, 22:00 to 07:00.
    Q_INVOKABLE void reset();

signals:
    void scheduleChanged();

private:
    void store(NightModeSettings next);
    std::optional<NightModeSettings> m_initial;
    // The state is the schedule.
    QMetaObject::Connection m_announceSchedule =
        connect(this, &NotifierObject::changed, this, &NightModeController::scheduleChanged);
};

// How opaque cards are while the ambient backdrop is on (0.5..1.0).
class CardOpacityController : public ORVANE_NOTIFIER(double) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CardOpacityHandle")
    Q_PROPERTY(double value READ value NOTIFY valueChanged FINAL)

public:
    double build(Ref &ref) override;

    double value() const { return state(); }
    // Clamped into 0.5..1.0 and stored; a value that is not a number is ignored.
    Q_INVOKABLE void set(double value);
    Q_INVOKABLE void reset() { set(1.0); }

signals:
    void valueChanged();

private:
    // The state is the value.
    QMetaObject::Connection m_announceValue =
        connect(this, &NotifierObject::changed, this, &CardOpacityController::valueChanged);
};

// Corner radius and text size of chat bubbles.
class ChatBubbleStyleController : public ORVANE_NOTIFIER(ChatBubbleStyle) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatBubbleStyleHandle")
    Q_PROPERTY(double radius READ radius NOTIFY styleChanged FINAL)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY styleChanged FINAL)

public:
    ChatBubbleStyleController() = default;
    explicit ChatBubbleStyleController(ChatBubbleStyle initial) : m_initial(initial) {}
    ChatBubbleStyle build(Ref &ref) override;

    double radius() const { return state().radius; }
    double fontSize() const { return state().fontSize; }

    // Normalised, then stored when either number changed.
    void update(ChatBubbleStyle style);
    Q_INVOKABLE void setRadius(double radius) { update(state().copyWith(radius, std::nullopt)); }
    Q_INVOKABLE void setFontSize(double fontSize) { update(state().copyWith(std::nullopt, fontSize)); }
    Q_INVOKABLE void reset() { update(ChatBubbleStyle{}); }

signals:
    void styleChanged();

private:
    std::optional<ChatBubbleStyle> m_initial;
    // The state is the style.
    QMetaObject::Connection m_announceStyle =
        connect(this, &NotifierObject::changed, this, &ChatBubbleStyleController::styleChanged);
};

// The chat wallpaper preset and its brightness shift.
class ChatBackgroundController : public ORVANE_NOTIFIER(ChatBackgroundSettings) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatBackgroundHandle")
    Q_PROPERTY(QString presetId READ presetId NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(QString presetLabel READ presetLabel NOTIFY backgroundChanged FINAL)
    Q_PROPERTY(double brightness READ brightness NOTIFY backgroundChanged FINAL)

public:
    ChatBackgroundController() = default;
    explicit ChatBackgroundController(ChatBackgroundSettings initial) : m_initial(std::move(initial)) {}
    ChatBackgroundSettings build(Ref &ref) override;

    QString presetId() const { return state().presetId; }
    QString presetLabel() const { return state().preset().label; }
    double brightness() const { return state().brightness; }

    // Normalised, then stored unless equal within the tolerance.
    void update(ChatBackgroundSettings settings);
    Q_INVOKABLE void setPresetId(const QString &id) { update(state().copyWith(id, std::nullopt)); }
    Q_INVOKABLE void setBrightness(double brightness) { update(state().copyWith(std::nullopt, brightness)); }
    Q_INVOKABLE void reset() { update(ChatBackgroundSettings{}); }

signals:
    void backgroundChanged();

private:
    std::optional<ChatBackgroundSettings> m_initial;
    // The state is the background.
    QMetaObject::Connection m_announceBackground =
        connect(this, &NotifierObject::changed, this, &ChatBackgroundController::backgroundChanged);
};

inline const NotifierProvider<ThemeModeController> themeModeProvider{QStringLiteral("themeMode")};
inline const NotifierProvider<NightModeController> nightModeSettingsProvider{QStringLiteral("nightModeSettings")};
inline const NotifierProvider<CardOpacityController> cardOpacityProvider{QStringLiteral("cardOpacity")};
inline const NotifierProvider<ChatBubbleStyleController> chatBubbleStyleProvider{QStringLiteral("chatBubbleStyle")};
inline const NotifierProvider<ChatBackgroundController> chatBackgroundProvider{QStringLiteral("chatBackground")};

ORVANE_PROVIDER_HANDLE(ThemeModeHandle, orvane::ThemeModeController, themeModeProvider)
ORVANE_PROVIDER_HANDLE(NightModeHandle, orvane::NightModeController, nightModeSettingsProvider)
ORVANE_PROVIDER_HANDLE(CardOpacityHandle, orvane::CardOpacityController, cardOpacityProvider)
ORVANE_PROVIDER_HANDLE(ChatBubbleStyleHandle, orvane::ChatBubbleStyleController, chatBubbleStyleProvider)
ORVANE_PROVIDER_HANDLE(ChatBackgroundHandle, orvane::ChatBackgroundController, chatBackgroundProvider)

// Enters the five controllers above.
void registerUiProviders(ProviderRegistry &registry);

} // namespace orvane
