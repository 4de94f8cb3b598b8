// Makes the chat's emoji animations: one Lottie file per catalogue emoji, its
// glyph from the colour emoji font as an embedded image layer, moved by one of
// a few motion presets. Run at build time:
//
//   orvane-emoji-assets <font file> <output folder>
//
// writes <output folder>/assets/emoji/<name>.json for every emoji and
// <output folder>/emoji_assets.qrc listing them. An emoji whose glyph the font
// cannot draw fails the run: a missing file would only show up as a glyph
// fallback at run time.

#include "features/chat/application/emoji/emoji_rest_frames.h"
#include "features/chat/domain/chat_emoji.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using namespace orvane::chat;

namespace {

constexpr int kCanvas = 176; // composition size: the glyph fills 77 % of it at rest
constexpr int kGlyph = 136;  // the font's colour bitmaps are 136 px wide
constexpr int kFrames = 72;  // 1.2 s at 60 fps
constexpr double kFrameRate = 60;

enum class Motion { wobble, pulse, wave, hop, reveal };

// A property keyframe: the frame, then the value (one to three numbers).
struct Key {
    double frame;
    std::vector<double> value;
};

QJsonArray numbers(const std::vector<double> &values)
{
    QJsonArray out;
    for (double v : values)
        out.append(std::round(v * 1000) / 1000);
    return out;
}

QJsonObject still(const std::vector<double> &value)
{
    return QJsonObject{{"a", 0}, {"k", value.size() == 1 ? QJsonValue(value[0]) : QJsonValue(numbers(value))}};
}

// Keyframes eased in and out (a soft cubic), the last one holding.
QJsonObject animated(const std::vector<Key> &keys)
{
    QJsonArray out;
    for (size_t i = 0; i < keys.size(); ++i) {
        QJsonObject k{{"t", keys[i].frame}, {"s", numbers(keys[i].value)}};
        if (i + 1 < keys.size()) {
            const int dims = int(keys[i].value.size());
            QJsonArray ix, iy, ox, oy;
            for (int d = 0; d < dims; ++d) {
                ix.append(0.42);
                iy.append(1.0);
                ox.append(0.58);
                oy.append(0.0);
            }
            k.insert("i", QJsonObject{{"x", ix}, {"y", iy}});
            k.insert("o", QJsonObject{{"x", ox}, {"y", oy}});
        }
        out.append(k);
    }
    return QJsonObject{{"a", 1}, {"k", out}};
}

double frameAt(double progress)
{
    return std::round(progress * kFrames);
}

// The transform of the glyph layer for a preset. Every preset shows the glyph
// upright at full size on its rest frame: the first frame for most, the
// table's frame for the emoji that rest elsewhere (those grow in towards it).
QJsonObject transformFor(Motion motion, double rest)
{
    const double c = kCanvas / 2.0;
    const double half = kGlyph / 2.0;
    QJsonObject ks{{"o", still({100})}, {"a", still({half, half, 0})}};
    std::vector<Key> scale{{0, {100, 100, 100}}, {double(kFrames), {100, 100, 100}}};
    std::vector<Key> rotation{{0, {0}}, {double(kFrames), {0}}};
    std::vector<Key> position{{0, {c, c, 0}}, {double(kFrames), {c, c, 0}}};
    switch (motion) {
    case Motion::wobble:
        rotation = {{0, {0}}, {12, {-12}}, {26, {10}}, {40, {-6}}, {54, {3}}, {double(kFrames), {0}}};
        scale = {{0, {100, 100, 100}}, {14, {110, 110, 100}}, {40, {96, 96, 100}}, {double(kFrames), {100, 100, 100}}};
        break;
    case Motion::pulse:
        scale = {{0, {100, 100, 100}},  {10, {124, 124, 100}}, {22, {94, 94, 100}},
                 {34, {116, 116, 100}}, {46, {98, 98, 100}},   {double(kFrames), {100, 100, 100}}};
        break;
    case Motion::wave:
        // Swings about the bottom of the glyph, like a waving hand.
        ks.insert("a", still({half, double(kGlyph), 0}));
        position = {{0, {c, c + half, 0}}, {double(kFrames), {c, c + half, 0}}};
        rotation = {{0, {0}}, {10, {16}}, {22, {-14}}, {34, {12}}, {46, {-8}}, {58, {3}}, {double(kFrames), {0}}};
        break;
    case Motion::hop:
        position = {{0, {c, c, 0}},      {14, {c, c - 18, 0}}, {26, {c, c, 0}},
                    {36, {c, c - 7, 0}}, {46, {c, c, 0}},      {double(kFrames), {c, c, 0}}};
        scale = {{0, {100, 100, 100}},
                 {24, {100, 100, 100}},
                 {27, {112, 88, 100}},
                 {34, {100, 100, 100}},
                 {double(kFrames), {100, 100, 100}}};
        break;
    case Motion::reveal: {
        // Grows in with a small overshoot, lands whole on the rest frame,
        // then bounces once and settles.
        const double r = frameAt(rest);
        const double over = std::max(1.0, r * 0.65);
        const double tail = r + (kFrames - r) * 0.45;
        scale = {{0, {45, 45, 100}},
                 {over, {118, 118, 100}},
                 {r, {100, 100, 100}},
                 {tail, {108, 108, 100}},
                 {double(kFrames), {100, 100, 100}}};
        rotation = {{0, {-18}}, {over, {6}}, {r, {0}}, {tail, {-4}}, {double(kFrames), {0}}};
        break;
    }
    }
    ks.insert("s", animated(scale));
    ks.insert("r", animated(rotation));
    ks.insert("p", animated(position));
    return ks;
}

Motion motionFor(ChatEmoji emoji, const QString &section, double rest)
{
    if (rest > 0)
        return Motion::reveal;
    if (section == QStringLiteral("爱心"))
        return Motion::pulse;
    if (section == QStringLiteral("手势"))
        return Motion::wave;
    switch (emoji) {
    case ChatEmoji::redHeart:
    case ChatEmoji::heartFace:
    case ChatEmoji::kiss:
        return Motion::pulse;
    case ChatEmoji::foldedHands:
    case ChatEmoji::muscle:
    case ChatEmoji::clap:
    case ChatEmoji::wave:
    case ChatEmoji::salute:
        return Motion::wave;
    default:
        break;
    }
    return section == QStringLiteral("表情") ? Motion::wobble : Motion::hop;
}

QByteArray glyphPng(const QFont &font, const QString &glyph)
{
    QImage image(kGlyph, kGlyph, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, glyph);
    painter.end();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                drawn = true;
                break;
            }
        }
    }
    if (!drawn)
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvane-emoji-assets <font file> <output folder>\n");
        return 2;
    }
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "orvane-emoji-assets: cannot read the font %s\n", argv[1]);
        return 1;
    }
    QFont font(families.first());
    font.setPixelSize(109); // the size of the font's bitmap strike: 136 × 128
    font.setStyleStrategy(QFont::NoFontMerging);

    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.mkpath(QStringLiteral("assets/emoji"))) {
        std::fprintf(stderr, "orvane-emoji-assets: cannot create %s\n", argv[2]);
        return 1;
    }

    std::map<ChatEmoji, QString> sectionOf;
    for (const ChatEmojiSection &section : chatEmojiSections()) {
        for (ChatEmoji e : section.emoji)
            sectionOf[e] = section.title;
    }

    QString qrc;
    QTextStream list(&qrc);
    list << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (ChatEmoji emoji : allChatEmoji()) {
        const QString name = chatEmojiName(emoji);
        const QByteArray png = glyphPng(font, chatEmojiGlyph(emoji));
        if (png.isEmpty()) {
            std::fprintf(stderr, "orvane-emoji-assets: the font has no glyph for %s\n", qPrintable(name));
            return 1;
        }
        const double rest = emojiRestProgress(name.toStdString());
        const Motion motion = motionFor(emoji, sectionOf[emoji], rest);

        const QJsonObject asset{{"id", "glyph"},
                                {"w", kGlyph},
                                {"h", kGlyph},
                                {"u", ""},
                                {"p", QString::fromLatin1("data:image/png;base64," + png.toBase64())},
                                {"e", 1}};
        const QJsonObject layer{{"ddd", 0},
                                {"ind", 1},
                                {"ty", 2},
                                {"nm", "glyph"},
                                {"refId", "glyph"},
                                {"sr", 1},
                                {"ks", transformFor(motion, rest)},
                                {"ao", 0},
                                {"ip", 0},
                                {"op", kFrames},
                                {"st", 0},
                                {"bm", 0}};
        const QJsonObject doc{{"v", "5.7.4"},
                              {"fr", kFrameRate},
                              {"ip", 0},
                              {"op", kFrames},
                              {"w", kCanvas},
                              {"h", kCanvas},
                              {"nm", name},
                              {"ddd", 0},
                              {"assets", QJsonArray{asset}},
                              {"layers", QJsonArray{layer}}};
        const QString relative = chatEmojiAsset(emoji);
        if (!writeFile(out.filePath(relative), QJsonDocument(doc).toJson(QJsonDocument::Compact))) {
            std::fprintf(stderr, "orvane-emoji-assets: cannot write %s\n", qPrintable(relative));
            return 1;
        }
        list << "    <file>" << relative << "</file>\n";
    }
    list << "  </qresource>\n</RCC>\n";
    list.flush();
    if (!writeFile(out.filePath(QStringLiteral("emoji_assets.qrc")), qrc.toUtf8())) {
        std::fprintf(stderr, "orvane-emoji-assets: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
