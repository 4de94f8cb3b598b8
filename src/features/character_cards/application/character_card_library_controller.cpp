/*
 * Loads the signed-in user's card library and keeps it current. build() watches the session, so a
 * change of user runs it again. It answers from the copy the repository can peek at and starts
 * refreshInBackground() for the fresh list, or waits for the fetch when there is no copy. A flag
 * shared by a build and its background refresh is set on disposal, so a late reply can't overwrite
 * newer state.
 */
#include "features/character_cards/api/character_card_library_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/networking/next_emission.h"
#include "features/character_cards/api/character_card_repository.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace orvane::charactercards {

CharacterCardLibraryController::CharacterCardLibraryController()
{
    connect(this, &NotifierObject::changed, this, [this] {
        const int count = cardCount();
        // A state change that leaves the number of cards alone, such as a renamed card, sends no
        // countsChanged().
        if (count == m_shownCount)
            return;
        m_shownCount = count;
        emit countsChanged();
    });
}

QCoro::Task<CharacterCardLibrary> CharacterCardLibraryController::build(Ref ref)
{
    // A reply of the build this one replaces no longer lands.
    const auto stale = std::make_shared<bool>(false);
    m_stale = stale;
    ref.onDispose([stale] { *stale = true; });

    const auto userIdValue = ref.watch(sessionUserIdProvider);
    const std::optional<QString> userId = userIdValue ? *userIdValue : std::nullopt;
    const auto auth = ref.watch(authControllerProvider);
    m_repository = ref.watch(characterCardRepositoryProvider);
    m_userId = userId;

    // Signed out once the sign-in state is known: nothing to show or ask.
    const auto *session = auth.valueOrNull();
    // While the sign-in state is unknown, session is null and the build goes on, so a cached
    // library can show before sign-in settles.
    if ((!userId || userId->isEmpty()) && session && !*session)
        co_return CharacterCardLibrary::empty();

    const auto repository = m_repository;
    std::optional<CharacterCardLibrary> cached;
    // A cache that throws counts as no cache: the build falls through to the fetch.
    try {
        cached = repository->peekList();
    } catch (...) {
        cached.reset();
    }
    if (cached) {
        spawnDetached(this, refreshInBackground(userId.value_or(QString()), stale), "refresh the card library");
        co_return std::move(*cached);
    }
    CharacterCardLibrary fetched = co_await repository->list();
    co_return fetched;
}

int CharacterCardLibraryController::cardCount() const
{
    const auto *library = state().valueOrNull();
    return library ? int(library->items.size()) : 0;
}

QCoro::Task<> CharacterCardLibraryController::refreshInBackground(QString userId, std::shared_ptr<bool> stale)
{
    QPointer<CharacterCardLibraryController> self(this);
    const auto repository = m_repository;
    if (!repository || *stale)
        co_return;
    CharacterCardLibrary library;
    try {
        library = co_await repository->list();
    } catch (...) {
        // A failed refresh is silent: the cached library stays on screen.
        co_return;
    }
    if (!self || *stale || !self->mounted())
        co_return;
    // The user can change during the fetch. The id must still match the one the build saw, with a
    // missing id counted as empty on both sides.
    const auto current = self->ref().read(sessionUserIdProvider);
    if (!current || current->value_or(QString()) != userId)
        co_return;
    self->setData(std::move(library));
}

QCoro::Task<> CharacterCardLibraryController::reload()
{
    if (!mounted())
        co_return;
    // Asking for the controller right after the invalidation rebuilds it at
    // once, so `loading` below already belongs to the new build.
    Ref r = ref();
    r.invalidateSelf();
    QPointer<CharacterCardLibraryController> next(r.notifier(characterCardLibraryProvider));
    // One change need not end the loading, so the state is checked again after each. With a cached
    // list the wait can end before the background refresh lands.
    while (next && next->mounted() && next->loading())
        co_await nextEmission(QPointer<NotifierObject>(next.data()), &NotifierObject::changed);
}

} // namespace orvane::charactercards
