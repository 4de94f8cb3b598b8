/*
 * Creates one shared network manager on first use, owned by the application, and another if that
 * one has been destroyed.
 */
#include "core/media/media_network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace orvane {

QNetworkAccessManager *mediaNetworkAccessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

} // namespace orvane
