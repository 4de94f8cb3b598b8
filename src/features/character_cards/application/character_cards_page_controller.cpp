/*
 * Drives the card library page: its grid of cards, its templates and the actions on them. follow()
 * copies each library value into m_library and the two row models, and the open and save actions
 * look records up by id in that copy. Saving a template and deleting a card go through the
 * repository and then invalidate the library, so the lists change when follow() receives the new
 * value. Editor openings all pass through requestEditor(). Refresh and import are coroutines
 * guarded by a flag each, and they check that the page still exists after waiting.
 */
#include "features/character_cards/application/character_cards_page_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_files.h"

#include <QPointer>

namespace orvane::charactercards {
int characterCardGridColumns(double width)
{
    // The widest limit is tested first, since a width of 900 also passes the 580 test. For
    // example, 700 gives 3 columns and 579 gives 2.
    if (width >= 820)
        return 4;
    if (width >= 580)
        return 3;
    return 2;
}

QString characterCardMonogram(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The trim comes first, so a name of "  Ada" gives "A" rather than a blank.
    return trimmed.isEmpty() ? QStringLiteral("?") : QString(trimmed.at(0));
}

QString characterCardExcerpt(const CharacterCard &card)
{
    if (!card.description.isEmpty())
        return card.description;
    // Works on a copy, so the card's prompt keeps its line feeds. "Be kind.\nBe brief." becomes
    // "Be kind. Be brief."
    QString prompt = card.systemPrompt;
    prompt.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return prompt;
}

CharacterCardTileRow CharacterCardTileRow::of(const CharacterCard &card, const QString &coverUrl)
{
    CharacterCardTileRow r;
    r.cardId = card.id;
    r.name = card.name;
    r.roleTag = card.roleTag;
    r.monogram = characterCardMonogram(card.name);
    r.excerpt = characterCardExcerpt(card);
    r.coverExcerpt = card.description;
    r.coverId = card.coverImageId.value_or(QString());
    r.coverUrl = coverUrl;
    // Follows the URL, not the id: a card with a cover id but no URL is drawn as a card without a
    // cover.
    r.hasCover = !coverUrl.isEmpty();
    r.deleteTitle = QStringLiteral("删除角色卡「") + card.name + QStringLiteral("」？");
    return r;
}

CharacterCardTemplateRow CharacterCardTemplateRow::of(const CharacterCardTemplate &item)
{
    CharacterCardTemplateRow r;
    r.templateId = item.templateId;
    r.name = item.name;
    r.title = item.roleTag.isEmpty() ? item.name : item.name + QStringLiteral(" · ") + item.roleTag;
    r.subtitle = item.description.trimmed();
    r.avatarPreset = item.avatarPreset.value_or(QString());
    return r;
}

CharacterCardsPageController::CharacterCardsPageController()
    : m_cards([](const CharacterCardTileRow &r) { return r.cardId; },
              {{"row", [](const CharacterCardTileRow &r) { return QVariant::fromValue(r); }}}),
      m_templates([](const CharacterCardTemplateRow &r) { return r.templateId; },
                  {{"row", [](const CharacterCardTemplateRow &r) { return QVariant::fromValue(r); }}})
{}

quint64 CharacterCardsPageController::build(Ref &ref)
{
    QPointer<CharacterCardsPageController> self(this);
    ref.listen(
        characterCardLibraryProvider,
        [self](const AsyncValue<CharacterCardLibrary> &value) {
            if (self)
                self->follow(value);
        },
        true);
    return ++m_revision;
}

void CharacterCardsPageController::follow(const AsyncValue<CharacterCardLibrary> &value)
{
    if (const CharacterCardLibrary *library = value.valueOrNull()) {
        // Kept as a copy because the rows lack fields, such as the prompt, that the editor and
        // saveTemplate() need, and because the value passed in belongs to the caller.
        m_library = *library;
        std::shared_ptr<CharacterCardRepository> repository;
        // ref() is used only while mounted. Without a repository the cards still get their rows,
        // but with empty cover URLs.
        if (mounted())
            repository = ref().read(characterCardRepositoryProvider);
        std::vector<CharacterCardTileRow> cards;
        cards.reserve(size_t(library->items.size()));
        for (const CharacterCard &card : library->items) {
            QString url;
            if (card.coverImageId && !card.coverImageId->isEmpty() && repository)
                url = repository->coverUrl(*card.coverImageId);
            cards.push_back(CharacterCardTileRow::of(card, url));
        }
        std::vector<CharacterCardTemplateRow> templates;
        templates.reserve(size_t(library->templates.size()));
        for (const CharacterCardTemplate &item : library->templates)
            templates.push_back(CharacterCardTemplateRow::of(item));
        m_cards.apply(std::move(cards));
        m_templates.apply(std::move(templates));
        m_mode = Mode::Loaded;
        m_errorInfo = ErrorInfo();
    } else if (value.hasError()) {
        // The rows and m_library stay as they were; only the mode and the error change.
        m_mode = Mode::Failed;
        m_errorInfo = ErrorInfo::of(value.error());
    } else if (m_mode != Mode::Loaded) {
        m_mode = Mode::Loading;
    }
    emit libraryChanged();
}

QString CharacterCardsPageController::ownCardsLabel() const
{
    return QStringLiteral("我的角色卡（%1）").arg(m_cards.rows().size());
}

void CharacterCardsPageController::requestEditor(CharacterCardEditorSeed seed)
{
    if (!mounted())
        return;
    // Read before the seed is moved into the store, since the moved-from seed may no longer give
    // the right name.
    const QString routeName = seed.routeName();
    // The seed stays in the store and the signal carries only the string that put() returns for
    // it, which the editor's opening is known by.
    const QString opening = ref().read(characterCardEditorSeedsProvider)->put(std::move(seed));
    emit editorRequested(opening, routeName);
}

void CharacterCardsPageController::openNewCard()
{
    requestEditor({});
}

void CharacterCardsPageController::openCard(const QString &cardId)
{
    // An id that is no longer in the library, say after a reload, opens nothing.
    for (const CharacterCard &card : m_library.items) {
        if (card.id == cardId)
            return requestEditor(CharacterCardEditorSeed::edit(card));
    }
}

void CharacterCardsPageController::openTemplate(const QString &templateId)
{
    for (const CharacterCardTemplate &item : m_library.templates) {
        if (item.templateId == templateId)
            return requestEditor(CharacterCardEditorSeed::ofTemplate(item));
    }
}

void CharacterCardsPageController::reloadLibrary()
{
    // Nothing waits for the new library: the page follows the library's
    // state, and a wait could outlive the page.
    if (mounted())
        ref().invalidate(characterCardLibraryProvider);
}

void CharacterCardsPageController::refresh()
{
    if (!mounted() || m_refreshing)
        return;
    // Set before the coroutine starts, so a second pull during the wait is refused. runRefresh()
    // clears it.
    m_refreshing = true;
    emit refreshingChanged();
    spawnDetached(this, runRefresh(), "refresh the card library");
}

QCoro::Task<> CharacterCardsPageController::runRefresh()
{
    QPointer<CharacterCardsPageController> self(this);
    try {
        CharacterCardLibraryController *library = ref().notifier(characterCardLibraryProvider);
        if (library) {
            auto reloading = library->reload();
            co_await reloading;
        }
    } catch (...) {
        // The library's own state shows the failure.
    }
    // The page can be destroyed while the library reloads; past this point its members are
    // touched. The flag is cleared after a failed reload too, or later refreshes would be refused.
    if (!self)
        co_return;
    m_refreshing = false;
    emit refreshingChanged();
}

void CharacterCardsPageController::importFile()
{
    if (!mounted() || m_importing)
        return;
    m_importing = true;
    spawnDetached(this, runImport(), "import a character card file", DetachedFailure::Report);
}

QCoro::Task<> CharacterCardsPageController::runImport()
{
    QPointer<CharacterCardsPageController> self(this);
    // Read before the first wait, while the page is known to be there; the picker then holds its
    // own share of the bridge.
    std::shared_ptr<MediaBridge> media = ref().read(mediaBridgeProvider);
    std::optional<ParsedCharacterCardImport> parsed;
    try {
        // The refusals go to the error toast, while the page is there.
        auto picking = pickAndParseCharacterFile(media, [self, toast = errorToastReport()](QString message) {
            if (self)
                toast(std::move(message));
        });
        parsed = co_await picking;
    } catch (...) {
        // Cleared before the rethrow, or importFile() would refuse every later import. The
        // exception goes on to spawnDetached(), which was asked to report it.
        if (self)
            m_importing = false;
        throw;
    }
    if (!self)
        co_return;
    m_importing = false;
    // Empty after a cancelled dialog or a refused file; the page then stays as it is.
    if (parsed)
        requestEditor(CharacterCardEditorSeed::ofImport(std::move(*parsed)));
}

bool CharacterCardsPageController::saveTemplate(const QString &templateId)
{
    if (!mounted())
        return false;
    // The template is passed on by value, so a reload that replaces m_library during the save
    // doesn't touch it. An unknown id starts nothing and returns false.
    for (const CharacterCardTemplate &item : m_library.templates) {
        if (item.templateId == templateId)
            return runAction(m_templateSaving, this, &CharacterCardsPageController::createFromTemplate,
                             &CharacterCardsPageController::onTemplateSaved, item);
    }
    return false;
}

QCoro::Task<> CharacterCardsPageController::createFromTemplate(CharacterCardTemplate item)
{
    std::shared_ptr<CharacterCardRepository> repository = ref().read(characterCardRepositoryProvider);
    // The new card takes the template's texts, role tag and avatar preset, but not its id.
    CharacterCardFields fields;
    fields.name = item.name;
    fields.description = item.description;
    fields.avatarPreset = item.avatarPreset;
    fields.roleTag = item.roleTag;
    fields.systemPrompt = item.systemPrompt;
    std::exception_ptr failure;
    try {
        auto creating = repository->create(std::move(fields));
        co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Rethrown here just to sort it by type: an ApiException is not logged, anything else is.
        // Both are thrown on below, so the action fails and onTemplateSaved() is not reached
        // through a swallowed error.
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &) {
        } catch (...) {
            AppLogger::instance().error(QStringLiteral("基于模板创建角色卡失败"), NetworkFailure::describe(failure));
        }
        std::rethrow_exception(failure);
    }
}

void CharacterCardsPageController::onTemplateSaved()
{
    // The new card is not added to the rows by hand; it appears once the reloaded library reaches
    // follow().
    reloadLibrary();
    emit lightTap();
}

bool CharacterCardsPageController::deleteCard(const QString &cardId)
{
    // An empty id is refused here, before any request to the repository.
    if (!mounted() || cardId.isEmpty())
        return false;
    return runAction(m_deleting, this, &CharacterCardsPageController::removeCard,
                     &CharacterCardsPageController::onCardRemoved, cardId);
}

QCoro::Task<> CharacterCardsPageController::removeCard(QString cardId)
{
    // The shared pointer in the coroutine keeps the repository alive until the removal ends, even
    // if the page goes first.
    std::shared_ptr<CharacterCardRepository> repository = ref().read(characterCardRepositoryProvider);
    auto removing = repository->remove(std::move(cardId));
    co_await removing;
}

void CharacterCardsPageController::onCardRemoved()
{
    reloadLibrary();
    emit lightTap();
}

void CharacterCardsPageController::editorClosed(bool saved)
{
    // Closing without a save changed nothing in the library, so no reload is spent on it.
    if (saved)
        reloadLibrary();
}

} // namespace orvane::charactercards
