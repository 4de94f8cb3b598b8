#pragma once

#include "core/providers/list_model.h"
#include "features/orvanes/api/orvane_models.h"

namespace orvane::orvanes {

// One pending join request as a list shows it: the request and whether a
// decision on it is running.
struct JoinRequestRow {
    JoinRequest request;
    bool busy = false;
};

// The rows of a join-request list (the management page's card and the
// join-requests page), keyed by request id.
class JoinRequestRows : public KeyedListModel<JoinRequestRow> {
public:
    JoinRequestRows();
};

} // namespace orvane::orvanes
