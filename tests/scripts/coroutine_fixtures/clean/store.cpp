#include "store.h"

namespace fixture {

QCoro::Task<> Store::saveTwice(QString text)
{
    co_await save(text);
    const int n = co_await count();
    if (n > 0)
        co_await save(text);
}

QCoro::Task<> Store::chain()
{
    return refresh(1);
}

void Store::clear()
{
    // refresh(1); in a comment, and "refresh(2);" in a string, are no calls.
    const char *text = "refresh(2);";
    (void)text;
    QCoro::Task<> kept = refresh(3);
    consume(refresh(4));
    consume(std::move(kept));
    spawnDetached(this, refresh(5), "refresh");
    spawnDetached(this, save(QString()), "save");
    refresh(6); // NOLINT(discarded-task)
}

bool Store::add(QString text)
{
    return runAction(*m_saving, this, &Store::save, text);
}

void tick(Timer timer, Timer *other)
{
    timer.start();
    other->start();
}

} // namespace fixture
