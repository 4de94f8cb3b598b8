#pragma once

// The signed-in user's card library as every card page and the tools deck
// watch it: the empty library at once while signed out (nothing is asked),
// else the cached reply at once with a refresh behind it, or the first reply.
// A failed first load is the error; a failed refresh keeps what is shown. A
// reply that comes back after the signed-in user changed, or after the
// library was invalidated, is dropped. Pages change cards through the
// repository and then call reload().

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/character_cards/api/character_card_records.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::charactercards {

class CharacterCardRepository;

class CharacterCardLibraryController : public ORVANE_ASYNC_NOTIFIER(CharacterCardLibrary) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CharacterCardLibraryHandle")
    // The user's own cards; 0 before the first library.
    Q_PROPERTY(int cardCount READ cardCount NOTIFY countsChanged FINAL)
public:
    CharacterCardLibraryController();
    QCoro::Task<CharacterCardLibrary> build(Ref ref) override;
    int cardCount() const;
    // Invalidates the library and completes once its next value (or error)
    // is there: the pages' pull-to-refresh and their reload after a change.
    QCoro::Task<> reload();

signals:
    void countsChanged();

private:
    QCoro::Task<> refreshInBackground(QString userId, std::shared_ptr<bool> stale);

    std::shared_ptr<CharacterCardRepository> m_repository;
    std::optional<QString> m_userId;
    // Set when this build is replaced: a background reply then is dropped.
    std::shared_ptr<bool> m_stale = std::make_shared<bool>(false);
    int m_shownCount = 0;
};

// One per container, never disposed while unwatched.
inline const AsyncNotifierProvider<CharacterCardLibraryController> characterCardLibraryProvider{"characterCardLibrary"};
ORVANE_PROVIDER_HANDLE(CharacterCardLibraryHandle, orvane::charactercards::CharacterCardLibraryController,
                       characterCardLibraryProvider)

} // namespace orvane::charactercards
