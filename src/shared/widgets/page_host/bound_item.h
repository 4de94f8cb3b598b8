#pragma once

#include <QQuickItem>
#include <functional>

class QQmlComponent;

namespace orvane {

// Makes `component`'s item in the context the component was written in (the
// only one a bound component may be made in, where a bound file's ids reach
// its bindings), handing it to `place` before those bindings first run: to
// parent it, as a Repeater's or a Loader's incubation does. The item is the
// caller's (C++ ownership). A component that fails (a required property left
// unset, a root that is no Item) is said once on `host`, and gives null.
//
// Through an incubator, not QQmlComponent::beginCreate(): a component made
// to create with beginCreate() keeps what the creation needed (the object
// creator, its lists of bindings and objects, the made item's context) until
// it creates its next object, and each of a list's rows holds components of
// its own.
QQuickItem *makeBoundItem(QQmlComponent &component, QQuickItem &host, const std::function<void(QQuickItem &)> &place);

} // namespace orvane
