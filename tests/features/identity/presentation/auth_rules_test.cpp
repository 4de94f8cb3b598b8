// The sign-in page's rules as plain functions: the password filter, the
// countdown clamp and texts, the error card's lines, the backdrop's drift and
// the splash's frames.
#include "core/platform/platform_channels.h"
#include "features/identity/application/auth_page_state.h"
#include "features/identity/presentation/auth_page/ascii_password_filter.h"
#include "features/identity/presentation/auth_page/auth_backdrop.h"
#include "features/identity/presentation/auth_page/auth_fields.h"
#include "features/identity/presentation/auth_page/auth_motion.h"
#include "support/manual_clock.h"
#include "support/software_window.h"

#include <QPainter>
#include <QQuickItem>
#include <QRadialGradient>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane::test {
namespace {

using namespace orvane::identity;

// The filter keeps "!" to "~", so space and DEL are dropped as well as everything outside ASCII.
// The new caret is the old one, held inside the text, minus the units removed before it.
TEST(AsciiPasswordFilter, KeepsVisibleAsciiAndMovesTheCaretBackByWhatWasRemovedBeforeIt)
{
    struct Case {
        QString text;
        int caret;
        QString kept;
        int keptCaret;
        bool rejected;
    };
    // Carets count UTF-16 units. In the paste case, caret 8 has a space, a Chinese character and a
    // tab before it, so it becomes 8 - 3 = 5. Caret 99 in a text of four units is first held at 4,
    // then loses two and ends at 2.
    const Case cases[] = {
        {"abc", 3, "abc", 3, false},
        {"!~09AZaz", 4, "!~09AZaz", 4, false},
        // three letters, a space and a Chinese character, typed at the end
        {QString::fromUtf8("abc 中"), 5, "abc", 3, true},
        // removed before the caret: the caret stays behind the same kept character
        {QString::fromUtf8("中ab"), 2, "ab", 1, true},
        {QString::fromUtf8("a 中bcd"), 4, "abcd", 2, true},
        // removed after the caret: it stays where it was
        {QString::fromUtf8("ab中 cd"), 2, "abcd", 2, true},
        // a paste in the middle, caret after the pasted text
        {QString::fromUtf8("ab x中y\tcd"), 8, "abxycd", 5, true},
        // a supplementary-plane character is two units, both dropped
        {QString::fromUtf8("a😀b"), 3, "ab", 1, true},
        {QString::fromUtf8("   "), 3, "", 0, true},
        {QString("a\u007Fb"), 3, "ab", 2, true},
        // a caret outside the text is held inside it
        {QString::fromUtf8("ab 中"), 99, "ab", 2, true},
        {QString::fromUtf8("ab 中"), -4, "ab", 0, true},
    };
    for (const Case &k : cases) {
        // The trace adds the input text to a failure, which otherwise wouldn't tell which case
        // broke.
        SCOPED_TRACE(k.text.toStdString());
        const AsciiFilterResult r = filterAsciiPassword(k.text, k.caret);
        EXPECT_EQ(r.text, k.kept);
        EXPECT_EQ(r.caret, k.keptCaret);
        EXPECT_EQ(r.rejected, k.rejected);
    }
}

TEST(DigitFilter, KeepsAsciiDigitsOnly)
{
    EXPECT_EQ(filterDigits("12a3 4", 6), (AsciiFilterResult{"1234", 4, true}));
    // QChar::isDigit() accepts full-width digits, so the filter has to compare with '0' to '9'
    // itself. The dropped digit stood before the caret, which moves from 2 to 1.
    EXPECT_EQ(filterDigits(QString::fromUtf8("１2"), 2), (AsciiFilterResult{"2", 1, true}))
        << "full-width digits are no code";
    EXPECT_EQ(filterDigits("123456", 3), (AsciiFilterResult{"123456", 3, false}));
}

TEST(ResendCountdown, ClampsTheServicesDelayAndWordsTheRow)
{
    // The delay is held between 1 and 900 seconds, so even zero or a negative value gives a
    // countdown of one second. The smallest int is written as a subtraction because 2147483648
    // alone doesn't fit an int.
    for (const auto &[in, out] : std::vector<std::pair<int, int>>{
             {0, 1}, {-1, 1}, {-2147483647 - 1, 1}, {1, 1}, {30, 30}, {900, 900}, {901, 900}, {5000, 900}}) {
        EXPECT_EQ(clampResendSeconds(in), out) << in;
    }
    // At zero seconds the flag picks between the verification and the reset wording; above zero
    // the remaining seconds are shown instead.
    EXPECT_EQ(resendLeadText(0, false), "没有收到验证码？");
    EXPECT_EQ(resendLeadText(0, true), "没有收到重置码？");
    EXPECT_EQ(resendLeadText(12, true), "12 秒后可重新发送");
    EXPECT_EQ(resendButtonText(0, false), "重新发送");
    EXPECT_EQ(resendButtonText(7, false), "重新发送（7 s）");
    // A request under way takes precedence over the countdown: seven seconds are left, yet the
    // button says it is sending.
    EXPECT_EQ(resendButtonText(7, true), "正在发送…");
}

TEST(AuthErrorLines, GivesTheSentenceAndTheCodeOrTypeLine)
{
    // A null exception pointer means no error and gives two empty lines.
    EXPECT_EQ(authErrorLines(nullptr), AuthErrorLines{});
    // The sentence is chosen by the error code; the service's own text "taken" doesn't appear. The
    // request id follows the code in the detail line.
    EXPECT_EQ(authErrorLines(std::make_exception_ptr(ApiException("AUTH_EMAIL_TAKEN", "taken", 409, QString("req-7")))),
              (AuthErrorLines{"该邮箱已被注册。", "错误码 AUTH_EMAIL_TAKEN · req-7"}));
    EXPECT_EQ(authErrorLines(std::make_exception_ptr(ApiException("RATE_LIMITED", "slow down", 429))),
              (AuthErrorLines{"操作过于频繁，请稍后再试。", "错误码 RATE_LIMITED"}))
        << "without a request id nothing follows the code";
    EXPECT_EQ(authErrorLines(std::make_exception_ptr(LocalCheckFailure("请输入 6 位数字重置码。"))),
              (AuthErrorLines{"请输入 6 位数字重置码。", "错误码 VALIDATION_FAILED"}))
        << "a local check shows its own message";
    // An exception of an unknown kind keeps its what() text in the message, and its detail line
    // names the type as written in C++. With GCC and Clang, typeid().name() alone gives a mangled
    // name.
    const AuthErrorLines other = authErrorLines(std::make_exception_ptr(std::logic_error("state broke")));
    EXPECT_TRUE(other.message.contains("state broke")) << other.message.toStdString();
    EXPECT_EQ(other.detail, "异常类型 std::logic_error");
    const AuthErrorLines missing = authErrorLines(std::make_exception_ptr(MissingPluginException("orvane/x", "m")));
    EXPECT_TRUE(missing.detail.startsWith("错误码 "))
        << "a known client failure has a code: " << missing.detail.toStdString();
}

// The alignment is the fraction of the viewport's height at which the field should come to rest.
// It shrinks with the share of the screen the keyboard covers: half covered gives 0.45 × 0.5 =
// 0.225, and it never falls below 0.12.
TEST(FieldReveal, AlignsTheFocusedFieldAboveTheKeyboardWithinTheContent)
{
    EXPECT_DOUBLE_EQ(revealAlignment(800, 0), 0.45);
    EXPECT_DOUBLE_EQ(revealAlignment(800, 400), 0.225);
    EXPECT_DOUBLE_EQ(revealAlignment(800, 790), 0.12) << "clamped below";
    EXPECT_DOUBLE_EQ(revealAlignment(800, 2000), 0.12) << "an inset above the screen";
    EXPECT_DOUBLE_EQ(revealAlignment(0, 0), 0.45) << "a screen of no height counts as 1";
    // The field's position minus 0.45 × 600 = 270 gives 630. The result is held between 0 and
    // content height minus viewport height: 1900 - 270 = 1630 becomes 2000 - 600 = 1400, and where
    // the content is shorter than the viewport that upper limit is 0.
    EXPECT_DOUBLE_EQ(revealContentY(900, 600, 2000, 800, 0), 900 - 0.45 * 600);
    EXPECT_DOUBLE_EQ(revealContentY(100, 600, 2000, 800, 0), 0) << "never above the content";
    EXPECT_DOUBLE_EQ(revealContentY(1900, 600, 2000, 800, 0), 1400) << "never past its end";
    EXPECT_DOUBLE_EQ(revealContentY(300, 600, 500, 800, 0), 0) << "content shorter than the viewport";
}

TEST(BackdropPhase, DriftsOnlyOnShortTicksAndWrapsAtTwoHundredPi)
{
    // The phase moves 0.72 per second. A tick of zero, negative or overlong time leaves it where
    // it is instead of making the glows jump.
    EXPECT_DOUBLE_EQ(BackdropPhase::advance(0.35, 0.033), 0.35 + 0.72 * 0.033);
    EXPECT_DOUBLE_EQ(BackdropPhase::advance(0.35, 0.25), 0.35) << "a stalled event loop";
    EXPECT_DOUBLE_EQ(BackdropPhase::advance(0.35, 0), 0.35);
    EXPECT_DOUBLE_EQ(BackdropPhase::advance(0.35, -0.1), 0.35);
    // The step of 0.072 passes the period by 0.062, and the phase goes on from there instead of
    // restarting at 0. The tolerance covers the rounding of a subtraction near a much larger
    // number.
    EXPECT_NEAR(BackdropPhase::advance(BackdropPhase::period - 0.01, 0.1), 0.072 - 0.01, 1e-9);
}

TEST(BackdropPhase, TicksOnlyWithMotionShownAndInFrontAndResumesWhereItStopped)
{
    ManualClock clock;
    int repaints = 0;
    BackdropPhase phase([&repaints] { ++repaints; });
    phase.setMotionAllowed(true);
    phase.setTickersEnabled(true);
    EXPECT_TRUE(phase.running());
    // 330 ms are ten ticks of 33 ms, hence the ten steps expected below.
    clock.advance(330);
    const double step = 0.72 * 0.033;
    EXPECT_NEAR(phase.phase(), BackdropPhase::start + 10 * step, 1e-9);

    phase.setForeground(false);
    EXPECT_FALSE(phase.running());
    const double parked = phase.phase();
    clock.advance(5 * 60 * 1000); // minutes in the background
    EXPECT_DOUBLE_EQ(phase.phase(), parked);
    phase.setForeground(true);
    clock.advance(33);
    EXPECT_NEAR(phase.phase(), parked + step, 1e-9) << "one normal step, not the minutes away";

    // Motion, tickers and foreground must all be on for the timer to run. Each is switched off in
    // turn while the other two allow it.
    phase.setMotionAllowed(false);
    EXPECT_FALSE(phase.running());
    clock.advance(1000);
    phase.setMotionAllowed(true);
    phase.setTickersEnabled(false);
    EXPECT_FALSE(phase.running());
    phase.setTickersEnabled(true);
    EXPECT_TRUE(phase.running());
    // Ten ticks before the pause and one after it make at least eleven repaints.
    EXPECT_GT(repaints, 10);
}

TEST(AtmosphereGlow, FollowsThePhaseAndTheBrightness)
{
    // At phase 0 the centres sit at plain fractions of the size: 0.28 × 1000 = 280 for the first
    // glow, and 0.68 × 1000 = 680 by 0.78 × 500 = 390 for the second.
    const AtmosphereGlow a = atmosphereGlow(0, 1000, 500, 0, false);
    EXPECT_DOUBLE_EQ(a.cx, 280);
    EXPECT_DOUBLE_EQ(a.cy, 500 * 0.27);
    EXPECT_DOUBLE_EQ(a.radius, 420);
    EXPECT_DOUBLE_EQ(a.alpha, 0.08);
    const AtmosphereGlow b = atmosphereGlow(1, 1000, 500, 0, true);
    EXPECT_DOUBLE_EQ(b.cx, 680);
    EXPECT_DOUBLE_EQ(b.cy, 390);
    EXPECT_DOUBLE_EQ(b.radius, 380);
    EXPECT_DOUBLE_EQ(b.alpha, 0.10);
}

// The glows as a painter draws them straight over the window's white, each
// a radial gradient over its circle.
QImage paintedGlows(QSize size, double phase, bool dark, const QColor &accent, const QColor &green)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        const AtmosphereGlow g = atmosphereGlow(i, size.width(), size.height(), phase, dark);
        // The second glow is painted over the first. Where they overlap the order affects the
        // blend, so it has to match the item's.
        QColor c = i == 0 ? accent : green;
        QRadialGradient gradient(QPointF(g.cx, g.cy), g.radius);
        c.setAlphaF(float(g.alpha));
        gradient.setColorAt(0, c);
        // The middle stop keeps 36% of the centre's alpha: 0.08 becomes 0.0288. The glow therefore
        // falls off quickly at first and then slowly to nothing at the circle's edge.
        c.setAlphaF(float(0.36 * g.alpha));
        gradient.setColorAt(0.45, c);
        c.setAlphaF(0);
        gradient.setColorAt(1, c);
        painter.setBrush(gradient);
        painter.drawEllipse(QPointF(g.cx, g.cy), g.radius, g.radius);
    }
    return image;
}

TEST(AuthAtmosphere, DrawsTheGlowsAPainterDrawsAndFollowsTheLook)
{
    // With time moved by hand the drift stands still between grabbing the window and painting the
    // reference, so both use the same phase.
    ManualClock clock;
    const QSize size(900, 600);
    auto window = test::showSoftwareWindow(size);
    AuthAtmosphere atmosphere;
    // This sets only the visual parent; the item stays owned by the stack. Declared after the
    // window, it is destroyed first.
    atmosphere.setParentItem(window->contentItem());
    atmosphere.setSize(size);
    const QColor accent(0x4f, 0x6b, 0xff);
    const QColor green(0x34, 0xc7, 0x59);
    // Returns the largest difference in one colour channel over every third pixel both ways, 300 ×
    // 200 samples here. Both images are converted to the same format first, so their values
    // compare directly.
    auto largestDifference = [&](bool dark) {
        const QImage shown = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        const QImage want =
            paintedGlows(size, atmosphere.phase(), dark, accent, green).convertToFormat(QImage::Format_ARGB32);
        int largest = 0;
        for (int y = 0; y < size.height(); y += 3) {
            for (int x = 0; x < size.width(); x += 3) {
                const QRgb p = shown.pixel(x, y);
                const QRgb q = want.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return largest;
    };
    // Two steps out of 255 leave room for rounding between the two ways of drawing, but not for a
    // misplaced glow.
    EXPECT_LE(largestDifference(false), 2);

    // A drift step moves the glows; a dark look draws them brighter.
    clock.advance(20 * BackdropPhase::tickMs);
    atmosphere.setDark(true);
    EXPECT_LE(largestDifference(true), 2);
    const QImage dark = window->grabWindow();
    atmosphere.setDark(false);
    // The clock hasn't moved since the dark frame was grabbed, so the change of look alone must
    // make the difference.
    EXPECT_NE(window->grabWindow(), dark);
}

TEST(AuthMotion, SplashEndsAtRestAndTheAuraRestsStillWithoutAnimations)
{
    // The two ends are checked exactly: the start is hidden and shifted, and the end must leave no
    // remainder, as the page rests there.
    const SplashFrame start = splashFrame(0);
    EXPECT_DOUBLE_EQ(start.markOpacity, 0);
    EXPECT_DOUBLE_EQ(start.markDrop, 10);
    EXPECT_DOUBLE_EQ(start.wingScale, 0.72);
    EXPECT_DOUBLE_EQ(start.textOpacity, 0);
    const SplashFrame end = splashFrame(1);
    EXPECT_DOUBLE_EQ(end.markOpacity, 1);
    EXPECT_DOUBLE_EQ(end.markScale, 1);
    EXPECT_DOUBLE_EQ(end.markDrop, 0);
    EXPECT_DOUBLE_EQ(end.wingX, 0);
    EXPECT_DOUBLE_EQ(end.wingScale, 1);
    EXPECT_DOUBLE_EQ(end.textOpacity, 1);
    EXPECT_DOUBLE_EQ(end.textDrop, 0);

    // The second argument switches movement. Without it lift and scale stay at rest, while the
    // glow's alpha is still worked out from t: 0.14 × (0.65 + 0.175) = 0.1155.
    const BrandAura still = brandAura(0.5, false, true);
    EXPECT_DOUBLE_EQ(still.markLift, 0);
    EXPECT_DOUBLE_EQ(still.wingY, 0);
    EXPECT_DOUBLE_EQ(still.wingScale, 1);
    EXPECT_NEAR(still.accentAlpha, 0.14 * (0.65 + 0.35 * 0.5), 1e-12) << "the glows still follow t";
    const BrandAura moving = brandAura(1, true, false);
    // Negative means upwards, as y grows downwards in Qt Quick.
    EXPECT_NEAR(moving.markLift, -1.1, 1e-12);
    EXPECT_NEAR(moving.wingScale, 1.035, 1e-12);
    EXPECT_NEAR(moving.goldAlpha, 0.22 * 0.6, 1e-12);
}

} // namespace
} // namespace orvane::test
