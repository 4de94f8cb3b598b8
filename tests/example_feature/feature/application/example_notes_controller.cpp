#include "application/example_notes_controller.h"

#include "core/errors/api_exception.h"
#include "data/example_notes_repository.h"

#include <QPointer>

namespace orvane::example {

ExampleNotesController::ExampleNotesController()
    : m_notes([](const ExampleNote &n) { return n.id; },
              {{"noteId", [](const ExampleNote &n) { return QVariant(n.id); }},
               {"title", [](const ExampleNote &n) { return QVariant(n.title); }},
               {"done", [](const ExampleNote &n) { return QVariant(n.done); }}})
{
    // Every new state patches the list; while loading or after a failure the
    // last rows stay on screen.
    connect(this, &NotifierObject::changed, this, [this] {
        if (state().hasValue())
            m_notes.apply(std::vector<ExampleNote>(state().value().begin(), state().value().end()));
    });
}

QCoro::Task<QList<ExampleNote>> ExampleNotesController::build(Ref ref)
{
    auto repository = ref.watch(exampleNotesRepositoryProvider); // before the first co_await
    QList<ExampleNote> notes = co_await repository->list();
    co_return notes;
}

int ExampleNotesController::openCount() const
{
    if (!state().hasValue())
        return 0;
    const auto &notes = state().value();
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const ExampleNote &n) { return !n.done; }));
}

bool ExampleNotesController::add(const QString &title)
{
    return runAction(m_adding, this, &ExampleNotesController::addNote, title);
}

QCoro::Task<> ExampleNotesController::addNote(QString title)
{
    title = title.trimmed();
    if (title.isEmpty())
        throw ApiException(QStringLiteral("VALIDATION_FAILED"), QStringLiteral("请输入标题"));
    auto repository = ref().read(exampleNotesRepositoryProvider);
    QPointer<ExampleNotesController> self(this);
    co_await repository->create(title);
    if (!self || !self->mounted())
        co_return;
    // Reload in place: the list patches in the new row.
    self->ref().invalidateSelf();
}

void registerExampleProviders(ProviderRegistry &registry)
{
    registry.add(exampleNotesRepositoryProvider);
    registry.add(exampleNotesProvider);
}

} // namespace orvane::example
