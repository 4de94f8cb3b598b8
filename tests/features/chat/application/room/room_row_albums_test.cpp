// The room's albums: which neighbouring images make one row, and the size
// each row gets in the scan.
#include "features/chat/application/room/room_row_albums.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace orvane::chat {
namespace {

ChatMessage image(const char *id, const char *group, const char *sender = "u1", bool recalled = false)
{
    ChatMessage m;
    m.id = QString::fromLatin1(id);
    m.kind = ChatMessageKind::image;
    m.recalled = recalled;
    boost::json::object body;
    if (group)
        body["groupId"] = group;
    m.body = std::move(body);
    ChatUser u;
    u.id = QString::fromLatin1(sender);
    m.sender = u;
    return m;
}

struct AlbumRows {
    QList<ChatMessage> items;
    const ChatMessage &at(int i) const { return items[i]; }
};

TEST(RoomRowAlbums, GroupsAndRuns)
{
    EXPECT_EQ(albums::groupOf(image("a", "g")), QStringLiteral("g"));
    EXPECT_FALSE(albums::groupOf(image("a", "")));
    EXPECT_FALSE(albums::groupOf(image("a", nullptr)));
    EXPECT_FALSE(albums::groupOf(image("a", "g", "u1", true))) << "a recalled image leaves its album";
    ChatMessage text = image("t", "g");
    text.kind = ChatMessageKind::text;
    EXPECT_FALSE(albums::groupOf(text));

    EXPECT_TRUE(albums::sameRun(image("a", "g"), image("b", "g")));
    EXPECT_FALSE(albums::sameRun(image("a", "g"), image("b", "h")));
    EXPECT_FALSE(albums::sameRun(image("a", "g", "u1"), image("b", "g", "u2")));
}

TEST(RoomRowAlbums, ScanGivesEachRowItsAlbumSize)
{
    // a b c: one album of three; d alone (another group); e f: another sender's two.
    const AlbumRows rows{{image("a", "g"), image("b", "g"), image("c", "g"), image("d", "h"), image("e", "k", "u2"),
                          image("f", "k", "u2")}};
    std::vector<int> len;
    QHash<QString, QList<ChatMessage>> found;
    albums::scan(rows, 0, int(rows.items.size()), len, found);
    EXPECT_EQ(len, (std::vector<int>{3, 0, 0, 1, 2, 0}));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.value(QStringLiteral("a")).size(), 3);
    EXPECT_EQ(found.value(QStringLiteral("e")).size(), 2);

    // A window that cuts an album keeps only what it holds.
    albums::scan(rows, 2, 5, len, found);
    EXPECT_EQ(len, (std::vector<int>{1, 1, 1}));

    // The stamp follows what an album row shows.
    const QList<ChatMessage> album = found.value(QStringLiteral("a"));
    QList<ChatMessage> failed = album;
    failed[1].failed = true;
    EXPECT_EQ(albums::stampOf(album), albums::stampOf(QList<ChatMessage>(album)));
    EXPECT_NE(albums::stampOf(album), albums::stampOf(failed));
}

} // namespace
} // namespace orvane::chat
