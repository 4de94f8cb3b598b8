// Font faces read from their files draw what FreeType's own mapped faces draw,
// fail where those fail, and keep no file open once they are done.
#include "font_files.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// The sans faces the client draws its Chinese text with (fonts-noto-cjk).
const char *const kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Counts the entries under Linux's /proc/self/fd, which are links. The System filter adds those
// that lead to pipes, sockets and devices. Whatever the process holds anyway is included, so just
// the difference between two counts means anything.
int openFiles()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Compares openFontFileFace with FreeType itself, both on the same library handle. The tests are
// skipped where the font is not installed.
class FontFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the skip: TearDown runs after a skipped SetUp too and needs a library to
        // release.
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        if (!QFile::exists(QString::fromLatin1(kCjkRegular)))
            GTEST_SKIP() << kCjkRegular << " is not installed";
    }
    void TearDown() override { FT_Done_FreeType(library); }

    // FreeType's own way: the file mapped whole.
    FT_Face mappedFace(const char *path, FT_Long index)
    {
        // The cast is there because the pathname field is not const.
        FT_Open_Args args{};
        args.flags = FT_OPEN_PATHNAME;
        args.pathname = const_cast<char *>(path);
        FT_Face face = nullptr;
        // A function that returns a value cannot use a fatal assertion, so on failure the caller
        // gets a null face.
        EXPECT_EQ(FT_Open_Face(library, &args, index, &face), 0);
        return face;
    }

    FT_Library library = nullptr;
};

// What a glyph renders to: its metrics and its coverage bytes.
std::string rendered(FT_Face face, char32_t c, int pixels)
{
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0)
        return "size failed";
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (glyph == 0)
        return "no glyph";
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return "render failed";
    const FT_Bitmap &b = face->glyph->bitmap;
    // The header reads glyph:WIDTHxROWS@left,top+advance; and so a shift or a different advance
    // shows up even where the pixels agree. The advance is in 64ths of a pixel.
    std::string out = std::to_string(glyph) + ':' + std::to_string(b.width) + 'x' + std::to_string(b.rows) + '@' +
                      std::to_string(face->glyph->bitmap_left) + ',' + std::to_string(face->glyph->bitmap_top) + '+' +
                      std::to_string(face->glyph->advance.x) + ';';
    // Steps by the pitch but copies just the width, one byte per pixel in this render mode.
    // Padding at the end of a row would otherwise count as a difference.
    for (unsigned row = 0; row < b.rows; ++row)
        out.append(reinterpret_cast<const char *>(b.buffer + row * b.pitch), b.width);
    return out;
}

TEST_F(FontFilesTest, AFaceReadFromItsFileDrawsWhatTheMappedFaceDraws)
{
    // The first face of the collection and a later one, Chinese, kana, Latin and digits, at two sizes.
    for (const FT_Long index : {0, 2}) {
        FT_Face read = nullptr;
        ASSERT_EQ(openFontFileFace(library, kCjkRegular, index, &read), 0);
        FT_Face mapped = mappedFace(kCjkRegular, index);
        ASSERT_NE(mapped, nullptr);
        EXPECT_EQ(read->num_faces, mapped->num_faces);
        EXPECT_EQ(read->num_glyphs, mapped->num_glyphs);
        EXPECT_STREQ(read->family_name, mapped->family_name);
        EXPECT_EQ(read->face_index, index);
        for (const char32_t c : {U'岚', U'驿', U'确', U'認', U'あ', U'A', U'g', U'7', U'，'}) {
            for (const int pixels : {13, 28}) {
                const std::string fromFile = rendered(read, c, pixels);
                EXPECT_EQ(fromFile, rendered(mapped, c, pixels)) << "U+" << std::hex << int(c) << " at " << pixels;
                // `rendered` reports failure in words, and two faces failing alike would compare
                // equal. The longest of those, "render failed", has 13 characters, so more than 20
                // means that a glyph was drawn.
                EXPECT_GT(fromFile.size(), 20u);
            }
        }
        // Both faces go before TearDown releases the library they belong to.
        FT_Done_Face(read);
        FT_Done_Face(mapped);
    }
}

TEST_F(FontFilesTest, CountsTheFacesOfACollectionAndClosesTheFileOfEveryFace)
{
    const int before = openFiles();
    FT_Face query = nullptr;
    // A negative index asks FreeType just for the number of faces; the face returned serves that
    // query and not drawing.
    ASSERT_EQ(openFontFileFace(library, kCjkRegular, -1, &query), 0);
    FT_Face mapped = mappedFace(kCjkRegular, -1);
    EXPECT_EQ(query->num_faces, mapped->num_faces);
    EXPECT_GT(query->num_faces, 1);
    FT_Done_Face(query);
    FT_Done_Face(mapped);

    // Three faces of the same path and index: a shared file would raise the count by one, not by
    // three.
    std::vector<FT_Face> faces(3);
    for (auto &f : faces)
        ASSERT_EQ(openFontFileFace(library, kCjkRegular, 0, &f), 0);
    EXPECT_EQ(openFiles(), before + 3) << "each face reads through a file of its own";
    for (auto f : faces)
        FT_Done_Face(f);
    EXPECT_EQ(openFiles(), before);
}

TEST_F(FontFilesTest, FailsAsFreeTypeDoesAndLeavesNoFileOpen)
{
    QTemporaryDir dir;
    // These arrays own the bytes that the table's char pointers refer to, so they have to live as
    // long as the table.
    const QByteArray empty = (dir.path() + "/empty.otf").toLocal8Bit();
    const QByteArray text = (dir.path() + "/notes.ttf").toLocal8Bit();
    test::writeFile(QString::fromLocal8Bit(empty), {});
    test::writeFile(QString::fromLocal8Bit(text), QByteArray("这不是字体文件。\n").repeated(200));
    const QByteArray missing = (dir.path() + "/missing.ttf").toLocal8Bit();
    const QByteArray folder = dir.path().toLocal8Bit();

    // One path and face index that must fail: missing, empty, not a font, a folder, an index past
    // the collection's end, and null.
    struct Case {
        const char *path;
        FT_Long index;
    };
    const Case cases[] = {
        {missing.constData(), 0}, {empty.constData(), 0}, {text.constData(), 0},
        {folder.constData(), 0},  {kCjkRegular, 99},      {nullptr, 0},
    };
    const int before = openFiles();
    for (const Case &c : cases) {
        const char *name = c.path ? c.path : "(null)";
        FT_Open_Args args{};
        args.flags = FT_OPEN_PATHNAME;
        args.pathname = const_cast<char *>(c.path);
        FT_Face theirs = nullptr;
        // FreeType's own result is the expected one, so no error codes are listed by hand. A null
        // path is not handed to it; there the code is fixed as an invalid argument.
        const FT_Error expected = c.path ? FT_Open_Face(library, &args, c.index, &theirs) : FT_Err_Invalid_Argument;
        // Guards the table: a row that FreeType could open would not be a failure case.
        ASSERT_NE(expected, 0) << name;
        FT_Face face = nullptr;
        EXPECT_EQ(openFontFileFace(library, c.path, c.index, &face), expected) << name;
        EXPECT_EQ(face, nullptr);
        // Counted after every row, so a file left open is blamed on the row that opened it.
        EXPECT_EQ(openFiles(), before) << name;
    }
    FT_Face face = nullptr;
    // The path and index are good in both calls, so the error can come only from the null library
    // or the null result pointer.
    EXPECT_EQ(openFontFileFace(nullptr, kCjkRegular, 0, &face), FT_Err_Invalid_Library_Handle);
    EXPECT_EQ(openFontFileFace(library, kCjkRegular, 0, nullptr), FT_Err_Invalid_Argument);
    EXPECT_EQ(openFiles(), before);
}

} // namespace
} // namespace orvane
