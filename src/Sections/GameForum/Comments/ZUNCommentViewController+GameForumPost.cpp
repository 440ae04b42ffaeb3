#include "Sections/GameForum/Comments/ZUNCommentViewController+GameForumPost.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

bool setPostModel(
    ZUNCommentViewController& area, const std::shared_ptr<ZUNGameForumPostModel>& post,
    ZUNCommentViewControllerGameForumPostDataManager::AcceptedCommentChangedBlock acceptedCommentChanged) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!post || !post->identifier || post->identifier->empty()) return false;
    auto manager = std::make_shared<ZUNCommentViewControllerGameForumPostDataManager>();
    manager->model = post;
    manager->objId = *post->identifier;
    manager->type = ZUNCommentViewControllerGameForumPostDataManager::kType;
    manager->acceptedCommentChangedBlock = std::move(acceptedCommentChanged);
    return area.setDataManager(manager);
}
