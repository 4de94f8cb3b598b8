#include "store.h"

namespace fixture {

void Store::clear()
{
    refresh(1);            // expect: thrown away
    save(QString());       // expect: thrown away
    this->save(QString()); // expect: thrown away
}

void Store::tidy()
{
    count(); // expect: thrown away
}

void run(Store *store, Store &other, Timer timer, bool ready)
{
    store->save(QStringLiteral("a")); // expect: thrown away
    other.save(QString());            // expect: thrown away
    if (ready)
        count(); // expect: thrown away
    else
        refresh(2);                                   // expect: thrown away
    auto later = [store] { store->save(QString()); }; // expect: thrown away
    (void)refresh(3);                                 // expect: thrown away
    fixture::refresh(                                 // expect: thrown away
        4);
    timer.start();
    start(5); // expect: thrown away
    later();
}

} // namespace fixture
