/*
 * Advertises this device over DNS-SD, browses for others with the same service type and publishes
 * them through peersChanged. start() registers the service; once the daemon confirms, advertised()
 * starts browsing, found() resolves each new instance name and resolved() turns its TXT record
 * into a peer. Each daemon operation is a Request with its own DNSServiceRef and socket notifier;
 * socket activity runs pump(), which leads to the callbacks. Requests end in retire(), which
 * delays freeing them while a callback may be running. After dispose() nothing can be started
 * again.
 */
#include "features/transfer/data/lan_discovery.h"

#include <QHostInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <dns_sd.h>

namespace orvane::transfer {

Q_LOGGING_CATEGORY(lcLan, "orvane.transfer.lan")

bool isUnhelpfulHostName(const QString &host)
{
    // Catches IPv4 addresses, which say nothing about the device; the colon test does the same for
    // IPv6.
    static const QRegularExpression digitsAndDots(QStringLiteral("^[0-9.]+$"));
    return host == u"localhost" || host == u"127.0.0.1" || host == u"::1" || host.contains(QLatin1Char(':')) ||
           digitsAndDots.match(host).hasMatch();
}

// A host "studio.local" becomes "studio": the six characters of the suffix are dropped. A missing,
// blank or unhelpful name becomes "Mac".
QString deviceNameForHost(const std::optional<QString> &host)
{
    const QString trimmed = host ? host->trimmed() : QString();
    if (trimmed.isEmpty() || isUnhelpfulHostName(trimmed))
        return QStringLiteral("Mac");
    if (trimmed.endsWith(QLatin1String(".local")))
        return trimmed.chopped(6);
    return trimmed;
}

// User id "abcdef123456" with instance id "0a1b2c3d4e5f" gives "orvane-abcdef12-0a1b". That is at
// most 20 characters, well inside the 63 bytes DNS-SD allows for an instance name.
QString lanInstanceName(const QString &userId, const QString &instanceId)
{
    return QStringLiteral("orvane-") + userId.left(8) + QLatin1Char('-') + instanceId.left(4);
}

QString newLanInstanceId()
{
    // Keeps 48 random bits, which are exactly 12 hexadecimal digits. Small values are padded, so
    // 0xff becomes "0000000000ff".
    const quint64 bits = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
    return QStringLiteral("%1").arg(bits, 12, 16, QLatin1Char('0'));
}

// One running request of the DNS-SD daemon and the notifier that reads its socket.
struct LanDiscoveryService::Request {
    DNSServiceRef ref = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    Resolve *resolve = nullptr; // owned below, for a resolve request
    std::unique_ptr<Resolve> ownedResolve;
    bool retired = false;
    LanDiscoveryService *service = nullptr;

    ~Request()
    {
        // The notifier must go first, because DNSServiceRefDeallocate closes the socket it
        // watches. Left to the normal member destruction it would go only after this body.
        notifier.reset();
        if (ref)
            DNSServiceRefDeallocate(ref);
    }
};

struct LanDiscoveryService::Resolve {
    QString name;
    Request *request = nullptr;
};

namespace {

// A missing key and a key with an empty value both give an empty string, so callers test for empty
// only.
QString txtValue(const QByteArray &txt, const char *key)
{
    quint8 length = 0;
    const void *value = TXTRecordGetValuePtr(static_cast<uint16_t>(txt.size()), txt.constData(), key, &length);
    if (!value)
        return {};
    return QString::fromUtf8(static_cast<const char *>(value), length);
}

} // namespace

// The daemon's callbacks, run inside DNSServiceProcessResult on the event loop.
struct LanDiscoveryCallbacks {
    static void DNSSD_API registered(DNSServiceRef, DNSServiceFlags, DNSServiceErrorType error, const char *,
                                     const char *, const char *, void *context)
    {
        auto *request = static_cast<LanDiscoveryService::Request *>(context);
        if (!request->retired)
            request->service->advertised(error == kDNSServiceErr_NoError);
    }

    static void DNSSD_API browsed(DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                  DNSServiceErrorType error, const char *name, const char *type, const char *domain,
                                  void *context)
    {
        auto *request = static_cast<LanDiscoveryService::Request *>(context);
        // One read of the socket can deliver several replies, so a callback may still arrive for a
        // request that an earlier one retired.
        if (request->retired || error != kDNSServiceErr_NoError || !name || !*name)
            return;
        const QString serviceName = QString::fromUtf8(name);
        if (flags & kDNSServiceFlagsAdd)
            request->service->found(interfaceIndex, serviceName, QString::fromUtf8(type), QString::fromUtf8(domain));
        else
            request->service->lost(serviceName);
    }

    static void DNSSD_API resolved(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error, const char *,
                                   const char *host, uint16_t, uint16_t txtLength, const unsigned char *txt,
                                   void *context)
    {
        auto *request = static_cast<LanDiscoveryService::Request *>(context);
        if (request->retired || !request->resolve)
            return;
        LanDiscoveryService *service = request->service;
        LanDiscoveryService::Resolve *resolve = request->resolve;
        // A failed resolve ends only its own request. The name is then neither resolving nor
        // known, so its next sighting starts a new resolve.
        if (error != kDNSServiceErr_NoError) {
            service->retire(request);
            return;
        }
        // The bytes are copied, as the daemon's buffer is valid only during the callback.
        service->resolved(resolve, host ? QString::fromUtf8(host) : QString(),
                          QByteArray(reinterpret_cast<const char *>(txt), txtLength));
    }
};

LanDiscoveryService::LanDiscoveryService(QObject *parent) : QObject(parent)
{
    // The compatibility layer warns on stderr at its first use otherwise; set
    // once, before any request exists.
    static const bool quiet = [] {
        if (!qEnvironmentVariableIsSet("AVAHI_COMPAT_NOWARN"))
            qputenv("AVAHI_COMPAT_NOWARN", "1");
        return true;
    }();
    Q_UNUSED(quiet);
}

LanDiscoveryService::~LanDiscoveryService()
{
    dispose();
}

// Creates the request before the daemon is called, because its address is the context pointer
// handed to the callbacks. m_requests owns it; the caller gets a plain pointer and must pass it to
// arm().
LanDiscoveryService::Request *LanDiscoveryService::open(std::unique_ptr<Resolve> resolve)
{
    auto request = std::make_unique<Request>();
    request->service = this;
    request->ownedResolve = std::move(resolve);
    request->resolve = request->ownedResolve.get();
    if (request->resolve)
        request->resolve->request = request.get();
    Request *raw = request.get();
    m_requests.push_back(std::move(request));
    return raw;
}

// Takes over the result of a DNSService call. On false the request has been retired and may
// already be freed, so the caller must not use the pointer again.
bool LanDiscoveryService::arm(Request *request, int error, void *ref)
{
    // Stored before the error check, so that a reference is released with the request even when
    // arming fails.
    request->ref = static_cast<DNSServiceRef>(ref);
    const int fd = error == kDNSServiceErr_NoError && request->ref ? DNSServiceRefSockFD(request->ref) : -1;
    if (fd < 0) {
        retire(request);
        return false;
    }
    request->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(request->notifier.get(), &QSocketNotifier::activated, this, [this, request] { pump(request); });
    return true;
}

// Takes a request out of service; null or an already retired one is ignored. The request moves
// from m_requests to m_retired, and every pointer and name that leads to it is dropped.
void LanDiscoveryService::retire(Request *request)
{
    if (!request || request->retired)
        return;
    request->retired = true;
    if (request->notifier)
        request->notifier->setEnabled(false);
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (it->get() == request) {
            m_retired.push_back(std::move(*it));
            m_requests.erase(it);
            break;
        }
    }
    if (request == m_advertisement)
        m_advertisement = nullptr;
    if (request == m_browse)
        m_browse = nullptr;
    if (request->resolve)
        m_resolving.remove(request->resolve->name);
    // During a dispatch the request must stay in memory, since the callback and then pump() still
    // read it. pump() frees it once the count is back to zero.
    if (m_dispatching == 0)
        m_retired.clear();
}

void LanDiscoveryService::pump(Request *request)
{
    if (request->retired)
        return;
    ++m_dispatching;
    const DNSServiceErrorType error = DNSServiceProcessResult(request->ref);
    --m_dispatching;
    // The callbacks may have retired this very request, for example after a resolve was answered,
    // and then the error no longer matters.
    if (error != kDNSServiceErr_NoError && !request->retired) {
        // The daemon went away: this request ends, the others keep what they have.
        qCDebug(lcLan) << "a DNS-SD request ended:" << error;
        retire(request);
    }
    if (m_dispatching == 0)
        m_retired.clear();
}

void LanDiscoveryService::start(const QString &displayName, const QString &userId)
{
    // A restart begins from nothing: old requests, sightings and peers are gone before the new
    // instance id is chosen.
    stop();
    if (m_disposed)
        return;
    const QString instanceId = newLanInstanceId();
    const QString device = deviceNameForHost(QHostInfo::localHostName());

    TXTRecordRef txt;
    TXTRecordCreate(&txt, 0, nullptr);
    const auto set = [&txt](const char *key, const QString &value) {
        QByteArray bytes = value.toUtf8();
        // A TXT entry, key included, must fit in 255 bytes. Sixty UTF-16 units take at most 180
        // bytes in UTF-8, so a long value is cut by characters and not in the middle of an encoded
        // one.
        if (bytes.size() > 200)
            bytes = value.left(60).toUtf8();
        return TXTRecordSetValue(&txt, key, static_cast<quint8>(bytes.size()), bytes.constData()) ==
               kDNSServiceErr_NoError;
    };
    // Stops at the first value that does not fit. The error then keeps its initial
    // kDNSServiceErr_BadParam, and arm() below clears the request up as for a failed registration.
    const bool written =
        set("uid", userId) && set("inst", instanceId) && set("name", displayName) && set("dev", device);
    Request *request = open();
    DNSServiceRef ref = nullptr;
    DNSServiceErrorType error = kDNSServiceErr_BadParam;
    if (written) {
        const QByteArray name = lanInstanceName(userId, instanceId).toUtf8();
        const QByteArray type = lanServiceType.toUtf8();
        // The port goes in network byte order, hence htons.
        error = DNSServiceRegister(&ref, 0, 0, name.constData(), type.constData(), nullptr, nullptr,
                                   htons(lanServicePort), TXTRecordGetLength(&txt), TXTRecordGetBytesPtr(&txt),
                                   &LanDiscoveryCallbacks::registered, request);
    }
    // The record allocated its own buffer, which has to be freed whether or not the registration
    // was made.
    TXTRecordDeallocate(&txt);
    if (!arm(request, error, ref)) {
        qCDebug(lcLan) << "nearby devices are not advertised: DNS-SD is not available" << error;
        return;
    }
    m_instanceId = instanceId;
    m_advertisement = request;
}

void LanDiscoveryService::advertised(bool ok)
{
    if (!ok) {
        // Withdrawn by the daemon (a conflict it could not settle, or it went away).
        qCDebug(lcLan) << "the nearby-device advertisement did not start";
        // Before it ever ran, discovery is off: nothing advertises and no
        // instance id is ours. Later, what runs keeps running.
        if (!m_browse && m_advertisement) {
            retire(m_advertisement);
            m_instanceId.clear();
        }
        return;
    }
    // Browsing waits for the confirmed advertisement. A repeated confirmation finds m_browse set
    // and does not start a second browse.
    if (m_browse || m_instanceId.isEmpty())
        return;
    Request *request = open();
    DNSServiceRef ref = nullptr;
    const QByteArray type = lanServiceType.toUtf8();
    const DNSServiceErrorType error =
        DNSServiceBrowse(&ref, 0, 0, type.constData(), nullptr, &LanDiscoveryCallbacks::browsed, request);
    if (arm(request, error, ref))
        m_browse = request;
    else
        qCDebug(lcLan) << "nearby devices are not browsed:" << error;
}

void LanDiscoveryService::found(quint32 interfaceIndex, const QString &name, const QString &type, const QString &domain)
{
    // The same instance is reported once for each interface it is seen on. The count goes up even
    // when the name is already known: seen on two interfaces it is 2, so one loss leaves 1 and the
    // peer stays.
    const int seen = m_sightings.value(name, 0);
    m_sightings.insert(name, seen + 1);
    if (m_keys.contains(name) || m_resolving.contains(name))
        return;
    auto resolve = std::make_unique<Resolve>();
    resolve->name = name;
    Request *request = open(std::move(resolve));
    DNSServiceRef ref = nullptr;
    const QByteArray n = name.toUtf8(), t = type.toUtf8(), d = domain.toUtf8();
    const DNSServiceErrorType error = DNSServiceResolve(&ref, 0, interfaceIndex, n.constData(), t.constData(),
                                                        d.constData(), &LanDiscoveryCallbacks::resolved, request);
    // Entered only once armed, since a failed request has already been retired and must not be
    // found here.
    if (arm(request, error, ref))
        m_resolving.insert(name, request);
}

void LanDiscoveryService::lost(const QString &name)
{
    const int seen = m_sightings.value(name, 0) - 1;
    if (seen > 0) {
        m_sightings.insert(name, seen);
        return;
    }
    m_sightings.remove(name);
    // The last sighting is gone, so a resolve still waiting for this name is ended; with none
    // running this passes null, which retire() ignores.
    retire(m_resolving.value(name));
    // Taken out before the search below, so that the search sees only other names with the same
    // key.
    const QString key = m_keys.take(name);
    if (key.isEmpty())
        return;
    // Another instance name may have taken the same key since.
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (it.value() == key)
            return;
    const qsizetype removed = m_peers.removeIf([&key](const LanPeer &peer) { return peer.inst == key; });
    if (removed > 0)
        emitPeers();
}

void LanDiscoveryService::resolved(Resolve *resolve, const QString &host, const QByteArray &txt)
{
    // Copied before the retire, because the resolve belongs to the request and can be freed with
    // it.
    const QString name = resolve->name;
    // One answer is enough: the instance's record stays as it is while it lives.
    retire(resolve->request);
    if (!m_sightings.contains(name))
        return;
    const QString uid = txtValue(txt, "uid");
    if (uid.isEmpty())
        return;
    const QString inst = txtValue(txt, "inst");
    // The browse also reports this device's own advertisement, recognised by its instance id.
    if (!inst.isEmpty() && inst == m_instanceId)
        return;
    // The key identifies a peer in m_peers and is stored as its inst, which is how lost() finds
    // it. Without an instance id the service name stands in.
    const QString key = inst.isEmpty() ? name : inst;
    const QString target = host.isEmpty() ? name : host;
    if (target.isEmpty())
        return;
    const QString shownName = txtValue(txt, "name");
    const LanPeer peer{uid, key, shownName.isEmpty() ? uid : shownName, txtValue(txt, "dev")};
    m_keys.insert(name, key);
    // A key already listed is updated in place, so one peer reached under two service names
    // appears once and keeps its position.
    const auto it = std::find_if(m_peers.begin(), m_peers.end(), [&key](const LanPeer &p) { return p.inst == key; });
    if (it != m_peers.end())
        *it = peer;
    else
        m_peers.append(peer);
    emitPeers();
}

void LanDiscoveryService::stop()
{
    // Each retire() removes the request from m_requests, which is what ends the loop. No
    // peersChanged is sent when the list is cleared.
    while (!m_requests.empty())
        retire(m_requests.back().get());
    m_advertisement = nullptr;
    m_browse = nullptr;
    m_resolving.clear();
    m_sightings.clear();
    m_keys.clear();
    m_instanceId.clear();
    m_peers.clear();
}

void LanDiscoveryService::dispose()
{
    // Stopping comes first and the flag second; from then on start() returns early and emitPeers()
    // stays silent.
    stop();
    m_disposed = true;
}

void LanDiscoveryService::emitPeers()
{
    if (!m_disposed)
        emit peersChanged(m_peers);
}

} // namespace orvane::transfer
