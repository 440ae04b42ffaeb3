#include "Sections/ExpertHelp/Answers/ZUNCommentViewController+ExpertHelp.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/ExpertHelp/Answers/ZUNCommentViewControllerExpertHelpDataManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

bool setQuestionId(ZUNCommentViewController& area, const std::string& questionId, const std::string& expertId,
                   const std::string& expertTitle) {
    ZUN_ASSERT_MAIN_THREAD();
    if (questionId.empty() || expertId.empty()) return false;
    auto manager = std::make_shared<ZUNCommentViewControllerExpertHelpDataManager>();
    manager->objId = questionId;
    manager->type = ZUNCommentViewControllerExpertHelpDataManager::kType;
    manager->expertId = expertId;
    manager->expertTitle = expertTitle;
    return area.setDataManager(manager);
}
