#pragma once

#include "core/appearance/accent_preset.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <thread>

#include <qcoro/qcorotask.h>

namespace orvane {

enum class ThemeMode { light, dark, system };
QString themeModeName(ThemeMode mode);

struct NightModePrefs {
    bool enabled = false;
    std::optional<int> startMinutes;
    std::optional<int> endMinutes;
};

struct ChatBubbleStylePrefs {
    double radius = 20;
    double fontSize = 15.5;
};

struct ChatBackgroundPrefs {
    QString presetId = QStringLiteral("canvas");
    double brightness = 0;
};

struct TicketStylePrefs {
    bool enabled = false;
    std::optional<QString> era;
    bool sound = true;
    bool haptics = true;
};

struct CacheStockingPrefs {
    bool enabled = false;
    std::optional<QString> skinStyle;
    std::optional<QString> stockingColor;
    double plumpness = 0.2;
};

struct UpdateSnooze {
    qint64 build = 0;
    QDateTime until; // UTC
};

// What the background writer has done so far in this process.
struct UiPrefsWriteStats {
    quint64 fileWrites = 0;     // files replaced
    quint64 failedWrites = 0;   // attempts that could not replace the file
    std::thread::id lastWriter; // the thread of the last replacement
};

// The user-interface preference file, ui_prefs.json: one JSON object whose
// top-level keys each hold one preference. Reads never fail (defaults on any
// problem); each write changes exactly one key, keeps unknown keys, and
// replaces the file atomically (through a temporary name of its own).
//
// Writes never touch the disk on the caller's thread: the change is queued
// and one background writer applies the queue in call order. A burst of
// changes to one key coalesces (the last value always lands), and the file is
// replaced at most four times a second. Reads see every write made before
// them: they read the file and lay the queued changes over it. The returned
// task is already done; whenWritten() and flush() wait for the disk.
//
// A write that fails is logged and its changes are kept: reads still see
// them, and they go out with the next write (or flush) to the file.
class UiPrefs {
public:
    // Completes once every write made before the call has been attempted:
    // true when all of them are on disk, false while the changes of a failed
    // attempt are still kept.
    static QCoro::Task<bool> whenWritten();
    // Blocks until every write made before the call has been attempted (exit).
    static void flush();
    static UiPrefsWriteStats writeStats();

    static ThemeMode readThemeMode();
    static QCoro::Task<> writeThemeMode(ThemeMode mode);

    static NightModePrefs readNightMode();
    static QCoro::Task<> writeNightMode(bool enabled, int startMinutes, int endMinutes);

    static AccentPreset readAccentPreset();
    static QCoro::Task<> writeAccentPreset(AccentPreset preset);

    // (light style id, dark style id): "day"/"arctic" and "night"/"black".
    static QPair<QString, QString> readThemeStyle();
    static QCoro::Task<> writeThemeStyle(QString light, QString dark);

    static double readCardOpacity();
    static QCoro::Task<> writeCardOpacity(double value);

    static std::optional<QString> readAmbientBackdrop();
    static QCoro::Task<> writeAmbientBackdrop(QString id);

    static ChatBubbleStylePrefs readChatBubbleStyle();
    static QCoro::Task<> writeChatBubbleStyle(double radius, double fontSize);

    static ChatBackgroundPrefs readChatBackground();
    static QCoro::Task<> writeChatBackground(QString presetId, double brightness);

    static std::optional<QString> readActiveOrvane(const QString &userId);
    static QCoro::Task<> writeActiveOrvane(QString userId, std::optional<QString> orvaneId);

    static QStringList readPinnedConversations(const QString &userId);
    static QCoro::Task<> writePinnedConversations(QString userId, QStringList ids);
    // The pins of a failed write are given up (the caller shows the stored ones again).
    static void dropUnwrittenPinnedConversations();

    static QStringList readRecentEmoji();
    static QCoro::Task<> writeRecentEmoji(QStringList tokens);

    static std::optional<QStringList> readQuickReactions();
    static QCoro::Task<> writeQuickReactions(QStringList tokens);

    static bool readBypassSystemProxy();
    static QCoro::Task<> writeBypassSystemProxy(bool value);

    static TicketStylePrefs readTicketStyle();
    static QCoro::Task<> writeTicketStyle(bool enabled, std::optional<QString> era, bool sound, bool haptics);

    static CacheStockingPrefs readCacheStockingSettings();
    static QCoro::Task<> writeCacheStockingSettings(bool enabled, std::optional<QString> skinStyle,
                                                    std::optional<QString> stockingColor, double plumpness);

    static std::optional<UpdateSnooze> readUpdateSnooze();
    static QCoro::Task<> writeUpdateSnooze(qint64 build, QDateTime until);

    static bool readMacOsSetupGuideSeen();
    static QCoro::Task<> writeMacOsSetupGuideSeen(bool value);
};

} // namespace orvane
