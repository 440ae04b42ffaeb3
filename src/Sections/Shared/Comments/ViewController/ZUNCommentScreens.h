#pragma once

// What the comments section offers the rest of the app, installed by the
// launch: the manager of two-sided article lists and the comment list under
// web pages ("load_comment", "load_pk_comment") as a ZUNCommentViewController.
// A forum post's comments need the post itself and are installed by the game
// forum section (setPostModel); set up by kind alone they say "not
// available". Main thread.
class ZUNCommentScreens {
public:
    // Registers the two-sided article manager and fills
    // ZUNWebPageServices::makeCommentList, each unless something else did.
    static void installServices();
};
