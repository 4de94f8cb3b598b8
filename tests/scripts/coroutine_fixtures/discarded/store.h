#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace fixture {

QCoro::Task<> refresh(int id);
QCoro::Task<int> count();

class Store {
public:
    QCoro::Task<> save(QString text);
    void clear();
    void tidy();
};

// start() is a task here and a plain function of Timer.
QCoro::Task<> start(int delay);
class Timer {
public:
    void start();
};

} // namespace fixture
