#include "core/text/first_grapheme.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A cut keeps whole user-perceived characters: it never ends inside a
// surrogate pair, a ZWJ sequence, a flag or a letter with its marks.
TEST(FirstGraphemes, CutsOnlyAtGraphemeBoundaries)
{
    const QString family = QString::fromUtf8("👨‍👩‍👧"); // three people joined, 8 UTF-16 units
    const QString flag = QString::fromUtf8("🇨🇳");                   // two regional indicators
    const QString accented = QString::fromUtf8("e\u0301\u0323");    // e with two combining marks
    const QString face = QString::fromUtf8("😀");                    // one surrogate pair
    struct Case {
        const char *what;
        QString text;
        int count;
        QString head;
        bool cut;
    } cases[] = {
        {"shorter than the count", QStringLiteral("早上好"), 80, QStringLiteral("早上好"), false},
        {"exactly the count", QString(80, u'x'), 80, QString(80, u'x'), false},
        {"one over", QString(81, u'x'), 80, QString(80, u'x'), true},
        {"ZWJ sequence at the cut", QString(79, u'a') + family + family, 80, QString(79, u'a') + family, true},
        {"flag at the cut", QString(79, u'a') + flag + flag, 80, QString(79, u'a') + flag, true},
        {"combining marks at the cut", QString(79, u'a') + accented + QStringLiteral("b"), 80,
         QString(79, u'a') + accented, true},
        {"surrogate pair at the cut", QString(79, u'a') + face + face, 80, QString(79, u'a') + face, true},
        {"emoji counted once each", QString(3, u'a') + family + flag + face, 5, QString(3, u'a') + family + flag, true},
        {"empty", QString(), 80, QString(), false},
        {"no characters asked", QStringLiteral("abc"), 0, QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool cut = !c.cut;
        EXPECT_EQ(firstGraphemes(c.text, c.count, &cut), c.head);
        EXPECT_EQ(cut, c.cut);
    }
}

} // namespace
} // namespace orvane
