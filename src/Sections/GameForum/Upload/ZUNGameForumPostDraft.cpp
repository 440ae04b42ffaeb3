#include "Sections/GameForum/Upload/ZUNGameForumPostDraft.h"

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"

ZUNGameForumPostDraft::~ZUNGameForumPostDraft() = default;

std::shared_ptr<ZUNUserInfoModel> ZUNGameForumPostDraft::user() const {
    auto current = ZUNUserInfoManager::manager()->userInfo();
    if (!current || !userId || current->userId != userId) return nullptr;
    return current;
}
