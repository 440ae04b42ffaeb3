#pragma once

// What the comments section offers the rest of the app, installed by the
// launch: the comment list under web pages ("load_comment", "load_pk_comment")
// as a ZUNCommentViewController. Kinds whose managers other sections build
// (two-sided articles, forum posts) register their makers with
// ZUNCommentViewController::setDataManagerMaker; until then a list of such a
// kind says "not available". Main thread.
class ZUNCommentScreens {
public:
    // Fills ZUNWebPageServices::makeCommentList unless something else did.
    static void installServices();
};
