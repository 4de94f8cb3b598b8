#pragma once

// What the host console shows, row by row: the status of this computer's
// host, the engines, running bots and workspaces its daemon reports, the
// account's other computers and the question asked before a host record is
// removed. Built by the rules in local_host_console_rules.h.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::localhosts {

// The colour roles of the console's icons, dots and texts.
class HostConsoleTone : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a set of colour roles")
public:
    enum class Tone { Success, Accent, Danger, Grey, GreyLight };
    Q_ENUM(Tone)
};
using ConsoleTone = HostConsoleTone::Tone;

// The page's state outside the lists.
class HostConsoleView {
    Q_GADGET
    QML_VALUE_TYPE(hostConsoleView)
    Q_PROPERTY(bool supported MEMBER supported FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    Q_PROPERTY(bool online MEMBER online FINAL)
    Q_PROPERTY(bool connected MEMBER connected FINAL)
    // The switch row: its status line, whether the switch and the row take input, the icon's tone.
    Q_PROPERTY(QString statusText MEMBER statusText FINAL)
    Q_PROPERTY(bool switchEnabled MEMBER switchEnabled FINAL)
    Q_PROPERTY(int hostTone READ hostToneValue FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName FINAL)
    // The removal row: shown once this computer's record is found.
    Q_PROPERTY(bool showRemoveRow MEMBER showRemoveRow FINAL)
    Q_PROPERTY(QString removeSubtitle MEMBER removeSubtitle FINAL)
    Q_PROPERTY(bool removeEnabled MEMBER removeEnabled FINAL)
    Q_PROPERTY(bool removeDanger MEMBER removeDanger FINAL)
    Q_PROPERTY(QString error MEMBER error FINAL)
    // The engines, bots, workspaces and log sections (supported and enabled).
    Q_PROPERTY(bool showDetails MEMBER showDetails FINAL)
    Q_PROPERTY(QString engineHeader MEMBER engineHeader FINAL)
    // No engines: 0 none missing, 1 still detecting, 2 the daemon is down.
    Q_PROPERTY(int enginePlaceholder MEMBER enginePlaceholder FINAL)
    Q_PROPERTY(QString botHeader MEMBER botHeader FINAL)
    Q_PROPERTY(bool hasBots MEMBER hasBots FINAL)
    Q_PROPERTY(QString workspaceHeader MEMBER workspaceHeader FINAL)
    Q_PROPERTY(bool hasWorkspaces MEMBER hasWorkspaces FINAL)
    Q_PROPERTY(QString logTitle MEMBER logTitle FINAL)
    Q_PROPERTY(QString logText MEMBER logText FINAL)
    Q_PROPERTY(bool hasLogs MEMBER hasLogs FINAL)
    // The account's other computers: 0 hidden, 1 loading, 2 listed.
    Q_PROPERTY(int othersMode MEMBER othersMode FINAL)
    Q_PROPERTY(QString othersHeader MEMBER othersHeader FINAL)
    Q_PROPERTY(bool othersEmpty MEMBER othersEmpty FINAL)

public:
    bool supported = true;
    bool enabled = false;
    bool online = false;
    bool connected = false;
    QString statusText;
    bool switchEnabled = false;
    ConsoleTone hostTone = ConsoleTone::Grey;
    QString displayName;
    bool showRemoveRow = false;
    QString removeSubtitle;
    bool removeEnabled = false;
    bool removeDanger = false;
    QString error;
    bool showDetails = false;
    QString engineHeader;
    int enginePlaceholder = 0;
    QString botHeader;
    bool hasBots = false;
    QString workspaceHeader;
    bool hasWorkspaces = false;
    QString logTitle;
    QString logText;
    bool hasLogs = false;
    int othersMode = 0;
    QString othersHeader;
    bool othersEmpty = false;
    bool operator==(const HostConsoleView &) const = default;
    int hostToneValue() const { return int(hostTone); }
};

class HostEngineRow {
    Q_GADGET
    QML_VALUE_TYPE(hostEngineRow)
    Q_PROPERTY(QString engine MEMBER engine FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString trailing MEMBER trailing FINAL)
    Q_PROPERTY(bool ready MEMBER ready FINAL)
public:
    QString engine, title, subtitle, trailing;
    bool ready = false;
    bool operator==(const HostEngineRow &) const = default;
};

class HostBotRow {
    Q_GADGET
    QML_VALUE_TYPE(hostBotRow)
    Q_PROPERTY(QString botId MEMBER botId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString engineLabel MEMBER engineLabel FINAL)
    Q_PROPERTY(QString statusText MEMBER statusText FINAL)
    Q_PROPERTY(int tone READ toneValue FINAL)
    // The space name and the workspace, joined with " · ".
    Q_PROPERTY(QString place MEMBER place FINAL)
    Q_PROPERTY(QString lastError MEMBER lastError FINAL)
    // The first button resumes (a paused bot) or pauses (any other).
    Q_PROPERTY(bool paused MEMBER paused FINAL)
public:
    QString botId, name, engineLabel, statusText;
    ConsoleTone tone = ConsoleTone::Grey;
    QString place, lastError;
    bool paused = false;
    bool operator==(const HostBotRow &) const = default;
    int toneValue() const { return int(tone); }
};

class HostWorkspaceRow {
    Q_GADGET
    QML_VALUE_TYPE(hostWorkspaceRow)
    Q_PROPERTY(QString path MEMBER path FINAL)
    Q_PROPERTY(QString alias MEMBER alias FINAL)
    // Added by hand: the only ones the console can remove.
    Q_PROPERTY(bool manual MEMBER manual FINAL)
public:
    QString path, alias;
    bool manual = false;
    bool operator==(const HostWorkspaceRow &) const = default;
};

class HostRemoteRow {
    Q_GADGET
    QML_VALUE_TYPE(hostRemoteRow)
    Q_PROPERTY(QString hostId MEMBER hostId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(bool reachable MEMBER reachable FINAL)
    Q_PROPERTY(bool removing MEMBER removing FINAL)
    Q_PROPERTY(bool deleteEnabled MEMBER deleteEnabled FINAL)
    Q_PROPERTY(bool deleteDanger MEMBER deleteDanger FINAL)
public:
    QString hostId, title, subtitle;
    bool reachable = false; // the app and the host are online
    bool removing = false;
    bool deleteEnabled = false;
    bool deleteDanger = false;
    bool operator==(const HostRemoteRow &) const = default;
};

// The question before a host record goes: with bots, the lines of the first
// six and the remainder; without, the plain question.
class HostRemovalPrompt {
    Q_GADGET
    QML_VALUE_TYPE(hostRemovalPrompt)
    Q_PROPERTY(QString hostId MEMBER hostId FINAL)
    Q_PROPERTY(bool withBots MEMBER withBots FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QStringList lines MEMBER lines FINAL)
    Q_PROPERTY(QString remainder MEMBER remainder FINAL)
    Q_PROPERTY(QString body MEMBER body FINAL)
    Q_PROPERTY(QString confirmLabel MEMBER confirmLabel FINAL)
    Q_PROPERTY(QString confirmKey MEMBER confirmKey FINAL)
public:
    QString hostId;
    bool withBots = false;
    QString title, subtitle;
    QStringList lines;
    QString remainder, body, confirmLabel, confirmKey;
    bool operator==(const HostRemovalPrompt &) const = default;
};

} // namespace orvane::localhosts
