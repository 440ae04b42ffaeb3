#pragma once
#include <memory>

#include "Sections/GameForum/Comments/ZUNCommentViewControllerGameForumPostDataManager.h"

class ZUNCommentViewController;
class ZUNGameForumPostModel;

// Turns a comment area into the comments of a forum post: installs a
// ZUNCommentViewControllerGameForumPostDataManager (type "forum-thread",
// objId the post's identifier) with the block, run after each accept the
// server agreed to, and sets it up (at once when the area's view is loaded,
// else when it loads). A null post, or one without an identifier, leaves the
// area as it is (false). Main thread only.
bool setPostModel(ZUNCommentViewController& area, const std::shared_ptr<ZUNGameForumPostModel>& post,
                  ZUNCommentViewControllerGameForumPostDataManager::AcceptedCommentChangedBlock acceptedCommentChanged);
