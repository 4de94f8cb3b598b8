#pragma once

#include "features/chat/application/room/voice/voice_playback_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// What one voice bubble shows, from the page's playback value and the
// bubble's own scrubbing: the button's state, the clock, the bars (their
// count follows the waveform area's width) and the playhead.
class VoiceBubbleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::chat::VoicePlaybackController *playback READ playback WRITE setPlayback NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY inputsChanged FINAL)
    Q_PROPERTY(int messageDurationMs READ messageDurationMs WRITE setMessageDurationMs NOTIFY inputsChanged FINAL)
    Q_PROPERTY(double waveWidth READ waveWidth WRITE setWaveWidth NOTIFY shapeChanged FINAL)
    Q_PROPERTY(double bubbleWidth READ bubbleWidth NOTIFY bubbleWidthChanged FINAL)
    Q_PROPERTY(QList<int> bars READ bars NOTIFY shapeChanged FINAL)
    Q_PROPERTY(int playedBars READ playedBars NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool playing READ playing NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString clockText READ clockText NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY playbackChanged FINAL)
    Q_PROPERTY(bool playheadVisible READ playheadVisible NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double playheadX READ playheadX NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double playheadWidth READ playheadWidth NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double playheadHeight READ playheadHeight NOTIFY playbackChanged FINAL)

public:
    explicit VoiceBubbleModel(QObject *parent = nullptr);

    VoicePlaybackController *playback() const { return m_playback; }
    void setPlayback(VoicePlaybackController *playback);
    QString messageId() const { return m_messageId; }
    void setMessageId(const QString &id);
    int messageDurationMs() const { return m_messageDurationMs; }
    void setMessageDurationMs(int ms);
    double waveWidth() const { return m_waveWidth; }
    void setWaveWidth(double width);

    // 180 + 80 × (duration / 60 s), clamped: a one-minute message is 260 wide.
    double bubbleWidth() const;
    QList<int> bars() const;
    int barCount() const;
    int playedBars() const;
    bool active() const;
    bool loading() const;
    bool playing() const;
    qint64 duration() const;
    double progress() const;
    bool showProgress() const;
    QString clockText() const;
    bool scrubbing() const { return m_scrubbing; }
    bool playheadVisible() const;
    double playheadX() const;
    double playheadWidth() const { return m_scrubbing ? 5 : 3; }
    double playheadHeight() const { return m_scrubbing ? 28 : 22; }

    // The waveform's gestures, x in the area's coordinates.
    Q_INVOKABLE void tap(double x);
    Q_INVOKABLE void beginScrub(double x);
    Q_INVOKABLE void updateScrub(double x);
    Q_INVOKABLE void endScrub();
    Q_INVOKABLE void cancelScrub();
    Q_INVOKABLE void toggle();

    // Where the page's actions go when there is no playback controller (tests).
    void setActions(std::function<void()> toggle, std::function<void(qint64)> seek);

signals:
    void inputsChanged();
    void shapeChanged();
    void playbackChanged();
    // Only when the width changes: the bubble's width sets the waveform's,
    // which moves the playhead (playbackChanged) but never the bubble.
    void bubbleWidthChanged();

private:
    double ratioAt(double x) const;
    void seekTo(qint64 ms);
    VoicePlaybackState state() const;

    QPointer<VoicePlaybackController> m_playback;
    QMetaObject::Connection m_connection;
    QString m_messageId;
    int m_messageDurationMs = 0;
    double m_waveWidth = 0;
    double m_bubbleWidth = 0;
    QList<int> m_waveform;
    bool m_scrubbing = false;
    double m_scrubRatio = 0;
    int m_scrubTenth = 0;
    std::function<void()> m_toggle;
    std::function<void(qint64)> m_seek;
};

} // namespace orvane::chat
