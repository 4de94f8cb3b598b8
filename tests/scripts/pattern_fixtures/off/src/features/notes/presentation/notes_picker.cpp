/*
 * Keeps the ProviderContainer of its QML engine once the component completes.
 */
#include "notes_picker.h"

namespace fixture {

void NotesPicker::componentComplete()
{
    ProviderContainer *container = ProviderContainer::of(qmlEngine(this)); // expect: off
    m_container = container;
}

} // namespace fixture
