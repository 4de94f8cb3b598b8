#pragma once

#include <QQmlIncubator>
#include <functional>
#include <utility>

namespace orvane {

// Makes a component's object at once, handing it to `place` before its
// bindings first run (to parent it, as a Repeater's or a Loader's
// incubation does).
//
// A host that makes its items with QQmlComponent::beginCreate() leaves the
// component holding what the creation needed (the object creator, its lists
// of bindings and objects, the made item's context) until the component
// makes its next object: for the rare parts of a list's rows, one such
// creation per part of every row. An incubator lets go of it when it goes.
class PlacingIncubator : public QQmlIncubator {
public:
    explicit PlacingIncubator(std::function<void(QObject *)> place)
        : QQmlIncubator(QQmlIncubator::Synchronous), m_place(std::move(place))
    {}

protected:
    void setInitialState(QObject *object) override { m_place(object); }

private:
    std::function<void(QObject *)> m_place;
};

} // namespace orvane
