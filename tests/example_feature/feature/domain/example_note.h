#pragma once

#include "core/json/json_readers.h"

#include <QString>

namespace orvane::example {

// One note of the example feature: the shape every feature's records take
// (a plain value type, equal by value, read strictly).
struct ExampleNote {
    QString id;
    QString title;
    bool done = false;
    bool operator==(const ExampleNote &) const = default;
};

// Reads {id, title, done}; field paths are named after the record ("note.title").
ExampleNote readExampleNote(JsonObject object);

} // namespace orvane::example
