#pragma once

class QNetworkAccessManager;

namespace orvane {

// The network manager the bridge's HTTP transfers run on by default.
QNetworkAccessManager *mediaNetworkAccessManager();

} // namespace orvane
