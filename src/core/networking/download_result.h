#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

// The body of an authenticated download and the file name its
// content-disposition header suggests (unsanitised: it comes from outside).
struct DownloadResult {
    QByteArray bytes;
    std::optional<QString> fileName;
};

} // namespace orvane
