// The writer side of the killed-writer test: writes two different cache
// indexes into argv[1] in turn, prints "ready" after the first one is in
// place, and goes on until it is killed. A process of its own, small and
// without a GUI, so that the parent can start and kill it many times.
#include "features/attachments/data/attachment_cache.h"

#include <QString>
#include <cstdio>

namespace {

boost::json::object entry(const char *sha, const char *name, const char *mime, const char *kind)
{
    return boost::json::object{{"sha256", sha},
                               {"fileName", name},
                               {"mimeType", mime},
                               {"mediaKind", kind},
                               {"scope", "orv-1"},
                               {"byteSize", 1},
                               {"savedAt", "2026-03-07T08:00:00.000Z"}};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    orvane::CacheIndex small;
    orvane::CacheIndex large;
    for (int i = 0; i < 4000; ++i) {
        const std::string k = QString::number(i).rightJustified(64, QLatin1Char('0')).toStdString();
        small[k] = entry("s", "文件名称.pdf", "application/pdf", "FILE");
        large[k] = small[k];
    }
    large["extra"] = entry("e", "extra", "image/png", "IMAGE");
    if (!orvane::writeCacheIndexFile(dir, small))
        return 1;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        orvane::writeCacheIndexFile(dir, large);
        orvane::writeCacheIndexFile(dir, small);
    }
}
