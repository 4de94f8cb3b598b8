/*
 * Builds a note from one JSON object, passing each reader the field's path as its label.
 */
#include "domain/example_note.h"

namespace orvane::example {

ExampleNote readExampleNote(JsonObject object)
{
    ExampleNote note;
    note.id = jsonString(field(object, "id"), "note.id");
    note.title = jsonString(field(object, "title"), "note.title");
    note.done = jsonBool(field(object, "done"), "note.done");
    return note;
}

} // namespace orvane::example
