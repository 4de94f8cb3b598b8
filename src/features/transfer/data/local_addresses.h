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

// The addresses worth offering: virtual interfaces skipped by their name,
// only private addresses (no loopback, link-local or public ones, which no
// receiver fetches from), each address once, in interface order.
QStringList usableLocalIpv4Addresses(const QList<InterfaceAddresses> &interfaces);

using LocalAddressProvider = std::function<QStringList()>;
// QNetworkInterface's interfaces through usableLocalIpv4Addresses.
LocalAddressProvider systemLocalAddressProvider();

} // namespace orvane::transfer
