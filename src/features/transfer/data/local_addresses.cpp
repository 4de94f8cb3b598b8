/*
 * Turns the machine's network interfaces into the list of IPv4 addresses to offer. The provider
 * only collects interface names and addresses; the choice is made by a function over plain
 * structs, which gives the same result for the same input and can run on made-up interfaces.
 */
#include "features/transfer/data/local_addresses.h"

#include "features/transfer/domain/drop_urls.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QSet>

namespace orvane::transfer {

namespace {

bool isVirtualInterface(const QString &name)
{
    // Compared with the lower-cased name, so entries must be lower case. Prefixes cover numbered
    // names: "tun" matches "tun0", while "eth0" matches none.
    static const char *const prefixes[] = {"utun",   "tun",  "tap",   "ppp",     "ipsec", "awdl", "llw", "bridge",
                                           "docker", "veth", "vmnet", "vboxnet", "anpi",  "gif",  "stf"};
    const QString lower = name.toLower();
    for (const char *p : prefixes)
        if (lower.startsWith(QLatin1StringView(p)))
            return true;
    return false;
}

} // namespace

QStringList usableLocalIpv4Addresses(const QList<InterfaceAddresses> &interfaces)
{
    QStringList out;
    // Shared by all interfaces: an address found on two of them keeps the place of the first.
    QSet<QString> seen;
    for (const InterfaceAddresses &iface : interfaces) {
        if (isVirtualInterface(iface.name))
            continue;
        for (const QString &address : iface.ipv4) {
            // Loopback, empty and link-local addresses go, and so do public
            // ones: a receiver fetches only from private addresses.
            if (!isPrivateIpv4Address(address))
                continue;
            if (seen.contains(address))
                continue;
            seen.insert(address);
            out.append(address);
        }
    }
    return out;
}

LocalAddressProvider systemLocalAddressProvider()
{
    // The interfaces are read on each call, so a network change shows up in the next one.
    return [] {
        QList<InterfaceAddresses> interfaces;
        for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
            InterfaceAddresses entry{iface.name(), {}};
            for (const QNetworkAddressEntry &e : iface.addressEntries())
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    entry.ipv4.append(e.ip().toString());
            // An interface without IPv4 is added too; its empty list contributes nothing.
            interfaces.append(entry);
        }
        return usableLocalIpv4Addresses(interfaces);
    };
}

} // namespace orvane::transfer
