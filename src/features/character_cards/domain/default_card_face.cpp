/*
 * Lays out the texts of a card face as lines, paints them onto a 512 × 768 image and encodes it as
 * PNG; apart from that, it re-encodes a picture in another format as PNG. The text result and the
 * painted picture both start from paragraphsOf, so the lines reported are the lines drawn.
 * Wrapping is decided once, in layOut, and draw sets each stored line again without wrapping.
 * Fonts come from QGuiApplication, so the application object has to exist before either face
 * function is called.
 */
#include "features/character_cards/domain/default_card_face.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <QTextLine>
#include <stdexcept>

namespace orvane::charactercards {

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 768;
constexpr int kDescriptionLines = 4;
const QString kEllipsis = QStringLiteral("…");

QFont faceFont(int pixelSize, QFont::Weight weight)
{
    // A pixel size, unlike a point size, does not vary with screen DPI, so the text keeps its
    // proportion to the fixed canvas.
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

struct LaidLine {
    QString text;
    qreal y = 0;
};

// One paragraph of the face: its lines as they are drawn, each at its offset
// from the paragraph's top, centred within `width`.
struct Paragraph {
    QFont font;
    qreal width = 0;
    QList<LaidLine> lines;
    qreal height = 0;

    QStringList texts() const
    {
        QStringList out;
        for (const LaidLine &l : lines)
            out.append(l.text);
        return out;
    }
};

QTextOption centred(QTextOption::WrapMode wrap)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(wrap);
    return option;
}

// The longest beginning of `text` that, followed by "…", fits `width` on one
// line; then the "…".
QString withEllipsis(const QString &text, const QFont &font, qreal width)
{
    // Text and ellipsis are shaped together, so one line gives the widths of both. Centring can
    // shift the line's start, which is why widths below are differences of two cursorToX values.
    QTextLayout layout(text + kEllipsis, font);
    layout.setTextOption(centred(QTextOption::NoWrap));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return kEllipsis;
    const qreal ellipsis = line.cursorToX(text.size() + kEllipsis.size()) - line.cursorToX(text.size());
    qsizetype keep = 0;
    // Walks back from the full text, so the first position that fits is the longest. Positions
    // inside a surrogate pair or combined character are skipped. With width 400 and an ellipsis of
    // 18, a head of 390 fails (408) and one of 380 passes (398). If nothing fits, keep stays 0 and
    // the result is "…" alone.
    for (qsizetype p = text.size(); p > 0; --p) {
        if (!layout.isValidCursorPosition(int(p)))
            continue;
        if (line.cursorToX(int(p)) - line.cursorToX(0) + ellipsis <= width) {
            keep = p;
            break;
        }
    }
    QString head = text.left(keep);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + kEllipsis;
}

// A maxLines of 0 means no limit. Empty text gives no lines and height 0, so draw paints nothing
// for it.
Paragraph layOut(const QString &source, const QFont &font, qreal width, int maxLines = 0)
{
    Paragraph paragraph{font, width, {}, 0};
    if (source.isEmpty())
        return paragraph;
    QString text = source;
    // QTextLayout breaks at a line separator, not at "\n". The swap is one character for one, so
    // offsets into the text stay the same.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(centred(QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout.beginLayout();
    qreal y = 0;
    // QTextLine is only a handle into the layout, which ends with this function; text and y are
    // therefore copied into LaidLine.
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.append(line);
    }
    layout.endLayout();

    auto lineText = [&text](const QTextLine &line) {
        QString s = text.mid(line.textStart(), line.textLength());
        while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar::LineSeparator))
            s.chop(1);
        return s;
    };
    const bool cut = maxLines > 0 && lines.size() > maxLines;
    const qsizetype kept = cut ? maxLines : lines.size();
    for (qsizetype i = 0; i < kept; ++i)
        paragraph.lines.append({lineText(lines[i]), lines[i].y()});
    if (cut) {
        // The last kept line runs on to the end of its hard line, then is cut
        // where the ellipsis still fits.
        const QTextLine &last = lines[kept - 1];
        // Taken from the line's start to the end of the text, because wrapping at a word may have
        // left room that more characters can fill. For "a\nb\nc\nd\ne" with four lines, rest
        // shrinks to "d" and the fourth line becomes "d…".
        QString rest = text.mid(last.textStart());
        if (const qsizetype hard = rest.indexOf(QChar::LineSeparator); hard >= 0)
            rest.truncate(hard);
        paragraph.lines.back().text = withEllipsis(rest, font, width);
    }
    paragraph.height = kept > 0 ? lines[kept - 1].y() + lines[kept - 1].height() : 0;
    return paragraph;
}

void draw(QPainter &painter, const Paragraph &paragraph, QPointF topLeft, const QColor &colour)
{
    painter.setPen(colour);
    for (const LaidLine &l : paragraph.lines) {
        QTextLayout layout(l.text, paragraph.font);
        layout.setTextOption(centred(QTextOption::NoWrap));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            // Centring needs the paragraph's width here; topLeft is the corner of that box, not of
            // the glyphs.
            line.setLineWidth(paragraph.width);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        layout.draw(&painter, topLeft + QPointF(0, l.y));
    }
}

QString monogramOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    // One character: a pair of surrogates stays whole.
    const bool pair = trimmed.size() > 1 && trimmed.at(0).isHighSurrogate() && trimmed.at(1).isLowSurrogate();
    return trimmed.left(pair ? 2 : 1);
}

struct FaceParagraphs {
    QString monogramText;
    Paragraph monogram, name, roleTag, description;
};

// Each width matches the x at which renderDefaultCardPng draws the paragraph, keeping it centred
// on the 512 canvas: 512 − 2 × 166 = 180, 512 − 2 × 48 = 416, 512 − 2 × 56 = 400. Change them
// together.
FaceParagraphs paragraphsOf(const QString &name, const QString &roleTag, const QString &description)
{
    FaceParagraphs face;
    face.monogramText = monogramOf(name);
    face.monogram = layOut(face.monogramText, faceFont(72, QFont::Bold), 180);
    face.name = layOut(name, faceFont(34, QFont::Bold), 416);
    face.roleTag = layOut(roleTag, faceFont(20, QFont::Medium), 416);
    face.description = layOut(description, faceFont(18, QFont::Normal), 400, kDescriptionLines);
    return face;
}

} // namespace

DefaultCardFaceText layOutDefaultCardFace(const QString &name, const QString &roleTag, const QString &description)
{
    const FaceParagraphs face = paragraphsOf(name, roleTag, description);
    return {face.monogramText, face.name.texts(), face.roleTag.texts(), face.description.texts()};
}

QByteArray renderDefaultCardPng(const QString &name, const QString &roleTag, const QString &description)
{
    const FaceParagraphs face = paragraphsOf(name, roleTag, description);
    QByteArray png;
    {
        // A new QImage holds uninitialised pixels, so the background must fill the whole canvas
        // before the translucent shapes blend onto it.
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

        QLinearGradient background(0, 0, kWidth, kHeight);
        background.setSpread(QGradient::PadSpread);
        background.setColorAt(0, QColor(0x1E, 0x22, 0x35));
        background.setColorAt(1, QColor(0x11, 0x14, 0x22));
        painter.fillRect(QRectF(0, 0, kWidth, kHeight), background);

        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 51), 2));
        painter.drawRoundedRect(QRectF(24, 24, 464, 720), 28, 28);

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x6D, 0x8B, 0xFF, 40));
        painter.drawEllipse(QPointF(256, 260), 86, 86);
        painter.setBrush(Qt::NoBrush);

        // Centres the letter on the medallion at y 260: a height of 90 puts its top at 215.
        draw(painter, face.monogram, QPointF(166, 260 - face.monogram.height / 2), QColor(0xE8, 0xEE, 0xFF));
        draw(painter, face.name, QPointF(48, 410), Qt::white);
        draw(painter, face.roleTag, QPointF(48, 466), QColor(0x8E, 0xA7, 0xFF));
        draw(painter, face.description, QPointF(56, 520), QColor(0xFF, 0xFF, 0xFF, 184));
        painter.end();

        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // Encoding that wrote no bytes shows up here as an empty array.
    if (png.isEmpty())
        throw std::runtime_error("渲染默认卡面失败");
    return png;
}

QByteArray transcodeToPng(const QByteArray &bytes)
{
    QByteArray png;
    {
        QBuffer source;
        source.setData(bytes);
        source.open(QIODevice::ReadOnly);
        QImageReader reader(&source);
        // A null image is how the reader reports failure; its error text becomes the exception
        // message.
        const QImage frame = reader.read();
        if (frame.isNull())
            throw std::runtime_error(reader.errorString().toStdString());
        QBuffer target(&png);
        target.open(QIODevice::WriteOnly);
        frame.save(&target, "PNG");
    }
    if (png.isEmpty())
        throw std::runtime_error("图片转换 PNG 失败");
    return png;
}

} // namespace orvane::charactercards
