/*
 * Turns the card library into two keyed row lists for a picker. build() subscribes to the library
 * provider, and each value it delivers goes through follow(), which fills both models, sets the
 * mode and emits listChanged(). The rows live in the models, so the notifier's own value is just a
 * revision number. retry() invalidates the library and lets the same subscription bring the
 * result.
 */
#include "features/character_cards/application/character_card_picker_controller.h"

#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/api/character_card_repository.h"

#include <QPointer>

namespace orvane::charactercards {

namespace {

QString titleOf(const QString &name, const QString &roleTag)
{
    return roleTag.isEmpty() ? name : name + QStringLiteral(" · ") + roleTag;
}

auto rowRoles()
{
    return std::vector<KeyedListModel<CharacterCardPickerRow>::Role>{
        {"row", [](const CharacterCardPickerRow &r) { return QVariant::fromValue(r); }}};
}

} // namespace

CharacterCardPickerRow CharacterCardPickerRow::of(const CharacterCard &card, const QString &coverUrl)
{
    CharacterCardPickerRow row;
    row.key = QStringLiteral("pick-character-card-") + card.id;
    row.title = titleOf(card.name, card.roleTag);
    row.subtitle = card.description.trimmed();
    row.name = card.name;
    row.avatarPreset = card.avatarPreset.value_or(QString());
    // A card without a cover id leaves both cover fields empty, even if the caller passed a URL.
    if (card.coverImageId && !card.coverImageId->isEmpty()) {
        row.coverId = *card.coverImageId;
        row.coverUrl = coverUrl;
    }
    row.payload = CharacterCardImportPayload::fromCard(card);
    return row;
}

CharacterCardPickerRow CharacterCardPickerRow::of(const CharacterCardTemplate &preset)
{
    CharacterCardPickerRow row;
    // The prefix differs from the one for cards, so a card and a template with the same id still
    // get different keys.
    row.key = QStringLiteral("pick-character-template-") + preset.templateId;
    row.title = titleOf(preset.name, preset.roleTag);
    row.subtitle = preset.description.trimmed();
    row.name = preset.name;
    row.avatarPreset = preset.avatarPreset.value_or(QString());
    row.payload = CharacterCardImportPayload::fromCard(preset);
    return row;
}

CharacterCardPickerController::CharacterCardPickerController()
    : m_cards([](const CharacterCardPickerRow &r) { return r.key; }, rowRoles()),
      m_templates([](const CharacterCardPickerRow &r) { return r.key; }, rowRoles())
{}

QCoro::Task<quint64> CharacterCardPickerController::build(Ref ref)
{
    m_repository = ref.watch(characterCardRepositoryProvider);
    QPointer<CharacterCardPickerController> self(this);
    // The callback holds a QPointer, so a value that arrives after the controller is destroyed is
    // dropped.
    ref.listen(
        characterCardLibraryProvider,
        [self](const AsyncValue<CharacterCardLibrary> &value) {
            if (self)
                self->follow(value);
        },
        true);
    // A new number for each build, so the value differs from the last one even when the rows are
    // the same.
    co_return ++m_revision;
}

void CharacterCardPickerController::follow(const AsyncValue<CharacterCardLibrary> &value)
{
    Mode next = Mode::Loading;
    // The value is looked at before the error: a state that carries a library shows it, whatever
    // else it holds. With neither, the mode goes back to Loading.
    if (const CharacterCardLibrary *library = value.valueOrNull()) {
        std::vector<CharacterCardPickerRow> cards;
        cards.reserve(size_t(library->items.size()));
        for (const CharacterCard &card : library->items) {
            const QString url =
                card.coverImageId && m_repository ? m_repository->coverUrl(*card.coverImageId) : QString();
            cards.push_back(CharacterCardPickerRow::of(card, url));
        }
        std::vector<CharacterCardPickerRow> templates;
        templates.reserve(size_t(library->templates.size()));
        for (const CharacterCardTemplate &preset : library->templates)
            templates.push_back(CharacterCardPickerRow::of(preset));
        // Both lists are built in full before either model changes. The models match rows by key,
        // so cards and templates need stable ids.
        m_cards.apply(std::move(cards));
        m_templates.apply(std::move(templates));
        m_errorInfo = ErrorInfo();
        next = Mode::Loaded;
    } else if (value.hasError()) {
        next = Mode::Failed;
        m_errorInfo = ErrorInfo::of(value.error());
    }
    m_mode = next;
    emit listChanged();
}

void CharacterCardPickerController::retry()
{
    if (!mounted())
        return;
    // Loading is announced before the invalidation, so the view leaves the error at once. follow()
    // later replaces this mode; the rows are left as they are.
    m_mode = Mode::Loading;
    emit listChanged();
    ref().invalidate(characterCardLibraryProvider);
}

} // namespace orvane::charactercards
