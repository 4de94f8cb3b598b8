// The lines of error blocks and the badge rule of the empty state.
#include "core/errors/api_exception.h"
#include "shared/widgets/states/state_rules.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;

namespace {

// Only an API error has a code, and with it a view detail. Other exceptions leave that line empty
// and name their C++ type in the state detail, even for a thrown int, which has no what().
TEST(StateRulesTest, ErrorBlocksDeriveTheirLinesFromTheError)
{
    // The two differ only in the trace id: without it, the separator and the brackets must vanish
    // as well.
    const ApiException withId(QStringLiteral("RATE_LIMITED"), QStringLiteral("slow"), 429, QStringLiteral("r-9"));
    const ApiException withoutId(QStringLiteral("RATE_LIMITED"), QStringLiteral("slow"), 429);
    struct Case {
        std::exception_ptr error;
        QString viewDetail;
        QString stateDetail;
    };
    const Case cases[] = {
        {std::make_exception_ptr(withId), QStringLiteral("错误码 RATE_LIMITED · 追踪 r-9"),
         QStringLiteral("错误码 RATE_LIMITED（r-9）")},
        {std::make_exception_ptr(withoutId), QStringLiteral("错误码 RATE_LIMITED"),
         QStringLiteral("错误码 RATE_LIMITED")},
        {std::make_exception_ptr(std::out_of_range("index 9")), QString(),
         QStringLiteral("异常类型 std::out_of_range")},
        {std::make_exception_ptr(42), QString(), QStringLiteral("异常类型 int")},
    };
    for (const Case &c : cases) {
        const ErrorInfo info = ErrorInfo::of(c.error);
        // Every error has a message, including one that carries no text of its own.
        EXPECT_FALSE(info.message.isEmpty());
        EXPECT_EQ(info.viewDetail, c.viewDetail);
        EXPECT_EQ(info.stateDetail, c.stateDetail);
    }
    EXPECT_EQ(ErrorInfo::of(std::make_exception_ptr(withId)).message, withId.userMessage());
    EXPECT_EQ(StateRules::viewDetail(QString(), QString()), QString()) << "no second line";
    // With a trace id but no code, the line holds the trace part alone, without a leading
    // separator.
    EXPECT_EQ(StateRules::viewDetail(QString(), QStringLiteral("r")), u"追踪 r");
}

// A blank or a lone middle dot counts as no text, just like an empty string.
TEST(StateRulesTest, TheBadgeShowsMeaningfulTextOnly)
{
    const std::pair<QString, bool> cases[] = {{QStringLiteral("3"), true},
                                              {QStringLiteral(" "), false},
                                              {QStringLiteral("·"), false},
                                              {QString(), false},
                                              {QStringLiteral("新"), true}};
    for (const auto &[text, shows] : cases)
        EXPECT_EQ(StateRules::badgeShowsText(text), shows) << text.toStdString();
}

} // namespace
