/*
 * Checks which operations move a confirmation from one phase to another and which are ignored. A
 * helper brings a new machine into a starting phase, a table applies one operation to it and
 * compares phase and error, and a last test covers the result of beginSubmit and the printed form.
 */
#include "features/tasks/application/confirm_item_machine.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Uses the machine's own operations to get there, then checks the phase, so a broken path shows up
// here and not as a wrong table row.
ConfirmItemMachine in(ConfirmPhase phase)
{
    ConfirmItemMachine m(QStringLiteral("i1"));
    const ApiException error(QStringLiteral("X"), QStringLiteral("x"));
    switch (phase) {
    case ConfirmPhase::idle:
        break;
    case ConfirmPhase::pressing:
        m.beginPress();
        break;
    case ConfirmPhase::submitting:
        m.beginPress();
        m.beginSubmit();
        break;
    case ConfirmPhase::authoritativeConfirmed:
        m.beginPress();
        m.markAuthoritative();
        break;
    case ConfirmPhase::failed:
        m.beginPress();
        // Failing straight from pressing is accepted too, which this path relies on; the table
        // itself only fails from submitting among the phases that accept it.
        m.markFailed(error);
        break;
    }
    EXPECT_EQ(m.phase(), phase);
    return m;
}

TEST(ConfirmItemMachine, Transitions)
{
    using P = ConfirmPhase;
    // Unscoped, so a failing case can print the operation as a number: 0 is press and 5 is reset.
    enum Op { press, cancel, submit, authoritative, fail, reset };
    // An ignored operation has the same phase in from and to. The error lives only in the failed
    // phase: pressing again or resetting clears it, while a late authoritative mark leaves both
    // phase and error in place.
    struct Case {
        P from;
        Op op;
        P to;
        bool hasError;
    } cases[] = {
        {P::idle, press, P::pressing, false},
        {P::failed, press, P::pressing, false},
        {P::authoritativeConfirmed, press, P::authoritativeConfirmed, false},
        {P::submitting, press, P::submitting, false},
        {P::pressing, cancel, P::idle, false},
        {P::submitting, cancel, P::submitting, false},
        {P::idle, submit, P::idle, false},
        {P::pressing, submit, P::submitting, false},
        {P::submitting, submit, P::submitting, false},
        {P::submitting, authoritative, P::authoritativeConfirmed, false},
        {P::pressing, authoritative, P::authoritativeConfirmed, false},
        {P::failed, authoritative, P::failed, true},
        {P::idle, fail, P::idle, false},
        {P::submitting, fail, P::failed, true},
        {P::authoritativeConfirmed, fail, P::authoritativeConfirmed, false},
        {P::failed, reset, P::idle, false},
        {P::authoritativeConfirmed, reset, P::idle, false},
    };
    for (const Case &c : cases) {
        ConfirmItemMachine m = in(c.from);
        const ApiException error(QStringLiteral("TASK_FROZEN"), QStringLiteral("冻结"));
        switch (c.op) {
        case press:
            m.beginPress();
            break;
        case cancel:
            m.cancelPress();
            break;
        case submit:
            m.beginSubmit();
            break;
        case authoritative:
            m.markAuthoritative();
            break;
        case fail:
            m.markFailed(error);
            break;
        case reset:
            m.reset();
            break;
        }
        EXPECT_EQ(m.phase(), c.to) << m.toString().toStdString() << " op " << c.op;
        EXPECT_EQ(m.error().has_value(), c.hasError) << m.toString().toStdString() << " op " << c.op;
    }
}

// beginSubmit returns true only for the step from pressing to submitting. A caller that sends on
// true therefore sends once, even when it asks twice.
TEST(ConfirmItemMachine, SubmitsOnceAndPrints)
{
    ConfirmItemMachine m(QStringLiteral("i9"));
    EXPECT_FALSE(m.beginSubmit());
    m.beginPress();
    EXPECT_TRUE(m.beginSubmit());
    EXPECT_FALSE(m.beginSubmit());
    EXPECT_EQ(m.toString(), QStringLiteral("ConfirmItemMachine(i9, submitting)"));
}

} // namespace
} // namespace orvane
