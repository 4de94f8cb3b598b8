/*
 * Stocks the fake service with a character card library and can open one of its cards in the
 * editor. prepareCharacterCards signs in, seeds the demo cards and adds four more that cover the
 * picture, no-picture and no-name cases. characterCardEditorSeed looks one of those four up by id,
 * so it gives an empty result unless the preparation ran on the same service. The card travels
 * from the service's JSON through text into the application's own type before it is handed over as
 * a seed.
 */
#include "character_cards/character_card_shots.h"

#include "features/character_cards/api/character_card_registration.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_editor_seed.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/page/page_harness.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <boost/json.hpp>
#include <simdjson.h>

namespace orvane::screenshots {

using namespace orvane::charactercards;

namespace {

// A 2:3 picture: a gradient sky with a sun and a horizon, as a cover.
QByteArray paintedCover(QColor top, QColor bottom, QColor sun, const char *format)
{
    QImage image(400, 600, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(260, 230), 70, 70);
    // darker(160) divides the brightness by 1.6, so the hills stand out from the sky's lower
    // colour, which they are derived from.
    p.setBrush(bottom.darker(160));
    // The outline starts and ends in the bottom corners, so the fill reaches the lower edge.
    QPolygonF hills{{0, 600}, {0, 420}, {120, 360}, {240, 430}, {330, 380}, {400, 410}, {400, 600}};
    p.drawPolygon(hills);
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString userIdOf(test::PageHarness &page)
{
    test::FakeAccount *account = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    return account ? account->id : QString();
}

} // namespace

void prepareCharacterCards(test::PageHarness &page)
{
    // The cache belongs to the process and not to the page, so covers from an earlier shot would
    // otherwise carry over.
    CharacterCardCoverCache::resetForTests();
    registerCharacterCardProviders(page.container().registry());
    page.signIn();
    const QString me = userIdOf(page);
    test::seedDemoCharacterCards(page.service(), me);
    test::FakeCharacterCards &cards = test::fakeCharacterCards(page.service());
    // Covers are stored first, under the ids that the cards below name in coverImageId. The format
    // painted and the type given must agree; the second call leaves the type to the default.
    cards.putCover(QStringLiteral("cov_shot_dawn"),
                   paintedCover(QColor(0xF6, 0xB3, 0x8E), QColor(0x6B, 0x5B, 0x95), QColor(0xFF, 0xE8, 0xC2), "JPEG"),
                   QStringLiteral("image/jpeg"));
    cards.putCover(QStringLiteral("cov_shot_sea"),
                   paintedCover(QColor(0x8E, 0xC5, 0xFC), QColor(0x1E, 0x3C, 0x72), QColor(0xFF, 0xFF, 0xFF), "PNG"));
    // The name is three spaces, blank without being empty, so a plain check for an empty string
    // would miss it.
    cards.addCard(me, QStringLiteral("cc_shot_blank"), QStringLiteral("   "),
                  {{"systemPrompt", "没有名字的角色卡。\n仍然可以编辑和导出。"}});
    cards.addCard(
        me, QStringLiteral("cc_shot_prompt"), QStringLiteral("周报整理员"),
        {{"systemPrompt", "## 系统指令\n把一周的提交、会议纪要和任务进度整理成周报，\n先写结论，再列风险。"}});
    cards.addCard(me, QStringLiteral("cc_shot_sea"), QStringLiteral("海边的讲故事人"),
                  {{"roleTag", "故事"}, {"description", "用海浪的节奏讲睡前故事"}, {"coverImageId", "cov_shot_sea"}});
    // The long role tag tests how the card's face handles a label that may not fit.
    cards.addCard(me, QStringLiteral("cc_shot_dawn"), QStringLiteral("晨间计划教练"),
                  {{"roleTag", "效率与习惯养成的长标签"},
                   {"description", "每天早上帮你排三件最重要的事"},
                   {"coverImageId", "cov_shot_dawn"}});
}

QVariantMap characterCardEditorSeed(test::PageHarness &page)
{
    test::FakeCharacterCards &cards = test::fakeCharacterCards(page.service());
    const boost::json::object *wire = cards.card(QStringLiteral("cc_shot_dawn"));
    if (!wire)
        return {};
    simdjson::dom::parser parser;
    // The service holds boost::json while fromJson reads simdjson, so the card goes through text.
    const std::string text = boost::json::serialize(*wire);
    // The element refers to memory owned by the parser, so the parser must live until the card has
    // been built.
    simdjson::dom::element root = parser.parse(text);
    const CharacterCard card = CharacterCard::fromJson(root.get_object());
    const QString opening =
        page.container().read(characterCardEditorSeedsProvider)->put(CharacterCardEditorSeed::edit(card));
    return {{QStringLiteral("opening"), opening}};
}

} // namespace orvane::screenshots
