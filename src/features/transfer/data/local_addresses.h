#pragma once

// The IPv4 addresses this machine offers its drop URLs on. Tests inject their
// own provider (127.0.0.1, or a namespace's address) and never use the
// machine's real ones.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace orvane::transfer {

struct InterfaceAddresses {
    QString name;
    QStringList ipv4;
};

// The Part's filter over a list of interfaces: virtual interfaces by their
// name, loopback, empty and link-local addresses skipped, each address once.
QStringList usableLocalIpv4Addresses(const QList<InterfaceAddresses> &interfaces);

using LocalAddressProvider = std::function<QStringList()>;
// QNetworkInterface's interfaces through usableLocalIpv4Addresses.
LocalAddressProvider systemLocalAddressProvider();

} // namespace orvane::transfer
