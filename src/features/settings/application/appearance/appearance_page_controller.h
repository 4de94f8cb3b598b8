#pragma once

// The appearance page: theme mode and the scheduled night, the light and dark
// base styles, the accent, the desktop icon, the chat wallpaper with its
// brightness, the bubble font size and shape, the ambient backdrop with the
// card transparency, and the reset to the defaults. Every choice goes at once
// to the appearance controller that owns it; the two sliders change a working
// copy while they are dragged and hand it over when the drag ends.

#include "core/actions/action_state.h"
#include "core/media/app_icon_service.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/providers/ui_providers.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane::settings {

// One tile of the 2 × 2 mode grid.
class AppearanceThemeOption {
    Q_GADGET
    QML_VALUE_TYPE(appearanceThemeOption)
    // "system", "light", "dark" or "scheduled".
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    // "appearance-mode-<id>".
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString id, label, icon, key;
    bool selected = false;
    bool operator==(const AppearanceThemeOption &) const = default;
};

// One miniature of the base styles.
class AppearanceStyleOption {
    Q_GADGET
    QML_VALUE_TYPE(appearanceStyleOption)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(bool dark MEMBER dark FINAL)
    Q_PROPERTY(QColor background MEMBER background FINAL)
    Q_PROPERTY(QColor card MEMBER card FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    // "深色风格：夜间".
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)
    Q_PROPERTY(QString key MEMBER key FINAL)

public:
    QString id, label;
    bool dark = false;
    QColor background, card;
    bool selected = false;
    QString accessibleName, key;
    bool operator==(const AppearanceStyleOption &) const = default;
};

// An accent dot, or any other one-of-several choice by id (wallpapers,
// backdrop modes).
class AppearanceChoice {
    Q_GADGET
    QML_VALUE_TYPE(appearanceChoice)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    // The accent's main tone for the shown brightness (accent dots only).
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)
    Q_PROPERTY(QString key MEMBER key FINAL)

public:
    QString id, label;
    QColor color;
    bool selected = false;
    QString accessibleName, key;
    bool operator==(const AppearanceChoice &) const = default;
};

// A font size or a bubble shape.
class AppearanceMeasureChoice {
    Q_GADGET
    QML_VALUE_TYPE(appearanceMeasureChoice)
    // The font size, or the bubble's corner radius.
    Q_PROPERTY(double value MEMBER value FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)
    Q_PROPERTY(QString key MEMBER key FINAL)

public:
    double value = 0;
    QString label;
    bool selected = false;
    QString accessibleName, key;
    bool operator==(const AppearanceMeasureChoice &) const = default;
};

// The listed font sizes and their labels: 13 "小", 14 "较小", 15.5 "标准",
// 17 "较大", 19 "大".
struct FontSizeStep {
    double size;
    QString label;
};
const QList<FontSizeStep> &appearanceFontSizes();
// The label of the listed size nearest to `size`; a tie goes to the smaller.
QString appearanceFontLabel(double size);

// How the page reaches the desktop icon; the app's icon service unless a test
// gives its own.
struct AppearanceIconHost {
    std::function<QCoro::Task<AppIconStatus>()> status;
    std::function<QCoro::Task<IconApplyResult>(AccentPreset, Brightness)> apply;
    static AppearanceIconHost system();
};

class AppearancePageController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AppearancePageHandle")
    // The stored look.
    Q_PROPERTY(orvane::ListModelBase *themeOptions READ themeOptions CONSTANT FINAL)
    Q_PROPERTY(bool scheduleOn READ scheduleOn NOTIFY lookChanged FINAL)
    Q_PROPERTY(QString nightStartLabel READ nightStartLabel NOTIFY lookChanged FINAL)
    Q_PROPERTY(QString nightEndLabel READ nightEndLabel NOTIFY lookChanged FINAL)
    Q_PROPERTY(int nightStartMinutes READ nightStartMinutes NOTIFY lookChanged FINAL)
    Q_PROPERTY(int nightEndMinutes READ nightEndMinutes NOTIFY lookChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *styleOptions READ styleOptions CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *accentOptions READ accentOptions CONSTANT FINAL)
    Q_PROPERTY(QString accentLabel READ accentLabel NOTIFY lookChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *backdropOptions READ backdropOptions CONSTANT FINAL)
    // The ambient backdrop is on: the card transparency slider shows.
    Q_PROPERTY(bool backdropOn READ backdropOn NOTIFY lookChanged FINAL)
    // The page's working copies and what shows them.
    Q_PROPERTY(orvane::ListModelBase *wallpaperOptions READ wallpaperOptions CONSTANT FINAL)
    Q_PROPERTY(QString presetId READ presetId NOTIFY workingChanged FINAL)
    Q_PROPERTY(double brightness READ brightness NOTIFY workingChanged FINAL)
    // brightness × 100, within −20 … 20, and its text ("−20%" is "-20%").
    Q_PROPERTY(double brightnessValue READ brightnessValue NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString brightnessText READ brightnessText NOTIFY workingChanged FINAL)
    Q_PROPERTY(double bubbleRadius READ bubbleRadius NOTIFY workingChanged FINAL)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString fontLabel READ fontLabel NOTIFY workingChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *fontOptions READ fontOptions CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *bubbleOptions READ bubbleOptions CONSTANT FINAL)
    // (1 − card opacity) × 100, within 0 … 50, and its text.
    Q_PROPERTY(double transparencyValue READ transparencyValue NOTIFY workingChanged FINAL)
    Q_PROPERTY(QString transparencyText READ transparencyText NOTIFY workingChanged FINAL)
    // The desktop icon section.
    Q_PROPERTY(bool iconSectionVisible READ iconSectionVisible NOTIFY iconChanged FINAL)
    Q_PROPERTY(QString iconHint READ iconHint NOTIFY iconChanged FINAL)
    Q_PROPERTY(QString iconTitle READ iconTitle NOTIFY iconChanged FINAL)
    Q_PROPERTY(QString iconSubtitle READ iconSubtitle NOTIFY iconChanged FINAL)
    Q_PROPERTY(bool syncPillVisible READ syncPillVisible NOTIFY iconChanged FINAL)
    Q_PROPERTY(QString syncPillLabel READ syncPillLabel NOTIFY iconChanged FINAL)
    Q_PROPERTY(bool syncPillEnabled READ syncPillEnabled NOTIFY iconChanged FINAL)
    Q_PROPERTY(bool iconSynced READ iconSynced NOTIFY iconChanged FINAL)
    Q_PROPERTY(orvane::ActionState *syncing READ syncing CONSTANT FINAL)

public:
    AppearancePageController();
    explicit AppearancePageController(AppearanceIconHost icons);
    ~AppearancePageController() override;
    quint64 build(Ref &ref) override;

    ListModelBase *themeOptions() { return &m_themeOptions; }
    ListModelBase *styleOptions() { return &m_styleOptions; }
    ListModelBase *accentOptions() { return &m_accentOptions; }
    ListModelBase *backdropOptions() { return &m_backdropOptions; }
    ListModelBase *wallpaperOptions() { return &m_wallpaperOptions; }
    ListModelBase *fontOptions() { return &m_fontOptions; }
    ListModelBase *bubbleOptions() { return &m_bubbleOptions; }
    const KeyedListModel<AppearanceThemeOption> &themeRows() const { return m_themeOptions; }
    const KeyedListModel<AppearanceStyleOption> &styleRows() const { return m_styleOptions; }
    const KeyedListModel<AppearanceChoice> &accentRows() const { return m_accentOptions; }
    const KeyedListModel<AppearanceChoice> &backdropRows() const { return m_backdropOptions; }
    const KeyedListModel<AppearanceChoice> &wallpaperRows() const { return m_wallpaperOptions; }
    const KeyedListModel<AppearanceMeasureChoice> &fontRows() const { return m_fontOptions; }
    const KeyedListModel<AppearanceMeasureChoice> &bubbleRows() const { return m_bubbleOptions; }

    bool scheduleOn() const { return m_night.enabled; }
    QString nightStartLabel() const { return NightWindow::formatMinutes(m_night.window.startMinutes); }
    QString nightEndLabel() const { return NightWindow::formatMinutes(m_night.window.endMinutes); }
    int nightStartMinutes() const { return m_night.window.startMinutes; }
    int nightEndMinutes() const { return m_night.window.endMinutes; }
    QString accentLabel() const { return m_accent.label(); }
    bool backdropOn() const;

    const ChatBackgroundSettings &workingBackground() const { return m_background; }
    const ChatBubbleStyle &workingBubbleStyle() const { return m_bubbleStyle; }
    double workingCardOpacity() const { return m_cardOpacity; }
    QString presetId() const { return m_background.presetId; }
    double brightness() const { return m_background.brightness; }
    double brightnessValue() const;
    QString brightnessText() const;
    double bubbleRadius() const { return m_bubbleStyle.radius; }
    double fontSize() const { return m_bubbleStyle.fontSize; }
    QString fontLabel() const { return appearanceFontLabel(m_bubbleStyle.fontSize); }
    double transparencyValue() const;
    QString transparencyText() const;

    const AppIconStatus &iconStatus() const { return m_iconStatus; }
    bool iconSectionVisible() const { return m_iconStatus.supported; }
    QString iconHint() const;
    QString iconTitle() const;
    QString iconSubtitle() const;
    bool syncPillVisible() const { return !m_iconStatus.silentAutoSync; }
    QString syncPillLabel() const;
    bool syncPillEnabled() const { return !m_syncing.busy() && !iconSynced(); }
    bool iconSynced() const;
    ActionState *syncing() { return &m_syncing; }
    // The brightness the client shows now.
    Brightness shownBrightness() const { return m_dark ? Brightness::dark : Brightness::light; }

    // A mode tile: "system", "light", "dark" (which end the schedule) or "scheduled".
    Q_INVOKABLE void chooseMode(const QString &id);
    // A time of the night window, as the 24-hour picker gives it.
    Q_INVOKABLE void pickNightStart(int hour, int minute);
    Q_INVOKABLE void pickNightEnd(int hour, int minute);
    // A style card: its own side of the pair changes, the other stays.
    Q_INVOKABLE void chooseStyle(const QString &id);
    Q_INVOKABLE void chooseAccent(const QString &id);
    // A wallpaper tile: the working copy's preset, handed over at once.
    Q_INVOKABLE void chooseWallpaper(const QString &id);
    // "背景明暗" while dragged (the shown value, −20 … 20), and its release.
    Q_INVOKABLE void dragBrightness(double value);
    Q_INVOKABLE void commitBrightness();
    Q_INVOKABLE void chooseFontSize(double size);
    Q_INVOKABLE void chooseBubbleRadius(double radius);
    Q_INVOKABLE void chooseBackdrop(const QString &id);
    // "卡片透明" while dragged (the shown value, 0 … 50), and its release.
    Q_INVOKABLE void dragTransparency(double value);
    Q_INVOKABLE void commitTransparency();
    // The sync pill; refused while a change is in flight.
    Q_INVOKABLE bool syncIcon();
    // "恢复默认": every appearance setting back to its default.
    Q_INVOKABLE void reset();

signals:
    void lookChanged();
    void workingChanged();
    void iconChanged();

private:
    void follow();
    void setDark(bool dark);
    void patchWorkingRows();
    QCoro::Task<> loadIconStatus();
    QCoro::Task<IconApplyResult> applyIcon(AccentPreset accent, Brightness brightness);
    void onIconApplied(IconApplyResult result);

    AppearanceIconHost m_icons;
    KeyedListModel<AppearanceThemeOption> m_themeOptions;
    KeyedListModel<AppearanceStyleOption> m_styleOptions;
    KeyedListModel<AppearanceChoice> m_accentOptions;
    KeyedListModel<AppearanceChoice> m_backdropOptions;
    KeyedListModel<AppearanceChoice> m_wallpaperOptions;
    KeyedListModel<AppearanceMeasureChoice> m_fontOptions;
    KeyedListModel<AppearanceMeasureChoice> m_bubbleOptions;

    ThemeMode m_mode = ThemeMode::system;
    NightModeSettings m_night;
    AccentPreset m_accent = AccentPreset::royal;
    QString m_lightStyle = QStringLiteral("day");
    QString m_darkStyle = QStringLiteral("night");
    QString m_backdrop = QStringLiteral("off");
    bool m_dark = false;

    ChatBackgroundSettings m_background;
    ChatBubbleStyle m_bubbleStyle;
    double m_cardOpacity = 1.0;

    AppIconStatus m_iconStatus;
    ActionState m_syncing;
    int m_tokensToken = 0;
};

inline const NotifierProvider<AppearancePageController> appearancePageProvider{QStringLiteral("appearancePage"),
                                                                               AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AppearancePageHandle, orvane::settings::AppearancePageController, appearancePageProvider)

} // namespace orvane::settings
