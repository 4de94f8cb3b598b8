#include "shared/design/sticker_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <mutex>

namespace orvane {
namespace {

// What stands behind each sticker family: the typeface's own family name and
// its files as the distribution installs them.
struct StickerFamily {
    QString name;
    QString family;
    QStringList files;
};

const QList<StickerFamily> &stickerFamilies()
{
    static const QList<StickerFamily> families{
        {QStringLiteral("StickerClassic"),
         QStringLiteral("Klee One"),
         {QStringLiteral("/usr/share/fonts/truetype/klee/KleeOne-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/klee/KleeOne-SemiBold.ttf")}},
        {QStringLiteral("StickerCursive"),
         QStringLiteral("LXGW WenKai"),
         {QStringLiteral("/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Light.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Bold.ttf")}},
        {QStringLiteral("StickerScript"),
         QStringLiteral("Dancing Script"),
         {QStringLiteral("/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf"),
          QStringLiteral("/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf")}},
    };
    return families;
}

// Behind every sticker family, for the glyphs it lacks.
const QString kCjkFallback = QStringLiteral("Noto Sans CJK SC");

} // namespace

QStringList stickerFontFiles(const QString &family)
{
    QStringList out;
    for (const StickerFamily &f : stickerFamilies()) {
        if (f.name != family)
            continue;
        for (const QString &file : f.files)
            if (QFile::exists(file))
                out.append(file);
    }
    return out;
}

void registerStickerFonts()
{
    // The font database needs the application; registering twice would only
    // add the same files again.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const StickerFamily &f : stickerFamilies()) {
            // A typeface the system already lists needs only its name; its files
            // are added (some 3 ms for all of them) only where it is missing.
            QString family = f.family;
            if (!QFontDatabase::hasFamily(family)) {
                bool first = true;
                for (const QString &file : stickerFontFiles(f.name)) {
                    const int id = QFontDatabase::addApplicationFont(file);
                    const QStringList loaded = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
                    if (first && !loaded.isEmpty())
                        family = loaded.constFirst();
                    first = first && loaded.isEmpty();
                }
            }
            QFont::insertSubstitutions(f.name, {family, kCjkFallback});
        }
    });
}

} // namespace orvane
