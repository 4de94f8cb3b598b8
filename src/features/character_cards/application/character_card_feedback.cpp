/*
 * Turns a refusal text into an ApiException with a fixed code and hands it to ActionFeedback.
 */
#include "features/character_cards/application/character_card_feedback.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"

namespace orvane::charactercards {

void reportCharacterCardImportRefusal(const QString &message)
{
    // The exception is passed as a pointer, not thrown here.
    ActionFeedback::reportError(
        std::make_exception_ptr(ApiException(QStringLiteral("CHARACTER_CARD_IMPORT_REFUSED"), message)));
}

} // namespace orvane::charactercards
