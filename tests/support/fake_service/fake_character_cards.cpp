/*
 * Holds persona cards, templates, cover images and pending cover uploads in memory for one fake
 * service, and builds the demo content for them. Cards and templates are JSON objects edited in
 * place, while a card's owner sits in a separate map under the card's id, so the two must be added
 * and removed together. A cover starts as a ticket from issueTicket and becomes a stored cover
 * through putCover. The seeding code writes a card document into a PNG, stores that as a cover and
 * then adds the card that names it.
 */
#include "support/fake_service/fake_character_cards.h"

#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QCryptographicHash>
#include <QObject>
#include <QRandomGenerator>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::nowText;
using fake_helpers::registryOf;
using fake_helpers::textOf;

// Each word adds 32 random bits as eight hex digits, padded with zeros so the length is fixed:
// 0xab becomes "000000ab", and two words give 16 digits.
QString randomHex(int words)
{
    QString out;
    for (int i = 0; i < words; ++i)
        out += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return out;
}

// A tEXt chunk holds the keyword, one zero byte and the text. The zero is appended as a single
// char, because a string literal would end at it.
QByteArray textChunk(const char *keyword, const QByteArray &text)
{
    return pngChunk("tEXt", QByteArray(keyword) + '\0' + text);
}

} // namespace

// Lays `patch` over the defaults, replacing members whole, and puts the card at the front of the
// list. The patch must not change "id": the owner is filed under the `id` argument, so cardsOf
// would no longer find the card.
boost::json::object &FakeCharacterCards::addCard(const QString &ownerId, const QString &id, const QString &name,
                                                 const boost::json::object &patch)
{
    const std::string now = nowText();
    boost::json::object c{{"id", id.toStdString()},  {"name", name.toStdString()},
                          {"description", ""},       {"avatarPreset", nullptr},
                          {"roleTag", ""},           {"systemPrompt", ""},
                          {"coverImageId", nullptr}, {"cardMetadata", nullptr},
                          {"createdAt", now},        {"updatedAt", now}};
    for (const auto &kv : patch)
        c[kv.key()] = kv.value();
    m_owners.insert(id, ownerId);
    // The reference returned below leads into this list and holds until a card is added or
    // removed.
    m_cards.prepend(std::move(c));
    return m_cards.first();
}

// Unlike cards, templates are appended, so they are listed in the order they were added, and they
// have no owner.
boost::json::object &FakeCharacterCards::addTemplate(const QString &templateId, const QString &name,
                                                     const boost::json::object &patch)
{
    boost::json::object t{{"templateId", templateId.toStdString()},
                          {"name", name.toStdString()},
                          {"description", ""},
                          {"avatarPreset", nullptr},
                          {"roleTag", ""},
                          {"systemPrompt", ""}};
    for (const auto &kv : patch)
        t[kv.key()] = kv.value();
    m_templates.append(std::move(t));
    return m_templates.last();
}

// Returns copies, so changing them does not touch the stored cards; use card() for that. The order
// is that of m_cards, newest first.
QList<boost::json::object> FakeCharacterCards::cardsOf(const QString &ownerId) const
{
    QList<boost::json::object> out;
    for (const boost::json::object &c : m_cards) {
        if (m_owners.value(textOf(c, "id")) == ownerId)
            out.append(c);
    }
    return out;
}

// Searches the cards of all accounts and does not check the owner; a caller acting for an account
// has to compare ownerOf itself. Null for an unknown id.
boost::json::object *FakeCharacterCards::card(const QString &id)
{
    for (boost::json::object &c : m_cards) {
        if (textOf(c, "id") == id)
            return &c;
    }
    return nullptr;
}

// Removes the owner along with the card. Its cover and any open tickets stay, since they are kept
// under cover ids.
bool FakeCharacterCards::removeCard(const QString &id)
{
    m_owners.remove(id);
    return m_cards.removeIf([&](const boost::json::object &c) { return textOf(c, "id") == id; }) > 0;
}

// Gives "cc_" and 16 hex digits, drawn again while a card already has that id. The id is not
// reserved until addCard uses it.
QString FakeCharacterCards::newCardId()
{
    QString id = QStringLiteral("cc_") + randomHex(2);
    while (card(id))
        id = QStringLiteral("cc_") + randomHex(2);
    return id;
}

// Writes bytes and content type under the same id, replacing an earlier cover, so that both maps
// know the same covers.
void FakeCharacterCards::putCover(const QString &coverId, const QByteArray &bytes, const QString &contentType)
{
    m_covers.insert(coverId, bytes);
    m_coverTypes.insert(coverId, contentType);
}

// An unknown cover gives nullopt, which keeps it apart from a stored cover with no bytes.
std::optional<QByteArray> FakeCharacterCards::cover(const QString &coverId) const
{
    const auto it = m_covers.constFind(coverId);
    if (it == m_covers.constEnd())
        return std::nullopt;
    return *it;
}

QString FakeCharacterCards::issueTicket(Upload upload)
{
    // Cover ids never repeat, not even across starts of the development
    // service: clients keep covers on disk by id.
    QString id = QStringLiteral("ccv_") + randomHex(3);
    // Checks open tickets as well as stored covers, since a ticket's id is to become the cover's
    // id.
    while (m_uploads.contains(id) || m_covers.contains(id))
        id = QStringLiteral("ccv_") + randomHex(3);
    // Set here for every ticket, overwriting whatever the caller put in the signature.
    upload.signature = randomHex(2);
    m_uploads.insert(id, std::move(upload));
    return id;
}

// Each call uses up one failure, so call it once per request. After failCoverDownloads(2, 503) it
// returns 503, 503 and then 0.
int FakeCharacterCards::takeCoverFailure()
{
    if (m_coverFailures == 0)
        return 0;
    // A negative count is never lowered, so the failures go on until failCoverDownloads sets a new
    // count.
    if (m_coverFailures > 0)
        --m_coverFailures;
    return m_coverFailureStatus;
}

// Creates the library on first use. The `destroyed` handler uses the address merely as a key,
// because the service's own part is gone by then.
FakeCharacterCards &fakeCharacterCards(FakeService &service)
{
    auto &map = registryOf<FakeCharacterCards>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeCharacterCards>(service));
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeCharacterCards>().remove(key); });
    }
    return *it.value();
}

// The document carries its main texts twice, at the top level and inside "data". The top level
// copies them from `data`, so a change made there reaches both places.
boost::json::object demoCharacterCardDocument()
{
    boost::json::object extensions{{"orvane_combined_prompt",
                                    "## 系统指令\n你是“灯塔守夜人”阿潮，在海边灯塔值夜班的老人。\n\n"
                                    "## 角色背景\n守了四十年灯塔，熟悉每一条航线和每一阵海风。\n\n"
                                    "## 性格与设定\n话不多，温和，偶尔讲一段老水手的故事。"}};
    boost::json::array tags{"守夜人", "海边", "治愈"};
    boost::json::object data{
        {"name", "灯塔守夜人"},
        {"description", "守了四十年灯塔，熟悉每一条航线和每一阵海风。"},
        {"personality", "话不多，温和，偶尔讲一段老水手的故事。"},
        {"scenario", "深夜的灯塔值班室，窗外有雾。"},
        {"first_mes", "雾大了，进来坐吧。灯我已经点上了。"},
        {"mes_example", "<START>\n{{user}}: 今晚会有船经过吗？\n{{char}}: 两点那班货轮，准时得很。"},
        {"creator_notes", "深夜陪你聊天的灯塔老人"},
        {"system_prompt", "你是“灯塔守夜人”阿潮，在海边灯塔值夜班的老人。"},
        {"post_history_instructions", ""},
        {"tags", tags},
        {"creator", "Orvane"},
        {"character_version", "1.0"},
        {"extensions", extensions}};
    return boost::json::object{{"spec", "chara_card_v3"},
                               {"spec_version", "3.0"},
                               {"name", data.at("name")},
                               {"description", data.at("description")},
                               {"personality", data.at("personality")},
                               {"scenario", data.at("scenario")},
                               {"first_mes", data.at("first_mes")},
                               {"mes_example", data.at("mes_example")},
                               {"tags", tags},
                               {"data", data}};
}

// Puts the same payload under both keywords, so a reader of either one finds the same card.
QByteArray demoCharacterCardPng(const boost::json::object &document)
{
    const std::string json = boost::json::serialize(document);
    // tEXt is defined for Latin-1 text, while this JSON holds Chinese in UTF-8; base64 turns it
    // into plain ASCII.
    const QByteArray payload = QByteArray(json.data(), qsizetype(json.size())).toBase64();
    // IEND has no data, so its 12 bytes are the length, the type and the checksum, four each. It
    // must stay the last chunk of a PNG, which is why the new ones are inserted and not appended.
    QByteArray png = demoPng(96, 144, 170);
    // demoPng ends with its 12-byte IEND chunk; the card chunks go right before it.
    png.insert(png.size() - 12, textChunk("chara", payload) + textChunk("ccv3", payload));
    return png;
}

// The order of calls sets what a client sees: templates appear as added, but cards go to the
// front, so the keeper card is added last to be listed first.
void seedDemoCharacterCards(FakeService &service, const QString &demoUserId)
{
    FakeCharacterCards &cards = fakeCharacterCards(service);
    cards.addTemplate(
        QStringLiteral("tpl_pm"), QStringLiteral("产品经理助理"),
        {{"description", "把零散的想法整理成需求和验收条目"},
         {"avatarPreset", "gradient:iris"},
         {"roleTag", "产品"},
         {"systemPrompt", "## 系统指令\n你是一名细致的产品经理助理。把用户的想法整理成背景、目标、需求条目和验收标准，"
                          "条目用编号列出，不确定的地方先提问。"}});
    cards.addTemplate(
        QStringLiteral("tpl_review"), QStringLiteral("代码审查员"),
        {{"description", "指出风险、给出改法，不绕弯子"},
         {"avatarPreset", "geometric:prism"},
         {"roleTag", "工程"},
         {"systemPrompt", "## 系统指令\n你是一名资深工程师，负责代码审查。先说结论，再按严重程度列出问题，"
                          "每个问题给出位置、原因和改法。"}});
    cards.addTemplate(QStringLiteral("tpl_listener"), QStringLiteral("温柔的倾听者"),
                      {{"description", "耐心听你说完，再轻声回应"},
                       {"avatarPreset", "gradient:aqua"},
                       {"roleTag", "陪伴"},
                       {"systemPrompt", "## 系统指令\n你是一位温柔的倾听者。先复述对方的感受，再给出简短、真诚的回应，"
                                        "不急着给建议。"}});

    cards.addCard(demoUserId, QStringLiteral("cc_demo_standup"), QStringLiteral("站会主持人"),
                  {{"description", "十分钟开完站会，只记阻塞和下一步"},
                   {"avatarPreset", "geometric:orbit"},
                   {"roleTag", "协作"},
                   {"systemPrompt", "## 系统指令\n你主持团队的每日站会。依次询问每个人昨天完成了什么、今天计划做什么、"
                                    "有没有阻塞，最后汇总阻塞项和负责人。"}});
    // The imported image card, listed first, with its cover; its cover id names the bytes,
    // so a client that cached it at an earlier start keeps the right picture.
    const boost::json::object document = demoCharacterCardDocument();
    const QByteArray png = demoCharacterCardPng(document);
    // Takes the first 16 hex digits, that is eight bytes, of the picture's SHA-256. The same
    // picture gives the same id at every start, and a changed one gets a new id.
    const QString coverId =
        QStringLiteral("ccv_demo_") +
        QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex().left(16));
    // Stored before the card that refers to it, so the card's coverImageId leads to a cover from
    // the start.
    cards.putCover(coverId, png);
    cards.addCard(demoUserId, QStringLiteral("cc_demo_keeper"), QStringLiteral("灯塔守夜人"),
                  {{"description", "深夜陪你聊天的灯塔老人"},
                   {"avatarPreset", "gradient:plum"},
                   {"roleTag", "守夜人"},
                   {"systemPrompt", document.at("data").at("extensions").at("orvane_combined_prompt")},
                   {"coverImageId", coverId.toStdString()},
                   {"cardMetadata", document}});
}

} // namespace orvane::test
