/*
 * Turns calls on /example/notes into ExampleNote values: both coroutines await the API client,
 * then hand the body to readExampleNote, for a list or for a single record.
 */
#include "data/example_notes_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"

#include <boost/json.hpp>

namespace orvane::example {

QCoro::Task<QList<ExampleNote>> ExampleNotesRepository::list() const
{
    const JsonBody body = co_await m_api->get(QStringLiteral("/example/notes"));
    QList<ExampleNote> notes = parseApiObjectList(body.value(), readExampleNote, "notes");
    co_return notes;
}

// The title is taken by value, so it lives in the coroutine's own frame.
QCoro::Task<ExampleNote> ExampleNotesRepository::create(QString title) const
{
    boost::json::value payload = boost::json::object{{"title", title.toStdString()}};
    const JsonBody body = co_await m_api->post(QStringLiteral("/example/notes"), std::move(payload));
    ExampleNote note = parseApiObject(body.value(), readExampleNote);
    co_return note;
}

} // namespace orvane::example
