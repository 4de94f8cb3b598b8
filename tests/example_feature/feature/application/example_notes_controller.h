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

// The notes page's controller: the list as a model that patches its rows,
// one guarded action, and a count derived in C++.
class ExampleNotesController : public ORVANE_ASYNC_NOTIFIER(QList<ExampleNote>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ExampleNotesHandle")
    Q_PROPERTY(orvane::ListModelBase *notes READ notes CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *adding READ adding CONSTANT FINAL)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed FINAL)

public:
    ExampleNotesController();

    QCoro::Task<QList<ExampleNote>> build(Ref ref) override;

    ListModelBase *notes() { return &m_notes; }
    ActionState *adding() { return &m_adding; }
    int openCount() const;

    // Adds a note; false while an earlier add is still running.
    Q_INVOKABLE bool add(const QString &title);

private:
    QCoro::Task<> addNote(QString title);

    KeyedListModel<ExampleNote> m_notes;
    ActionState m_adding;
};

inline const AsyncNotifierProvider<ExampleNotesController> exampleNotesProvider{"exampleNotes", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ExampleNotesHandle, orvane::example::ExampleNotesController, exampleNotesProvider)

// Every provider of the feature, for start-up and for tests.
void registerExampleProviders(ProviderRegistry &registry);

} // namespace orvane::example
