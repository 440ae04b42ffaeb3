#pragma once

// What the comments section offers the rest of the app, installed by the
// launch: the manager of two-sided article lists and the comment list under
// web pages ("load_comment", "load_pk_comment") as a ZUNCommentViewController.
// Forum-post lists register their maker with their section; until then such a
// list says "not available". Main thread.
class ZUNCommentScreens {
public:
    // Registers the two-sided article manager and fills
    // ZUNWebPageServices::makeCommentList, each unless something else did.
    static void installServices();
};
