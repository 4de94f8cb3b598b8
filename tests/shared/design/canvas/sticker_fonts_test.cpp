/*
 * Registers the sticker fonts and checks that each sticker name then resolves to its real
 * typeface, with a CJK font next in the substitute list. A name with no font files is reported and
 * passed over, so the test also runs where the packages are absent.
 */
#include "shared/design/sticker_fonts.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(StickerFonts, EachNameResolvesToItsTypefaceWithTheCjkFallbackBehind)
{
    registerStickerFonts();
    registerStickerFonts(); // a second call changes nothing
    struct Case {
        const char *name, *family, *package;
    };
    for (const Case c :
         {Case{"StickerClassic", "Klee One", "fonts-klee"}, Case{"StickerCursive", "LXGW WenKai", "fonts-lxgw-wenkai"},
          Case{"StickerScript", "Dancing Script", "fonts-dancingscript"}}) {
        const QString name = QString::fromLatin1(c.name);
        if (stickerFontFiles(name).isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": the package " << c.package << " is not installed\n";
            continue;
        }
        // QFont keeps the name it was asked for; QFontInfo tells which family the match found.
        EXPECT_EQ(QFontInfo(QFont(name)).family(), QString::fromLatin1(c.family)) << c.name;
        // The font database keeps substitutes in lower case.
        EXPECT_EQ(QFont::substitutes(name).join(QLatin1Char('|')),
                  QString::fromLatin1(c.family).toLower() + QStringLiteral("|noto sans cjk sc"))
            << c.name;
    }
    EXPECT_TRUE(stickerFontFiles(QStringLiteral("NoSuchSticker")).isEmpty());
}

} // namespace
} // namespace orvane
