#include "application/example_notes_controller.h"

#include "core/errors/api_exception.h"
#include "data/example_notes_repository.h"

#include <QPointer>

namespace orvane::example {

ExampleNotesController::ExampleNotesController()
    : m_rows([](const ExampleNoteRow &r) { return r.noteId; },
             {{"note", [](const ExampleNoteRow &r) { return QVariant::fromValue(r); }}})
{
    // Every new state patches the list; while loading or after a failure the
    // last rows stay on screen.
    connect(this, &NotifierObject::changed, this, &ExampleNotesController::present);
}

QCoro::Task<QList<ExampleNote>> ExampleNotesController::build(Ref ref)
{
    auto repository = ref.watch(exampleNotesRepositoryProvider); // before the first co_await
    QList<ExampleNote> notes = co_await repository->list();
    co_return notes;
}

void ExampleNotesController::present()
{
    if (!state().hasValue())
        return;
    std::vector<ExampleNoteRow> rows;
    int open = 0;
    for (const ExampleNote &n : state().value()) {
        open += n.done ? 0 : 1;
        if (m_filter == Filter::All || !n.done)
            rows.push_back(ExampleNoteRow{n.id, n.title, n.done});
    }
    m_rows.apply(std::move(rows));
    if (open != m_openCount) {
        m_openCount = open;
        emit countsChanged();
    }
}

void ExampleNotesController::setFilter(Filter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    present();
    emit filterChanged();
}

bool ExampleNotesController::add(const QString &title)
{
    return runAction(m_adding, this, &ExampleNotesController::addNote, &ExampleNotesController::onAdded, title);
}

QCoro::Task<ExampleNote> ExampleNotesController::addNote(QString title)
{
    title = title.trimmed();
    if (title.isEmpty())
        throw ApiException(QStringLiteral("VALIDATION_FAILED"), QStringLiteral("请输入标题"));
    auto repository = ref().read(exampleNotesRepositoryProvider);
    ExampleNote note = co_await repository->create(title);
    // Nothing of `this` is touched after the co_await: runAction hands the
    // note to onAdded only while this controller is still mounted.
    co_return note;
}

void ExampleNotesController::onAdded(ExampleNote note)
{
    // The new row shows at once; a quiet refresh then brings what others added.
    QList<ExampleNote> next = state().hasValue() ? state().value() : QList<ExampleNote>();
    next.append(std::move(note));
    setData(std::move(next));
    spawnDetached(this, refreshQuietly(), "refresh the example notes");
}

QCoro::Task<> ExampleNotesController::refreshQuietly()
{
    auto repository = ref().read(exampleNotesRepositoryProvider);
    QPointer<ExampleNotesController> self(this);
    QList<ExampleNote> notes = co_await repository->list();
    if (!self || !self->mounted())
        co_return;
    self->setData(std::move(notes));
}

void registerExampleProviders(ProviderRegistry &registry)
{
    registry.add(exampleNotesRepositoryProvider);
    registry.add(exampleNotesProvider);
}

} // namespace orvane::example
