/*
 * Builds the JSON text of one task for the model tests. A caller may pass its own items array, or
 * extra text that is spliced in before the closing brace and so must begin with a comma.
 */
#pragma once

#include <string>

namespace orvane::test {

// A well-formed task object; `replace` swaps one member's text for another.
inline std::string taskJson(const std::string &extra = "", const std::string &items = "")
{
    // The flag and the confirmations disagree on purpose-built lines: i1 has a confirmation but a
    // false flag, i2 a true flag but no confirmations, i3 neither. Badly typed members sit among
    // them, such as a string dependsOn, a level of 1.5 and numbers inside id lists, and tests rely
    // on each.
    const std::string defaultItems =
        R"([{"id":"i1","kind":"PRECONDITION","sortOrder":0,"currentVersion":1,"content":{"text":"前置"},)"
        R"("edited":false,"confirmed":false,"activeConfirmations":[{"id":"c1","userId":"u2","displayName":"B",)"
        R"("accountType":"BOT","confirmedAt":"2026-03-01T08:00:00Z","eventSequence":3,"attachmentIds":["a1",2]}],)"
        R"("myConfirmationId":null,"canConfirm":true,"canRevokeOwn":false,"dependsOn":"i0","blockedBy":[],"dependencyLevel":1.5},)"
        R"({"id":"i2","kind":"ACTION","sortOrder":1,"currentVersion":2,"content":{"title":"  ","text":"做事"},)"
        R"("edited":true,"confirmed":true,"activeConfirmations":[],"canConfirm":false,"canRevokeOwn":false,)"
        R"("dependsOn":["i1",7],"blockedBy":[]},)"
        R"({"id":"i3","kind":"FINAL_CONFIRMATION","sortOrder":2,"currentVersion":1,"content":{"text":"终"},)"
        R"("edited":false,"confirmed":false,"activeConfirmations":[],"canConfirm":true,"canRevokeOwn":false,)"
        R"("dependsOn":[],"blockedBy":[]}])";
    // An empty items argument selects the default list, so a task without items needs "[]". The
    // creator is a bare string and the attachments begin with a number, both for the lenient
    // reader.
    return R"({"id":"t1","orvaneId":"o1","orvaneName":"晨星","title":"任务","description":"",)"
           R"("createdBy":"u1","creator":"u1","allowOtherMembersEdit":false,"lifecycleStatus":"PUBLISHED",)"
           R"("executionStatus":"IN_PROGRESS","taskVersion":4,"lastEventSequence":9,"createdAt":"2026-03-01T08:00:00Z",)"
           R"("updatedAt":"2026-03-01T09:00:00+08:00","assignees":[],"items":)" +
           (items.empty() ? defaultItems : items) +
           R"(,"gates":{"preconditionsComplete":true,"actionsComplete":true,"finalReady":true},)"
           R"("capabilities":{"canEditTask":true,"canChangeAssignees":false,"canConfirmAny":true},)"
           R"("attachments":[3,{"id":"a1","fileName":"x.png","mimeType":"image/png","mediaKind":"IMAGE","byteSize":10,)"
           R"("sha256":"ab","uploadedBy":"u1","createdAt":"2026-03-01T08:00:00Z"}])" +
           extra + "}";
}

} // namespace orvane::test
