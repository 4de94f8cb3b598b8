/*
 * Declares functions that return tasks beside plain ones such as Timer::start(), for store.cpp to
 * await, return, keep or hand on the tasks.
 */
#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

namespace fixture {

QCoro::Task<> refresh(int id);
QCoro::Task<int> count();
void consume(QCoro::Task<> task);

class ActionState;

class Store : public QObject {
public:
    QCoro::Task<> save(QString text);
    QCoro::Task<> saveTwice(QString text);
    QCoro::Task<> chain();
    void clear();
    bool add(QString text);

private:
    ActionState *m_saving = nullptr;
};

class Timer {
public:
    void start();
};

} // namespace fixture
