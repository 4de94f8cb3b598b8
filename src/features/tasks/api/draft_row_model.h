#pragma once

#include "core/providers/list_model.h"
#include "features/attachments/api/attachment_value.h"
#include "features/tasks/api/draft_form.h"

#include <QList>
#include <QVariant>

namespace orvane {

// One draft of a precondition or action group as its list shows it: the
// draft, its 1-based place, its step tag and its uploaded attachments.
template <typename Draft> struct DraftListRow {
    Draft draft;
    int position = 1;
    DraftStepTag tag;
    attachments::AttachmentList attachments;
};

// The list of one draft group, keyed by the draft's key. `Content` names the
// draft's body text, shown as "draftContent".
template <typename Draft, QString Draft::*Content> class DraftRowModel : public KeyedListModel<DraftListRow<Draft>> {
public:
    using Row = DraftListRow<Draft>;

    explicit DraftRowModel(QObject *parent = nullptr)
        : KeyedListModel<Row>([](const Row &r) { return r.draft.key; },
                              {{"draftKey", [](const Row &r) { return QVariant(r.draft.key); }},
                               {"position", [](const Row &r) { return QVariant(r.position); }},
                               {"draftTitle", [](const Row &r) { return QVariant(r.draft.title); }},
                               {"draftContent", [](const Row &r) { return QVariant(r.draft.*Content); }},
                               {"stepShown", [](const Row &r) { return QVariant(r.tag.shown); }},
                               {"step", [](const Row &r) { return QVariant(r.tag.step); }},
                               {"stepSentence", [](const Row &r) { return QVariant(r.tag.sentence()); }},
                               {"stepEditable", [](const Row &r) { return QVariant(r.tag.editable); }},
                               {"draftAttachments", [](const Row &r) { return QVariant::fromValue(r.attachments); }}},
                              parent)
    {}
};

} // namespace orvane
