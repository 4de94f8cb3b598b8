/*
 * Answers GET and POST on /example/notes from a list that tests fill and inspect directly. The
 * handlers capture this object and the service by address, so both must stay in place for as long
 * as a request may be answered. They read the list at the time of the request, so a change to it
 * shows in the next answer.
 */
#pragma once

#include "support/fake_service/fake_service.h"

#include <QList>

namespace orvane::test {

// The example feature's endpoints in the fake service, over an in-memory list.
struct ExampleNotesBackend {
    struct Note {
        QString id;
        QString title;
        bool done = false;
    };
    QList<Note> notes;
    int nextId = 1;

    void install(FakeService &service)
    {
        service.on("GET", QStringLiteral("/example/notes"), [this, &service](const FakeRequest &r) {
            service.requireUser(r);
            boost::json::array out;
            for (const auto &n : notes)
                out.push_back(boost::json::object{
                    {"id", n.id.toStdString()}, {"title", n.title.toStdString()}, {"done", n.done}});
            return service.ok(out);
        });
        service.on("POST", QStringLiteral("/example/notes"), [this, &service](const FakeRequest &r) {
            service.requireUser(r);
            auto body = service.requireJsonObject(r);
            const auto *title = body.if_contains("title");
            // A missing title and one that is not a string are refused alike, before an id is used
            // up.
            if (!title || !title->is_string())
                return service.error(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("title is required"));
            // Ids run n1, n2 and so on; seeded notes need ids outside that series, such as "n-a".
            Note note{QStringLiteral("n%1").arg(nextId++), QString::fromStdString(std::string(title->as_string())),
                      false};
            notes.append(note);
            return service.ok(boost::json::object{{"id", note.id.toStdString()},
                                                  {"title", note.title.toStdString()},
                                                  {"done", false}},
                              201);
        });
    }
};

} // namespace orvane::test
