/*
 * Supplies the cache data the chart tests share, with one helper that fills a datum and a second
 * that uses it to build a set of six categories.
 */
#pragma once

#include "features/settings/domain/cache_stocking_types.h"

#include <vector>

namespace orvane::settings::test {

// Whether a datum can be tapped follows from its files and not its bytes: 4096 bytes with no files
// is not tappable. The key and detail label keep their defaults.
inline CacheStockingDatum datum(CachedAttachmentCategory category, QString label, qint64 bytes, int files, QRgb color)
{
    CacheStockingDatum d;
    d.category = category;
    d.label = std::move(label);
    d.bytes = bytes;
    d.fileCount = files;
    d.color = color;
    d.tappable = files > 0;
    return d;
}

// A local cache card as the storage page fills it.
inline std::vector<CacheStockingDatum> localCacheData()
{
    constexpr qint64 MiB = 1024 * 1024;
    // The sizes range from 182 MiB down to nothing and add up to just under 346 MiB. The empty
    // last entry gives tests a bare leg.
    return {
        datum(CachedAttachmentCategory::image, QStringLiteral("图片"), 182 * MiB + 300 * 1024, 412, 0xFF4F8BFF),
        datum(CachedAttachmentCategory::thumbnail, QStringLiteral("缩略图"), 23 * MiB, 1630, 0xFF7A6CF0),
        datum(CachedAttachmentCategory::voice, QStringLiteral("语音"), 3 * MiB + 512 * 1024, 58, 0xFF22B07D),
        datum(CachedAttachmentCategory::video, QStringLiteral("视频"), 96 * MiB, 7, 0xFFFF8A00),
        datum(CachedAttachmentCategory::file, QStringLiteral("文件"), 41 * MiB, 19, 0xFFE0559A),
        datum(CachedAttachmentCategory::other, QStringLiteral("其他"), 0, 0, 0xFF8E8E93),
    };
}

} // namespace orvane::settings::test
