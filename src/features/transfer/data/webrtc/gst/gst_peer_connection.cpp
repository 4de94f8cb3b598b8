/*
 * Runs WebRTC data channels on GStreamer's webrtcbin and presents them through the PeerConnection
 * and DataChannel interfaces. Requests go down as webrtcbin action signals; answers and events
 * come back on GStreamer's threads, in callbacks that copy what they need and queue a step to the
 * connection's thread through a shared Bridge. The wrappers, states and candidate lists are
 * therefore touched on that one thread and need no lock, but the thread must run a Qt event loop.
 * An offer or answer is first created, then set as the local description, and only then announced.
 * Closing detaches the bridge before anything is torn down.
 */
#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"

#include "features/transfer/data/webrtc/gst/webrtcbin_ice_servers.h"

#include <QHash>
#include <QMetaObject>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace orvane::transfer::webrtc {
namespace {

// Bridge holds only a pointer to it; Bridge::postLocked, which needs the complete type, is defined
// after the class.
class GstPeer;

// Both public functions get here, so either may be the first to use GStreamer. A second thread
// arriving during the first call waits until initialisation is done.
void ensureGstInit()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// What GStreamer's threads reach a connection through. The connection clears
// `peer` (under the mutex) when it closes; a callback posts to it only while
// it is set, so nothing is posted to a connection being destroyed, and Qt
// drops what was posted once the connection is gone.
struct Bridge {
    // Held across both the test of `peer` and the queueing of the step, so close() cannot clear
    // the pointer between the two.
    std::mutex mutex;
    // Null until the constructor has both of its elements, and null again from close() on; a step
    // posted while it is null is dropped.
    GstPeer *peer = nullptr;
    // Lets onDescriptionCreated go on to set-local-description from GStreamer's thread without
    // touching the peer.
    GstElement *webrtc = nullptr; // one reference of its own

    ~Bridge()
    {
        if (webrtc)
            gst_object_unref(webrtc);
    }

    // The caller must already hold `mutex`. onDataChannel needs this form because it keeps the
    // lock over several steps, and std::mutex cannot be locked twice by one thread.
    template <typename Step> void postLocked(Step step);
    template <typename Step> void post(Step step)
    {
        const std::lock_guard lock(mutex);
        postLocked(std::move(step));
    }
};
using BridgeRef = std::shared_ptr<Bridge>;

// Puts a share of the bridge on the heap, so that a C callback can carry it as user data. Each
// result has to be paired with one freeBridgeData, here done by GLib or GStreamer as the destroy
// notify.
gpointer bridgeData(const BridgeRef &bridge)
{
    return new BridgeRef(bridge);
}
void freeBridgeData(gpointer data)
{
    delete static_cast<BridgeRef *>(data);
}
// Signal closures want a notify with two parameters, promises and the bus one with a single
// parameter; hence the two forms.
void freeBridgeClosure(gpointer data, GClosure *)
{
    freeBridgeData(data);
}
// The first dereference gives the shared pointer, the second the Bridge. The result is good only
// as long as the callback's data is.
Bridge &bridgeOf(gpointer data)
{
    return **static_cast<BridgeRef *>(data);
}

// G_CALLBACK casts the handler's type away, so the compiler does not check it: the handler's
// parameters must match the signal's signature, with the user data last.
template <typename Handler>
void connectBridged(gpointer instance, const char *signal, Handler handler, const BridgeRef &bridge)
{
    g_signal_connect_data(instance, signal, G_CALLBACK(handler), bridgeData(bridge), freeBridgeClosure,
                          GConnectFlags(0));
}

// A null reply, or one without an error, gives the fallback. The structure hands out a copy of its
// error, freed here. The reply belongs to its promise, so callers take the text before they unref
// the promise.
QString takeErrorText(const GstStructure *reply, const char *fallback)
{
    GError *error = nullptr;
    if (reply && gst_structure_has_field(reply, "error"))
        gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    if (!error)
        return QString::fromUtf8(fallback);
    QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// Turns GStreamer's field names into the WebRTC spelling: "candidate-type" becomes
// "candidateType". Hyphens are dropped and the next letter is raised, so a double hyphen counts as
// one.
QString camelCase(const char *kebab)
{
    QString out;
    bool upper = false;
    for (const char *c = kebab; *c; ++c) {
        if (*c == '-') {
            upper = true;
            continue;
        }
        out += upper ? QChar::fromLatin1(*c).toUpper() : QChar::fromLatin1(*c);
        upper = false;
    }
    return out;
}

// Enums become their nick, or their number if the value is not registered; types without a branch
// of their own go through GStreamer's serializer, and one it cannot serialize gives an empty text.
QString valueText(const GValue *value)
{
    if (G_VALUE_HOLDS_STRING(value))
        return QString::fromUtf8(g_value_get_string(value));
    if (G_VALUE_HOLDS_BOOLEAN(value))
        return g_value_get_boolean(value) ? QStringLiteral("true") : QStringLiteral("false");
    if (G_VALUE_HOLDS_ENUM(value)) {
        // The class reference must last until the nick has been copied into `text`, because
        // `entry` points into the class.
        auto *klass = static_cast<GEnumClass *>(g_type_class_ref(G_VALUE_TYPE(value)));
        const GEnumValue *entry = g_enum_get_value(klass, g_value_get_enum(value));
        QString text = entry ? QString::fromUtf8(entry->value_nick) : QString::number(g_value_get_enum(value));
        g_type_class_unref(klass);
        return text;
    }
    gchar *serialized = gst_value_serialize(value);
    QString text = QString::fromUtf8(serialized ? serialized : "");
    g_free(serialized);
    return text;
}

// Makes one report of each field that is itself a structure and skips the others. It returns plain
// Qt values, so the result can cross to the connection's thread after the promise and its reply
// are gone.
QList<StatsReport> readStats(const GstStructure *stats)
{
    QList<StatsReport> reports;
    // The lambda captures nothing, so that it converts to the C function pointer wanted here; the
    // list travels as user data instead.
    gst_structure_foreach(
        stats,
        [](GQuark, const GValue *value, gpointer data) -> gboolean {
            // TRUE means go on with the next field; FALSE would end the whole walk.
            if (!GST_VALUE_HOLDS_STRUCTURE(value))
                return TRUE;
            const GstStructure *entry = gst_value_get_structure(value);
            StatsReport report;
            for (int i = 0; i < gst_structure_n_fields(entry); ++i) {
                const char *name = gst_structure_nth_field_name(entry, i);
                const QString text = valueText(gst_structure_get_value(entry, name));
                // The type and id get members of their own and keep their values unchanged; only
                // the names of the other fields are camel-cased.
                if (qstrcmp(name, "type") == 0)
                    report.type = text;
                else if (qstrcmp(name, "id") == 0)
                    report.id = text;
                else
                    report.values.insert(camelCase(name), text);
            }
            static_cast<QList<StatsReport> *>(data)->append(std::move(report));
            return TRUE;
        },
        &reports);
    return reports;
}

// webrtcbin 1.22 reports candidates only for the transports of media
// streams, so a connection of data channels alone gets none from get-stats
// (and libnice's own candidate statistics fault on remote relay candidates).
// Its candidates are reported from the lines this connection has seen: the
// ones it gathered and the ones it was given, each once, typed by " typ ".
QList<StatsReport> seenCandidateReports(const QStringList &local, const QStringList &remote)
{
    // Captures the word after " typ ", such as "host" or "relay". A line without one still gets a
    // report, but no candidateType.
    static const QRegularExpression typ(QStringLiteral(" typ (\\w+)"));
    QList<StatsReport> reports;
    const auto add = [&reports](const QStringList &lines, const QString &side) {
        // Counts from zero for each side: two local lines and one remote give local-candidate-0,
        // local-candidate-1 and remote-candidate-0. The lists only grow at the end, so a candidate
        // keeps its id from one request to the next.
        int index = 0;
        for (const QString &line : lines) {
            StatsReport report;
            report.type = side + QStringLiteral("-candidate");
            report.id = QStringLiteral("%1-candidate-%2").arg(side).arg(index++);
            if (const QRegularExpressionMatch m = typ.match(line); m.hasMatch())
                report.values.insert(QStringLiteral("candidateType"), m.captured(1));
            reports.append(std::move(report));
        }
    };
    add(local, QStringLiteral("local"));
    add(remote, QStringLiteral("remote"));
    return reports;
}

// One candidate report of either side is enough to leave out the reports made from seen lines, so
// the two kinds are never mixed.
bool hasCandidateReports(const QList<StatsReport> &reports)
{
    return std::any_of(reports.begin(), reports.end(), [](const StatsReport &r) {
        return r.type == QLatin1String("local-candidate") || r.type == QLatin1String("remote-candidate");
    });
}

// The same candidate may come with "a=" from a description and without it when sent singly; the
// prefix is removed first so that both count as one. The rest is compared exactly, and first-seen
// order is kept.
void noteCandidate(QStringList &seen, QString line)
{
    if (line.startsWith(QStringLiteral("a=")))
        line = line.mid(2);
    if (!line.isEmpty() && !seen.contains(line))
        seen.append(line);
}

// States without a case of their own, among them CONNECTING, count as Connecting.
DataChannelState channelStateOf(GstWebRTCDataChannelState state)
{
    switch (state) {
    case GST_WEBRTC_DATA_CHANNEL_STATE_OPEN:
        return DataChannelState::Open;
    case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSING:
        return DataChannelState::Closing;
    case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED:
        return DataChannelState::Closed;
    default:
        return DataChannelState::Connecting;
    }
}

// Wraps one channel for use on the connection's thread. Its state moves only through setState, in
// steps queued in the same order as the messages, so listeners see both in sequence even if
// webrtcbin is already further on.
class GstChannel final : public DataChannel {
public:
    // Takes over the caller's reference to the channel. The state found here is only remembered:
    // m_state starts as Connecting, so that adoptChannel can announce the wrapper first and
    // listeners still see it open.
    GstChannel(GstWebRTCDataChannel *channel, QObject *parent) : DataChannel(parent), m_channel(channel)
    {
        gchar *label = nullptr;
        GstWebRTCDataChannelState state = GST_WEBRTC_DATA_CHANNEL_STATE_CONNECTING;
        g_object_get(m_channel, "label", &label, "ready-state", &state, nullptr);
        m_label = QString::fromUtf8(label ? label : "");
        g_free(label);
        m_readyState = channelStateOf(state);
    }
    ~GstChannel() override { g_object_unref(m_channel); }

    QString label() const override { return m_label; }
    DataChannelState state() const override { return m_state; }
    // Asks the channel itself each time, so the figure is current and does not wait for queued
    // steps.
    qint64 bufferedAmount() const override
    {
        guint64 amount = 0;
        g_object_get(m_channel, "buffered-amount", &amount, nullptr);
        return qint64(amount);
    }
    qint64 maxBufferedAmount() const override { return 16 * 1024 * 1024; }
    // The property is unsigned: without the clamp, -1 would turn into a huge threshold. Negative
    // values act as zero.
    void setBufferedAmountLowThreshold(qint64 bytes) override
    {
        g_object_set(m_channel, "buffered-amount-low-threshold", guint64(qMax<qint64>(bytes, 0)), nullptr);
    }
    // Room is checked in UTF-8 bytes, not characters: "é" counts as two. False means not open, no
    // room, or an error from the channel, whose text is dropped.
    bool sendText(const QString &text) override
    {
        const QByteArray utf8 = text.toUtf8();
        if (!canSend(utf8.size()))
            return false;
        GError *error = nullptr;
        const bool ok = gst_webrtc_data_channel_send_string_full(m_channel, utf8.constData(), &error);
        g_clear_error(&error);
        return ok;
    }
    bool sendBinary(const QByteArray &bytes) override
    {
        if (!canSend(bytes.size()))
            return false;
        // g_bytes_new copies, so the caller's array may change as soon as this returns.
        GBytes *data = g_bytes_new(bytes.constData(), gsize(bytes.size()));
        GError *error = nullptr;
        const bool ok = gst_webrtc_data_channel_send_data_full(m_channel, data, &error);
        g_bytes_unref(data);
        g_clear_error(&error);
        return ok;
    }
    // Only asks for closing; m_state changes when on-close comes back through the bridge.
    void close() override
    {
        if (m_state != DataChannelState::Closed)
            gst_webrtc_data_channel_close(m_channel);
    }

    // The state webrtcbin had when the channel was wrapped.
    DataChannelState readyState() const { return m_readyState; }
    // Closed is final, and repeats are silent: an on-error followed by on-close emits one
    // stateChanged, and a late on-open cannot reopen the channel.
    void setState(DataChannelState state)
    {
        if (m_state == state || m_state == DataChannelState::Closed)
            return;
        m_state = state;
        emit stateChanged(state);
    }
    // Messages outside the Open state are dropped, so the step that opens the channel has to run
    // before the first message is delivered.
    void deliverText(const QString &text)
    {
        if (m_state == DataChannelState::Open)
            emit textReceived(text);
    }
    void deliverBinary(const QByteArray &bytes)
    {
        if (m_state == DataChannelState::Open)
            emit binaryReceived(bytes);
    }
    void deliverLow() { emit bufferedAmountLow(); }

private:
    // Reaching the limit exactly is allowed. With 16 MiB (16,777,216 bytes) as the limit and
    // 16,000,000 bytes waiting, a message of 700,000 fits and one of 1,000,000 is refused. Testing
    // m_state means nothing is sent before this thread has been told of the opening.
    bool canSend(qint64 size) const
    {
        return m_state == DataChannelState::Open && bufferedAmount() + size <= maxBufferedAmount();
    }

    GstWebRTCDataChannel *m_channel;
    QString m_label;
    // What listeners have been told, unlike m_readyState, which is a snapshot from construction
    // and is not updated.
    DataChannelState m_state = DataChannelState::Connecting;
    DataChannelState m_readyState = DataChannelState::Connecting;
};

// sctpenc (1.22) waits, holding its sink pad's stream lock, for room in the
// association's send buffer until that pad is flushed; with a peer that has
// gone, stopping the pipeline would wait for that lock for ever. Flushing its
// sink pads first lets the wait end.
void unblockSctpEncoders(GstBin *bin)
{
    // Recursive, because webrtcbin keeps its encoders in bins nested inside itself.
    GstIterator *elements = gst_bin_iterate_recurse(bin);
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto *element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory *factory = gst_element_get_factory(element);
        // Compared by factory, since the element's own name is generated and differs between
        // instances.
        if (factory && qstrcmp(GST_OBJECT_NAME(factory), "sctpenc") == 0) {
            GstIterator *pads = gst_element_iterate_sink_pads(element);
            GValue pad = G_VALUE_INIT;
            while (gst_iterator_next(pads, &pad) == GST_ITERATOR_OK) {
                // Flush-start is not serialized with the data, so it can be sent while another
                // thread holds the stream lock. No flush-stop follows, as the pipeline is about to
                // be stopped.
                gst_pad_send_event(GST_PAD(g_value_get_object(&pad)), gst_event_new_flush_start());
                g_value_reset(&pad);
            }
            g_value_unset(&pad);
            gst_iterator_free(pads);
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
}

// Belongs to the thread that creates it, and its methods are to be called there. After close()
// requests do nothing and descriptions are empty.
class GstPeer final : public PeerConnection {
public:
    explicit GstPeer(const QList<IceServer> &iceServers);
    // Covers an owner who did not close the connection; after an explicit close() this call
    // returns at once.
    ~GstPeer() override { close(); }

    DataChannel *createDataChannel(const QString &label) override;
    void createOffer() override { createDescription(SdpType::Offer); }
    void createAnswer() override { createDescription(SdpType::Answer); }
    void setRemoteDescription(const SessionDescription &description) override;
    std::optional<SessionDescription> localDescription() const override { return description("local-description"); }
    void addRemoteCandidate(const IceCandidate &candidate) override;
    IceGatheringState iceGatheringState() const override { return m_gathering; }
    PeerConnectionState connectionState() const override { return m_state; }
    void requestStats() override;
    void close() override;

    // Asked by each queued step before it runs, since the step may have been queued before
    // close().
    bool closed() const { return m_closed; }
    // Called on the connection's thread, by what the bridge posted.
    void adoptChannel(GstWebRTCDataChannel *channel, bool local);
    // Null for a channel not adopted, or already dropped by close().
    GstChannel *channelOf(GstWebRTCDataChannel *channel) const { return m_channels.value(channel); }
    // The new value is stored before the signal goes out, so a listener that asks for the state
    // gets the new one. A repeated value emits nothing.
    void setGathering(IceGatheringState state)
    {
        if (std::exchange(m_gathering, state) != state)
            emit iceGatheringStateChanged(state);
    }
    // As for gathering, repeats are silent; that matters when a bus error and webrtcbin both
    // report Failed.
    void setState(PeerConnectionState state)
    {
        if (std::exchange(m_state, state) != state)
            emit connectionStateChanged(state);
    }
    void announceCandidate(guint mLineIndex, const QString &line);
    void fail(const QString &message) { emit operationFailed(message); }
    void finishLocalDescription();
    void finishRemoteDescription() { emit remoteDescriptionSet(); }
    // Runs on the connection's thread, which is why it can read the lists of seen candidates
    // without a lock.
    void finishStats(QList<StatsReport> reports)
    {
        if (!hasCandidateReports(reports))
            reports += seenCandidateReports(m_seenLocalCandidates, m_seenRemoteCandidates);
        emit statsReady(reports);
    }

private:
    void createDescription(SdpType type);
    std::optional<SessionDescription> description(const char *property) const;
    void watchChannel(GstWebRTCDataChannel *channel);

    BridgeRef m_bridge = std::make_shared<Bridge>();
    GstElement *m_pipeline = nullptr;
    GstElement *m_webrtc = nullptr;
    // Keyed by webrtcbin's own pointer, by which the callbacks find the wrapper. Each wrapper
    // holds a reference to its channel, so an address cannot be reused while it is a key here.
    QHash<GstWebRTCDataChannel *, GstChannel *> m_channels;
    IceGatheringState m_gathering = IceGatheringState::New;
    PeerConnectionState m_state = PeerConnectionState::New;
    bool m_closed = false;
    QStringList m_seenLocalCandidates;
    QStringList m_seenRemoteCandidates;
};

template <typename Step> void Bridge::postLocked(Step step)
{
    // Covers callbacks that come after close(), or before the constructor has set the pointer.
    if (!peer)
        return;
    // Queued even if the caller is already on the connection's thread: steps keep the order in
    // which they were posted, and listeners are never called from inside a request.
    QMetaObject::invokeMethod(
        peer,
        [target = peer, step = std::move(step)]() mutable {
            if (!target->closed())
                step(*target);
        },
        Qt::QueuedConnection);
}

// webrtcbin's signals, on GStreamer's threads.

void onIceCandidate(GstElement *, guint mLineIndex, gchar *candidate, gpointer data)
{
    // Copied because the string belongs to the signal. A null becomes empty, which
    // announceCandidate ignores.
    QString line = QString::fromUtf8(candidate ? candidate : "");
    bridgeOf(data).post([mLineIndex, line](GstPeer &peer) { peer.announceCandidate(mLineIndex, line); });
}

// The notification carries no value, so the property is read here and may be newer than the change
// that caused the call; setGathering swallows the repeat this can produce.
void onGatheringState(GObject *object, GParamSpec *, gpointer data)
{
    GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
    g_object_get(object, "ice-gathering-state", &state, nullptr);
    const IceGatheringState mapped = state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE    ? IceGatheringState::Complete
                                     : state == GST_WEBRTC_ICE_GATHERING_STATE_GATHERING ? IceGatheringState::Gathering
                                                                                         : IceGatheringState::New;
    bridgeOf(data).post([mapped](GstPeer &peer) { peer.setGathering(mapped); });
}

// No state is kept for this one: each notification is passed on, repeats included, unlike the
// gathering and connection states.
void onIceConnectionState(GObject *object, GParamSpec *, gpointer data)
{
    GstWebRTCICEConnectionState state = GST_WEBRTC_ICE_CONNECTION_STATE_NEW;
    g_object_get(object, "ice-connection-state", &state, nullptr);
    IceConnectionState mapped = IceConnectionState::New;
    switch (state) {
    case GST_WEBRTC_ICE_CONNECTION_STATE_CHECKING:
        mapped = IceConnectionState::Checking;
        break;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CONNECTED:
        mapped = IceConnectionState::Connected;
        break;
    case GST_WEBRTC_ICE_CONNECTION_STATE_COMPLETED:
        mapped = IceConnectionState::Completed;
        break;
    case GST_WEBRTC_ICE_CONNECTION_STATE_FAILED:
        mapped = IceConnectionState::Failed;
        break;
    case GST_WEBRTC_ICE_CONNECTION_STATE_DISCONNECTED:
        mapped = IceConnectionState::Disconnected;
        break;
    case GST_WEBRTC_ICE_CONNECTION_STATE_CLOSED:
        mapped = IceConnectionState::Closed;
        break;
    default:
        break;
    }
    bridgeOf(data).post([mapped](GstPeer &peer) { emit peer.iceConnectionStateChanged(mapped); });
}

void onConnectionState(GObject *object, GParamSpec *, gpointer data)
{
    GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(object, "connection-state", &state, nullptr);
    PeerConnectionState mapped = PeerConnectionState::New;
    switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
        mapped = PeerConnectionState::Connecting;
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
        mapped = PeerConnectionState::Connected;
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED:
        mapped = PeerConnectionState::Disconnected;
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED:
        mapped = PeerConnectionState::Failed;
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED:
        mapped = PeerConnectionState::Closed;
        break;
    default:
        break;
    }
    bridgeOf(data).post([mapped](GstPeer &peer) { peer.setState(mapped); });
}

// The data channel's signals, on GStreamer's threads; each finds the wrapper by
// the channel it came from.

void postToChannel(gpointer data, GstWebRTCDataChannel *channel, std::function<void(GstChannel &)> step)
{
    // The channel pointer is only a key for the lookup and is never dereferenced, so the step
    // holds no reference. If the wrapper is gone, the step does nothing.
    bridgeOf(data).post([channel, step = std::move(step)](GstPeer &peer) {
        if (GstChannel *wrapper = peer.channelOf(channel))
            step(*wrapper);
    });
}

void onChannelOpen(GstWebRTCDataChannel *channel, gpointer data)
{
    postToChannel(data, channel, [](GstChannel &c) { c.setState(DataChannelState::Open); });
}

void onChannelClose(GstWebRTCDataChannel *channel, gpointer data)
{
    postToChannel(data, channel, [](GstChannel &c) { c.setState(DataChannelState::Closed); });
}

// An error ends the channel for its listeners just as a close does; the error's text is not passed
// on.
void onChannelError(GstWebRTCDataChannel *channel, GError *, gpointer data)
{
    postToChannel(data, channel, [](GstChannel &c) { c.setState(DataChannelState::Closed); });
}

void onChannelData(GstWebRTCDataChannel *channel, GBytes *bytes, gpointer data)
{
    // A null buffer leaves the size at zero and is delivered as an empty message, not dropped.
    gsize size = 0;
    const auto *raw = bytes ? static_cast<const char *>(g_bytes_get_data(bytes, &size)) : nullptr;
    // A deep copy, because the bytes are only lent for the duration of the signal.
    QByteArray copy(raw, qsizetype(size));
    postToChannel(data, channel, [copy = std::move(copy)](GstChannel &c) { c.deliverBinary(copy); });
}

void onChannelString(GstWebRTCDataChannel *channel, gchar *text, gpointer data)
{
    QString copy = QString::fromUtf8(text ? text : "");
    postToChannel(data, channel, [copy = std::move(copy)](GstChannel &c) { c.deliverText(copy); });
}

void onChannelLow(GstWebRTCDataChannel *channel, gpointer data)
{
    postToChannel(data, channel, [](GstChannel &c) { c.deliverLow(); });
}

void connectChannel(GstWebRTCDataChannel *channel, const BridgeRef &bridge)
{
    connectBridged(channel, "on-open", onChannelOpen, bridge);
    connectBridged(channel, "on-close", onChannelClose, bridge);
    connectBridged(channel, "on-error", onChannelError, bridge);
    connectBridged(channel, "on-message-data", onChannelData, bridge);
    connectBridged(channel, "on-message-string", onChannelString, bridge);
    connectBridged(channel, "on-buffered-amount-low", onChannelLow, bridge);
}

void onDataChannel(GstElement *, GstWebRTCDataChannel *channel, gpointer data)
{
    Bridge &bridge = bridgeOf(data);
    // Under the lock, so that no message of the channel is posted before it is adopted.
    const std::lock_guard lock(bridge.mutex);
    if (!bridge.peer)
        return;
    connectChannel(channel, *static_cast<BridgeRef *>(data));
    // The signal only lends the channel; this reference goes to adoptChannel, which gives it to
    // the wrapper or drops it if the channel is already known.
    g_object_ref(channel);
    bridge.postLocked([channel](GstPeer &peer) { peer.adoptChannel(channel, false); });
}

// A sync handler runs on whichever thread posts the message, so even errors go through the bridge.
GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        QString text = QString::fromUtf8(error ? error->message : "GStreamer error");
        g_clear_error(&error);
        // The text goes first, so listeners know the reason by the time the state turns to Failed.
        bridgeOf(data).post([text](GstPeer &peer) {
            peer.fail(text);
            peer.setState(PeerConnectionState::Failed);
        });
    }
    return GST_BUS_DROP;
}

// The second half of createDescription. On success it goes straight on to set-local-description
// from this thread, without a detour through the connection; on failure it posts the error and
// stops.
void onDescriptionCreated(GstPromise *promise, gpointer data, SdpType type)
{
    Bridge &bridge = bridgeOf(data);
    const char *key = type == SdpType::Offer ? "offer" : "answer";
    // The wait does not block, as the promise has already changed; it only tells a reply from an
    // interrupted or expired promise, which counts as no reply and ends in the fallback text.
    const GstStructure *reply =
        gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(promise) : nullptr;
    GstWebRTCSessionDescription *created = nullptr;
    if (reply && gst_structure_has_field(reply, key))
        gst_structure_get(reply, key, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &created, nullptr);
    if (!created) {
        QString text = takeErrorText(reply, type == SdpType::Offer ? "the offer could not be made"
                                                                   : "the answer could not be made");
        gst_promise_unref(promise);
        bridge.post([text](GstPeer &peer) { peer.fail(text); });
        return;
    }
    gst_promise_unref(promise);
    GstPromise *set = gst_promise_new_with_change_func(
        [](GstPromise *p, gpointer d) {
            const GstStructure *r =
                gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(p) : nullptr;
            // Setting a description succeeds without a structure, so only an error field counts as
            // failure. finishLocalDescription then checks by reading the description back.
            const bool failed = r && gst_structure_has_field(r, "error");
            QString text = failed ? takeErrorText(r, "") : QString();
            gst_promise_unref(p);
            bridgeOf(d).post([failed, text](GstPeer &peer) {
                if (failed)
                    peer.fail(text);
                else
                    peer.finishLocalDescription();
            });
        },
        bridgeData(*static_cast<BridgeRef *>(data)), freeBridgeData);
    g_signal_emit_by_name(bridge.webrtc, "set-local-description", created, set);
    gst_webrtc_session_description_free(created);
}

// Order matters: bridge first, then servers and handlers, and the start last, so that no event of
// the running pipeline finds a handler missing. Throws std::runtime_error if webrtcbin is not
// installed or does not start.
GstPeer::GstPeer(const QList<IceServer> &iceServers)
{
    ensureGstInit();
    m_pipeline = gst_pipeline_new(nullptr);
    m_webrtc = gst_element_factory_make("webrtcbin", nullptr);
    // The destructor does not run for a constructor that throws, so whichever element was made is
    // released here.
    if (!m_pipeline || !m_webrtc) {
        if (m_webrtc)
            gst_object_unref(m_webrtc);
        if (m_pipeline)
            gst_object_unref(m_pipeline);
        m_pipeline = m_webrtc = nullptr;
        m_closed = true;
        throw std::runtime_error("GStreamer's webrtcbin is not available");
    }
    gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
    // Set before the first post below, which would otherwise be dropped.
    m_bridge->peer = this;
    m_bridge->webrtc = GST_ELEMENT(gst_object_ref(m_webrtc));

    // Max-bundle puts everything on a single transport.
    g_object_set(m_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    const WebRtcBinIceServers ice = webRtcBinIceServers(iceServers);
    // webrtcbin has one property for one STUN server, while TURN servers are added one by one
    // through a signal that answers whether it took them.
    if (ice.stunServer)
        g_object_set(m_webrtc, "stun-server", ice.stunServer->toUtf8().constData(), nullptr);
    // A refused server does not stop the connection: with one of three refused, the others stay in
    // use and the message says "1 of 3".
    int refused = 0;
    for (const QString &turn : ice.turnServers) {
        gboolean added = FALSE;
        g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.toUtf8().constData(), &added);
        refused += added ? 0 : 1;
    }
    if (refused > 0) {
        // Without the URIs: they carry the credentials.
        const QString message =
            QStringLiteral("webrtcbin refused %1 of %2 TURN servers").arg(refused).arg(ice.turnServers.size());
        // Posted, because no listener can be connected while the constructor is still running.
        m_bridge->post([message](GstPeer &peer) { peer.fail(message); });
    }

    connectBridged(m_webrtc, "on-ice-candidate", onIceCandidate, m_bridge);
    connectBridged(m_webrtc, "notify::ice-gathering-state", onGatheringState, m_bridge);
    connectBridged(m_webrtc, "notify::ice-connection-state", onIceConnectionState, m_bridge);
    connectBridged(m_webrtc, "notify::connection-state", onConnectionState, m_bridge);
    connectBridged(m_webrtc, "on-data-channel", onDataChannel, m_bridge);
    GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(m_pipeline));
    gst_bus_set_sync_handler(bus, onBusMessage, bridgeData(m_bridge), freeBridgeData);
    gst_object_unref(bus);

    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // Called by hand for the same reason as above: throwing here skips the destructor.
        close();
        throw std::runtime_error("GStreamer's webrtcbin did not start");
    }
}

// Null if the connection is closed or webrtcbin makes no channel. The wrapper stays the
// connection's and is deleted by close(), so callers must not use it after that. It is returned to
// the caller instead of being announced by dataChannelArrived.
DataChannel *GstPeer::createDataChannel(const QString &label)
{
    if (m_closed)
        return nullptr;
    // Ordered and reliable, sub-protocol "sctp", negotiated in band.
    GstStructure *options = gst_structure_new("application/data-channel", "ordered", G_TYPE_BOOLEAN, TRUE, "protocol",
                                              G_TYPE_STRING, "sctp", nullptr);
    GstWebRTCDataChannel *channel = nullptr;
    g_signal_emit_by_name(m_webrtc, "create-data-channel", label.toUtf8().constData(), options, &channel);
    gst_structure_free(options);
    if (!channel)
        return nullptr;
    {
        // A callback that fires meanwhile has to wait for this lock before it posts. Its step then
        // runs from the event loop, after adoptChannel below has registered the wrapper.
        const std::lock_guard lock(m_bridge->mutex);
        connectChannel(channel, m_bridge);
    }
    adoptChannel(channel, true);
    return m_channels.value(channel);
}

// Takes over one reference to the channel, whichever way it came.
void GstPeer::adoptChannel(GstWebRTCDataChannel *channel, bool local)
{
    if (m_channels.contains(channel)) {
        g_object_unref(channel);
        return;
    }
    auto *wrapper = new GstChannel(channel, this);
    m_channels.insert(channel, wrapper);
    if (local)
        return;
    // Announced while still Connecting, so the listener can attach its handlers before the state
    // change and the messages queued behind this step.
    emit dataChannelArrived(wrapper);
    // An incoming channel is usually open by the time it is announced.
    if (!m_closed && m_channels.value(channel) == wrapper && wrapper->readyState() != DataChannelState::Connecting)
        wrapper->setState(wrapper->readyState());
}

// The outcome comes later, as localDescriptionSet or operationFailed. The user data holds only the
// bridge, so the type is fixed by choosing between two lambdas that capture nothing.
void GstPeer::createDescription(SdpType type)
{
    if (m_closed)
        return;
    GstPromise *promise = gst_promise_new_with_change_func(
        type == SdpType::Offer
            ? GstPromiseChangeFunc([](GstPromise *p, gpointer d) { onDescriptionCreated(p, d, SdpType::Offer); })
            : GstPromiseChangeFunc([](GstPromise *p, gpointer d) { onDescriptionCreated(p, d, SdpType::Answer); }),
        bridgeData(m_bridge), freeBridgeData);
    g_signal_emit_by_name(m_webrtc, type == SdpType::Offer ? "create-offer" : "create-answer", nullptr, promise);
}

// Reads the description back, so what is announced is what webrtcbin holds now, not the text that
// was created.
void GstPeer::finishLocalDescription()
{
    if (const auto local = localDescription())
        emit localDescriptionSet(*local);
    else
        emit operationFailed(QStringLiteral("no local description after setting it"));
}

// Empty after close(), when m_webrtc is null, and as long as no such description is set. The
// property returns a copy, which is freed here.
std::optional<SessionDescription> GstPeer::description(const char *property) const
{
    if (m_closed)
        return std::nullopt;
    GstWebRTCSessionDescription *current = nullptr;
    g_object_get(m_webrtc, property, &current, nullptr);
    if (!current)
        return std::nullopt;
    gchar *text = gst_sdp_message_as_text(current->sdp);
    SessionDescription out{current->type == GST_WEBRTC_SDP_TYPE_ANSWER ? SdpType::Answer : SdpType::Offer,
                           QString::fromUtf8(text ? text : "")};
    g_free(text);
    gst_webrtc_session_description_free(current);
    return out;
}

void GstPeer::setRemoteDescription(const SessionDescription &remote)
{
    if (m_closed)
        return;
    // Descriptions can carry candidates too, and these count as seen. Trimming takes off the "\r"
    // of SDP's line ends; with it, a candidate that also arrives singly would be listed twice.
    for (const QStringView line : QStringView(remote.sdp).split(u'\n')) {
        if (line.trimmed().startsWith(u"a=candidate:"))
            noteCandidate(m_seenRemoteCandidates, line.trimmed().toString());
    }
    GstSDPMessage *message = nullptr;
    gst_sdp_message_new(&message);
    const QByteArray text = remote.sdp.toUtf8();
    // The count of media sections is checked as well, because text without an "m=" line can get
    // through the parser but describes nothing to connect.
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8 *>(text.constData()), guint(text.size()), message) !=
            GST_SDP_OK ||
        gst_sdp_message_medias_len(message) == 0) {
        gst_sdp_message_free(message);
        // Queued like the failures webrtcbin reports, so the caller never gets the signal before
        // this call has returned.
        m_bridge->post([](GstPeer &peer) { peer.fail(QStringLiteral("the remote description is not SDP")); });
        return;
    }
    // The description takes ownership of `message`, so from here on only the description is freed.
    GstWebRTCSessionDescription *description = gst_webrtc_session_description_new(
        remote.type == SdpType::Answer ? GST_WEBRTC_SDP_TYPE_ANSWER : GST_WEBRTC_SDP_TYPE_OFFER, message);
    GstPromise *promise = gst_promise_new_with_change_func(
        [](GstPromise *p, gpointer d) {
            const GstStructure *r =
                gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(p) : nullptr;
            const bool failed = r && gst_structure_has_field(r, "error");
            QString text = failed ? takeErrorText(r, "") : QString();
            gst_promise_unref(p);
            bridgeOf(d).post([failed, text](GstPeer &peer) {
                if (failed)
                    peer.fail(text);
                else
                    peer.finishRemoteDescription();
            });
        },
        bridgeData(m_bridge), freeBridgeData);
    g_signal_emit_by_name(m_webrtc, "set-remote-description", description, promise);
    gst_webrtc_session_description_free(description);
}

void GstPeer::announceCandidate(guint mLineIndex, const QString &line)
{
    if (line.isEmpty())
        return;
    // Stays empty when no local description can be read; the m-line index is passed on in either
    // case.
    std::optional<QString> mid;
    if (const auto local = localDescription())
        mid = sdpMidOfMLine(local->sdp, int(mLineIndex));
    // The noted copy loses a leading "a=", while the one announced is left as webrtcbin gave it.
    noteCandidate(m_seenLocalCandidates, line);
    emit localCandidate(IceCandidate{line, mid, int(mLineIndex)});
}

void GstPeer::addRemoteCandidate(const IceCandidate &candidate)
{
    if (m_closed || candidate.candidate.isEmpty())
        return;
    std::optional<int> mLine = candidate.sdpMLineIndex;
    if (!mLine && candidate.sdpMid) {
        if (const auto remote = description("remote-description"))
            mLine = sdpMLineOfMid(remote->sdp, *candidate.sdpMid);
    }
    if (!mLine || *mLine < 0)
        mLine = 0;
    QString line = candidate.candidate;
    if (line.startsWith(QStringLiteral("a=")))
        line = line.mid(2);
    noteCandidate(m_seenRemoteCandidates, line);
    g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(*mLine), line.toUtf8().constData());
}

// Answers later with statsReady or operationFailed; after close() with neither.
void GstPeer::requestStats()
{
    if (m_closed)
        return;
    GstPromise *promise = gst_promise_new_with_change_func(
        [](GstPromise *p, gpointer d) {
            const GstStructure *r =
                gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED ? gst_promise_get_reply(p) : nullptr;
            // Here a missing reply is a failure, unlike when setting a description, because the
            // statistics are the reply.
            const bool failed = !r || gst_structure_has_field(r, "error");
            QString text = failed ? takeErrorText(r, "no statistics") : QString();
            QList<StatsReport> reports = failed ? QList<StatsReport>() : readStats(r);
            gst_promise_unref(p);
            bridgeOf(d).post([failed, text, reports](GstPeer &peer) {
                if (failed)
                    peer.fail(text);
                else
                    peer.finishStats(reports);
            });
        },
        bridgeData(m_bridge), freeBridgeData);
    // The null stands for no particular pad, which asks for the statistics of the whole
    // connection.
    g_signal_emit_by_name(m_webrtc, "get-stats", nullptr, promise);
}

void GstPeer::close()
{
    if (m_closed)
        return;
    // Set before anything else, so a second call returns at once and queued steps do nothing.
    m_closed = true;
    {
        // Waits for a callback that is just posting; later ones find no peer. The lock is let go
        // before the pipeline is stopped: a streaming thread waiting for it would keep the stop
        // from finishing.
        const std::lock_guard lock(m_bridge->mutex);
        m_bridge->peer = nullptr;
    }
    for (GstChannel *channel : std::as_const(m_channels)) {
        // Keeps listeners from being called in the middle of the teardown.
        const QSignalBlocker blocker(channel);
        channel->close();
    }
    unblockSctpEncoders(GST_BIN(m_pipeline));
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    qDeleteAll(m_channels);
    m_channels.clear();
    gst_object_unref(m_webrtc);
    gst_object_unref(m_pipeline);
    m_webrtc = m_pipeline = nullptr;
    // Assigned directly and not through setState, so closing the connection oneself emits no
    // connectionStateChanged.
    m_state = PeerConnectionState::Closed;
}

} // namespace

// The constructor only notices a missing webrtcbin itself; the transport elements come from other
// plugins, so they are looked for here by name. An empty list means all seven were found.
QStringList missingGstWebRtcElements()
{
    ensureGstInit();
    QStringList missing;
    for (const char *name : {"webrtcbin", "nicesrc", "nicesink", "sctpenc", "sctpdec", "dtlsenc", "dtlsdec"}) {
        if (GstElementFactory *factory = gst_element_factory_find(name))
            gst_object_unref(factory);
        else
            missing.append(QString::fromLatin1(name));
    }
    return missing;
}

// Passes on the constructor's exception when webrtcbin is missing or does not start, so the result
// is never null.
std::unique_ptr<PeerConnection> createGstPeerConnection(const QList<IceServer> &iceServers)
{
    return std::make_unique<GstPeer>(iceServers);
}

} // namespace orvane::transfer::webrtc
