#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "domain/example_note.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane::example {

// One row of the notes list as a delegate reads it (`required property exampleNoteRow note`).
class ExampleNoteRow {
    Q_GADGET
    QML_VALUE_TYPE(exampleNoteRow)
    Q_PROPERTY(QString noteId MEMBER noteId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(bool done MEMBER done FINAL)

public:
    QString noteId;
    QString title;
    bool done = false;

    bool operator==(const ExampleNoteRow &) const = default;
};

// The notes page's controller, the one object its page talks to:
// - the list as a model of gadget rows that patches (never resets);
// - a mode as an enum (which notes the list shows);
// - one guarded action whose typed result lands in onAdded;
// - properties grouped by concern, each group with its own signal, emitted
//   only when its values change (changed() stays for C++ watchers).
class ExampleNotesController : public ORVANE_ASYNC_NOTIFIER(QList<ExampleNote>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ExampleNotesHandle")
    Q_PROPERTY(orvane::ListModelBase *notes READ notes CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *adding READ adding CONSTANT FINAL)
    Q_PROPERTY(int openCount READ openCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(Filter filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)

public:
    enum class Filter { All, Open };
    Q_ENUM(Filter)

    ExampleNotesController();

    QCoro::Task<QList<ExampleNote>> build(Ref ref) override;

    ListModelBase *notes() { return &m_rows; }
    ActionState *adding() { return &m_adding; }
    int openCount() const { return m_openCount; }
    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);

    // Adds a note; false while an earlier add is still running.
    Q_INVOKABLE bool add(const QString &title);

signals:
    void countsChanged();
    void filterChanged();

private:
    QCoro::Task<ExampleNote> addNote(QString title);
    void onAdded(ExampleNote note);
    QCoro::Task<> refreshQuietly();
    // Rows and counts from the current state and filter.
    void present();

    KeyedListModel<ExampleNoteRow> m_rows;
    ActionState m_adding;
    Filter m_filter = Filter::All;
    int m_openCount = 0;
};

inline const AsyncNotifierProvider<ExampleNotesController> exampleNotesProvider{"exampleNotes", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ExampleNotesHandle, orvane::example::ExampleNotesController, exampleNotesProvider)

// Every provider of the feature, for start-up and for tests.
void registerExampleProviders(ProviderRegistry &registry);

} // namespace orvane::example
