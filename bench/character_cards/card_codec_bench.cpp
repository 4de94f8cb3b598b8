// Image cards: reading a card of 240 KiB out of a 5 MiB PNG and embedding
// one into it, beside the naive path through QImage in the same run
// (decoding the whole picture and taking text("chara"); setText and
// encoding the picture again). Both must stay under 15 ms: an import and an
// export happen while the user waits.
#include "features/character_cards/domain/character_card_codec.h"
#include "support/bench_main.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <boost/json.hpp>

#include <cstdio>
#include <stdexcept>

using namespace orvane;
using namespace orvane::charactercards;

namespace {

// The whole picture file aims at 5 MiB with the card inside it, so the cover is made smaller by
// the room the card will take.
constexpr qsizetype kPngBytes = 5 * 1024 * 1024;
constexpr qsizetype kCardBytes = 240 * 1024;

// Noise does not compress, so the file is about as large as its pixels.
QByteArray coverOf(qsizetype bytes)
{
    // RGB888 takes three bytes a pixel, so a square of side sqrt(bytes / 3) holds about the wanted
    // bytes: 4,587,520 gives 1236, or 4,583,088 bytes of pixels.
    const int side = int(std::sqrt(double(bytes) / 3.0));
    QImage image(side, side, QImage::Format_RGB888);
    // The fixed seed gives the same pixels in each run, so timings of different runs are over the
    // same input.
    QRandomGenerator rng(57);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        // QImage pads its scan lines to 32 bits, so the division by 4 leaves no remainder and the
        // words fill the line exactly; at side 1236 a line is 3,708 bytes, or 927 words.
        for (int i = 0; i < image.bytesPerLine() / 4; ++i)
            line[i] = rng.generate();
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return png;
}

// A version 3 card whose compact JSON, as written, is a little under 240 KiB
// (so that it is kept whole), Chinese text most of it.
SharedJsonObject cardOf(qsizetype bytes)
{
    boost::json::object data;
    data["name"] = "林夕";
    data["description"] = "守夜的档案员";
    data["tags"] = boost::json::array{"档案员", "夜班"};
    boost::json::array greetings;
    std::size_t size = 0;
    // Stops within 4,096 bytes of the goal, leaving that margin for the other fields and the last
    // greeting, which may overshoot: for 245,760 the loop ends once size reaches 241,664.
    while (qsizetype(size) < bytes - 4096) {
        greetings.push_back(boost::json::string("夜色渐深，档案馆的灯一盏盏亮起。Lines of notes, 第 " +
                                                std::to_string(greetings.size()) + " 段。"));
        // The 3 stands for the two quotes and the comma that compact JSON puts around each entry.
        size += greetings.back().as_string().size() + 3;
    }
    data["alternate_greetings"] = std::move(greetings);
    boost::json::object root;
    root["spec"] = "chara_card_v3";
    root["spec_version"] = "3.0";
    root["data"] = std::move(data);
    return SharedJsonObject(std::move(root));
}

const QByteArray &cover()
{
    // Base64 turns 3 bytes into 4 and the payload is stored twice, under chara and ccv3, so
    // 245,760 * 4 / 3 * 2 = 655,360 bytes are held back. Being a local static, the picture is
    // built once, on first use.
    static const QByteArray bytes = coverOf(kPngBytes - kCardBytes * 4 / 3 * 2);
    return bytes;
}
const SharedJsonObject &card()
{
    static const SharedJsonObject object = cardOf(kCardBytes);
    return object;
}
QByteArray embedOurs(const QByteArray &png)
{
    return embedCharacterCardIntoPng(png, QStringLiteral("林夕"), QStringLiteral("守夜的档案员"),
                                     QStringLiteral("档案员"), QStringLiteral("你是守夜的档案员。"), card());
}
const QByteArray &cardPng()
{
    // The first call comes from checkOutputs, before any benchmark runs, so building the cover,
    // the card and this file stays out of the timed loops.
    static const QByteArray bytes = embedOurs(cover());
    return bytes;
}

// The payload comes in already in base64, so the peer pays for decoding the picture, setting the
// texts and encoding it again, but not for serializing the card.
QByteArray embedViaQImage(const QByteArray &png, const QString &payload)
{
    QImage image = QImage::fromData(png, "PNG");
    image.setText(QStringLiteral("chara"), payload);
    image.setText(QStringLiteral("ccv3"), payload);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

void BM_ReadCard(benchmark::State &state)
{
    const QByteArray &png = cardPng();
    for (auto _ : state) {
        std::optional<ParsedCharacterCardImport> read = parseCharacterCardPng(png);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * png.size());
}

void BM_QImageReadCard(benchmark::State &state)
{
    const QByteArray &png = cardPng();
    for (auto _ : state) {
        const QImage image = QImage::fromData(png, "PNG");
        // The peer stops at the decoded bytes and builds no JSON from them, while
        // parseCharacterCardPng also returns the card's metadata as an object.
        QByteArray document = QByteArray::fromBase64(image.text(QStringLiteral("chara")).toLatin1());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * png.size());
}

void BM_EmbedCard(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray out = embedOurs(cover());
        benchmark::DoNotOptimize(out);
    }
}

void BM_QImageEmbedCard(benchmark::State &state)
{
    // Read once outside the loop from our own output, so both embedders write the same card.
    const QString payload = QImage::fromData(cardPng(), "PNG").text(QStringLiteral("chara"));
    for (auto _ : state) {
        QByteArray out = embedViaQImage(cover(), payload);
        benchmark::DoNotOptimize(out);
    }
}

// What is measured is right: the card reads back from our output, and
// QImage finds the same payload in it.
void checkOutputs()
{
    // A failure here throws out of main before anything is timed, so no figures are printed for
    // output that does not read back.
    const std::optional<ParsedCharacterCardImport> read = parseCharacterCardPng(cardPng());
    if (!read || read->name != QStringLiteral("林夕") || !read->cardMetadata || !read->cardMetadata->contains("data"))
        throw std::runtime_error("the card does not read back");
    // QImage acts as a second, independent reader: both keywords must hold the same text, and the
    // empty check is needed because two missing texts would also compare equal.
    const QImage image = QImage::fromData(cardPng(), "PNG");
    if (image.isNull() || image.text(QStringLiteral("chara")) != image.text(QStringLiteral("ccv3")) ||
        image.text(QStringLiteral("chara")).isEmpty())
        throw std::runtime_error("QImage does not find the card");
    std::printf("cover %.2f MiB, card PNG %.2f MiB, card document %.0f KiB in base64 %.0f KiB\n",
                double(cover().size()) / 1048576.0, double(cardPng().size()) / 1048576.0,
                double(boost::json::serialize(*read->cardMetadata).size()) / 1024.0,
                double(image.text(QStringLiteral("chara")).size()) / 1024.0);
}

} // namespace

BENCHMARK(BM_ReadCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageReadCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbedCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageEmbedCard)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Must come before the benchmarks, since it also fills the statics they share.
    checkOutputs();
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "card_codec_bench",
        {.targets = {{"BM_ReadCard", "", 15, Better::lower}, {"BM_EmbedCard", "", 15, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             // Each ratio is the peer's time over ours, so 60 ms against 6 ms would give 10x and
             // 1.0 means equal speed. It is added only when both times are positive, which also
             // keeps the division from meeting a zero.
             const double read = runs.timeOf("BM_ReadCard"), readNaive = runs.timeOf("BM_QImageReadCard");
             const double embed = runs.timeOf("BM_EmbedCard"), embedNaive = runs.timeOf("BM_QImageEmbedCard");
             if (read > 0 && readNaive > 0)
                 figures.higher("card read ratio to QImage", readNaive / read, "x", 1.0);
             if (embed > 0 && embedNaive > 0)
                 figures.higher("card embed ratio to QImage", embedNaive / embed, "x", 1.0);
         }});
}
