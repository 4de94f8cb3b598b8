#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class MediaBridge;
}

namespace orvane::tickets {

Q_NAMESPACE
QML_NAMED_ELEMENT(TicketEras)

// The four eras that dress tickets and machines, in this order.
enum class TicketEra { medieval, industrial, modern, future };
Q_ENUM_NS(TicketEra)

// The stored id, the fun lab's name, the machine's, the holder's and the
// prefix of the era's sound files.
struct TicketEraTexts {
    QString id, label, machineName, holderName, soundPrefix;
};
const TicketEraTexts &ticketEraTexts(TicketEra era);
// The era of a stored id; modern for none or an unknown one.
TicketEra ticketEraFromId(const std::optional<QString> &id);
const QList<TicketEra> &allTicketEras();

// The six sound cues, in preload order; their names are part of the file names.
enum class TicketCue { print, send, tear, stamp, arrive, tuck };
QString ticketCueName(TicketCue cue);
const QList<TicketCue> &allTicketCues();

// The user's ticket style.
struct TicketStyleSettings {
    bool enabled = false;
    TicketEra era = TicketEra::modern;
    bool sound = true;
    bool haptics = true;

    struct Changes {
        std::optional<bool> enabled;
        std::optional<TicketEra> era;
        std::optional<bool> sound;
        std::optional<bool> haptics;
    };
    TicketStyleSettings copyWith(const Changes &changes) const;

    friend bool operator==(const TicketStyleSettings &, const TicketStyleSettings &) = default;
};

// Reads the style from the preference file once and writes each change back
// (started, not awaited); a change that changes nothing writes nothing.
class TicketStyleController : public ORVANE_NOTIFIER(orvane::tickets::TicketStyleSettings) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TicketStyleHandle")
    Q_PROPERTY(bool enabled READ enabled NOTIFY settingsChanged FINAL)
    Q_PROPERTY(orvane::tickets::TicketEra era READ era NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool sound READ sound NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool haptics READ haptics NOTIFY settingsChanged FINAL)

public:
    TicketStyleSettings build(Ref &ref) override;

    void change(const TicketStyleSettings::Changes &changes);
    Q_INVOKABLE void reset();
    Q_INVOKABLE void setEnabled(bool enabled) { change({.enabled = enabled}); }
    Q_INVOKABLE void setEra(orvane::tickets::TicketEra era) { change({.era = era}); }
    Q_INVOKABLE void setSound(bool sound) { change({.sound = sound}); }
    Q_INVOKABLE void setHaptics(bool haptics) { change({.haptics = haptics}); }

    bool enabled() const { return state().enabled; }
    TicketEra era() const { return state().era; }
    bool sound() const { return state().sound; }
    bool haptics() const { return state().haptics; }

signals:
    void settingsChanged();
};

// The feedback of the ticket scene: haptic pulses and the era's sounds,
// copied out of the application's assets into sfx/ of the application folder
// so that the native player can open them. Its cues and pulses are virtual so
// that a scene's order of them can be recorded.
class TicketFeedback {
public:
    // Keeps the bridge alive for as long as this feedback or one of its sounds runs.
    explicit TicketFeedback(std::shared_ptr<MediaBridge> bridge);
    virtual ~TicketFeedback();
    TicketFeedback(const TicketFeedback &) = delete;
    TicketFeedback &operator=(const TicketFeedback &) = delete;

    virtual void tick(const TicketStyleSettings &s) const;
    virtual void light(const TicketStyleSettings &s) const;
    virtual void medium(const TicketStyleSettings &s) const;
    virtual void heavy(const TicketStyleSettings &s) const;

    // Started without waiting by the scene; they never fail.
    virtual QCoro::Task<> play(TicketStyleSettings s, TicketCue cue);
    virtual QCoro::Task<> preload(TicketStyleSettings s);

    // "tuck" for every era's tuck, else "<prefix>_<cue>": 21 names in all.
    static QString fileName(TicketEra era, TicketCue cue);
    // The copied sound's path, or nothing when it cannot be made (no asset,
    // no home folder, a file system error); the next request tries again.
    // A copy whose content (SHA-256) differs from the asset is replaced
    // through a temporary file renamed over it; a request for a name whose
    // copy is being written waits for that copy and shares its result.
    QCoro::Task<std::optional<QString>> ensure(QString name);

    // "<home>/Library/Application Support/orvane_client/sfx"; throws without a home folder.
    static QString soundFolder();

private:
    struct Copy;

    std::shared_ptr<MediaBridge> m_keep;
    MediaBridge *m_bridge;
    QHash<QString, QString> m_paths;
    QHash<QString, std::shared_ptr<Copy>> m_copying;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

inline const NotifierProvider<TicketStyleController> ticketStyleProvider{QStringLiteral("ticketStyle")};
ORVANE_PROVIDER_HANDLE(TicketStyleHandle, orvane::tickets::TicketStyleController, ticketStyleProvider)
// A new feedback (with no copied paths) whenever the media bridge changes.
extern const Provider<TicketFeedback> ticketFeedbackProvider;

} // namespace orvane::tickets
