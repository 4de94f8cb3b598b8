/*
 * Moves one confirmation through its phases and guards each step by the phase it may start from.
 * The usual path is beginPress(), beginSubmit(), then markAuthoritative() or markFailed(); a
 * failed item can be pressed again. The stored error is set only on entering the failed phase and
 * dropped on leaving it.
 */
#include "features/tasks/application/confirm_item_machine.h"

namespace orvane {

QString confirmPhaseName(ConfirmPhase phase)
{
    switch (phase) {
    case ConfirmPhase::idle:
        return QStringLiteral("idle");
    case ConfirmPhase::pressing:
        return QStringLiteral("pressing");
    case ConfirmPhase::submitting:
        return QStringLiteral("submitting");
    case ConfirmPhase::authoritativeConfirmed:
        return QStringLiteral("authoritativeConfirmed");
    case ConfirmPhase::failed:
        return QStringLiteral("failed");
    }
    return {};
}

void ConfirmItemMachine::beginPress()
{
    if (m_phase != ConfirmPhase::idle && m_phase != ConfirmPhase::failed)
        return;
    m_phase = ConfirmPhase::pressing;
    m_error.reset();
}

void ConfirmItemMachine::cancelPress()
{
    if (m_phase == ConfirmPhase::pressing)
        m_phase = ConfirmPhase::idle;
}

bool ConfirmItemMachine::beginSubmit()
{
    // The first release moves on to submitting, so a second one finds no pressing phase and gets
    // false.
    if (m_phase != ConfirmPhase::pressing)
        return false;
    m_phase = ConfirmPhase::submitting;
    return true;
}

void ConfirmItemMachine::markAuthoritative()
{
    // Pressing is accepted too, so a confirmation can be settled before beginSubmit() was called.
    if (m_phase != ConfirmPhase::submitting && m_phase != ConfirmPhase::pressing)
        return;
    m_phase = ConfirmPhase::authoritativeConfirmed;
    m_error.reset();
}

void ConfirmItemMachine::markFailed(const ApiException &error)
{
    if (m_phase != ConfirmPhase::submitting && m_phase != ConfirmPhase::pressing)
        return;
    m_phase = ConfirmPhase::failed;
    m_error = error;
}

void ConfirmItemMachine::reset()
{
    // Unlike the other transitions, this one works from every phase.
    m_phase = ConfirmPhase::idle;
    m_error.reset();
}

QString ConfirmItemMachine::toString() const
{
    return QStringLiteral("ConfirmItemMachine(") + m_itemId + QStringLiteral(", ") + confirmPhaseName(m_phase) +
           QLatin1Char(')');
}

} // namespace orvane
