#include "Sections/Recruitment/ViewController/RecruitmentScreens.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/View/ResumesActionSheet.h"
#include "Sections/Recruitment/View/UncompletedResumeTipsView.h"
#include "Sections/Recruitment/ViewController/BindAccountVC.h"
#include "Sections/Recruitment/ViewController/BindedAccountVC.h"
#include "Sections/Recruitment/ViewController/FeedbackForGameVC.h"
#include "Sections/Recruitment/ViewController/FeedbackMainVC.h"
#include "Sections/Recruitment/ViewController/InstructionVC.h"
#include "Sections/Recruitment/ViewController/LockpipBindingVC.h"
#include "Sections/Recruitment/ViewController/MyInfoVC.h"
#include "Sections/Recruitment/ViewController/PersonalMainVC.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"
#include "Sections/Recruitment/ViewController/ResumePreviewVC.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostDetailsViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"

void RecruitmentScreens::registerScreens() {
    RecruitmentScreenLinks::setPositionDetails(
        [](const std::shared_ptr<PositionObj>& position,
           std::optional<bool> showApplyToolbarItem) -> std::shared_ptr<UIViewController> {
            auto details = std::make_shared<ZPPostDetailsViewController>();
            details->pObj = position;
            if (showApplyToolbarItem) details->showApplyToolbarItem = *showApplyToolbarItem;
            return details;
        });
    RecruitmentScreenLinks::setResumePreview(
        [](const std::shared_ptr<ResumeInfoObj>& info) -> std::shared_ptr<UIViewController> {
            auto preview = std::make_shared<ResumePreviewVC>();
            preview->info = info;
            return preview;
        });
    RecruitmentScreenLinks::setResumeForm([](std::int64_t recruiteType, std::int64_t type, bool isCreation,
                                             const Json& bean) -> std::shared_ptr<UIViewController> {
        auto form = ResumeEditVC::formForRecruitType(recruiteType, type);
        if (!form) return nullptr;
        form->isCreation = isCreation;
        form->recruiteType = recruiteType;
        form->type = type;
        form->bean = bean;
        return form;
    });
    auto& apply = ZPPostDetailsViewController::applyDestinations();
    apply.showResumesSheet = [](const std::vector<std::shared_ptr<ResumeInfoObj>>& resumes, const std::string& title,
                                bool creatable, std::function<void(long index)> block) {
        ResumesActionSheet::showWithItems(resumes, title, creatable, std::move(block));
    };
    apply.showResultTips = [](const std::string& tips, const std::string& subTips) {
        UncompletedResumeTipsView::showTips(tips, subTips);
    };
    RecruitmentScreenLinks::setInstruction(
        [](std::int64_t recuriteType, std::int64_t type) -> std::shared_ptr<UIViewController> {
            auto guide = std::make_shared<InstructionVC>();
            guide->recuriteType = recuriteType;
            guide->type = type;
            return guide;
        });
    ZUNScreenRegistry::registerScreen(
        ZPMainViewController::kPositionsScreen,
        [](const Json&) -> std::shared_ptr<UIViewController> { return std::make_shared<ZPPostsListViewController>(); });
    ZUNScreenRegistry::registerScreen(
        ZPMainViewController::kPersonalScreen,
        [](const Json&) -> std::shared_ptr<UIViewController> { return std::make_shared<PersonalMainVC>(); });
    ZUNScreenRegistry::registerScreen("BindAccountVC", [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<BindAccountVC>();
    });
    ZUNScreenRegistry::registerScreen("BindedAccountVC", [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<BindedAccountVC>();
    });
    ZUNScreenRegistry::registerScreen("FeedbackMainVC", [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<FeedbackMainVC>(UIPageViewControllerTransitionStyleScroll,
                                                UIPageViewControllerNavigationOrientationHorizontal);
    });
    ZUNScreenRegistry::registerScreen("FeedbackForGameMainVC", [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<FeedbackForGameMainVC>(UIPageViewControllerTransitionStylePageCurl,
                                                       UIPageViewControllerNavigationOrientationHorizontal);
    });
    ZUNScreenRegistry::registerScreen("LockpipBindingVC", [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<LockpipBindingVC>();
    });
    ZUNScreenRegistry::registerScreen(
        "MyInfoVC", [](const Json&) -> std::shared_ptr<UIViewController> { return std::make_shared<MyInfoVC>(); });
    ZUNScreenRegistry::registerScreen(
        "ZPMainViewController", [](const Json& params) -> std::shared_ptr<UIViewController> {
            const auto info = AppInfo::share();
            const auto text = [&params](const char* key) {
                const auto found = params.is_object() ? params.find(key) : params.end();
                return found != params.end() && found->is_string() ? found->get<std::string>() : std::string();
            };
            info->setPassport(text("passport"));
            info->setAppName(text("appName"));
            // The bundle configuration may name the recruitment server.
            const Json configured = PlatformBundleConfigurationValue("RecruitmentHost");
            if (configured.is_string() && !configured.get<std::string>().empty())
                info->setHost(configured.get<std::string>());
            const auto sheet = ZUNStyleSheet::currentStyleSheet();
            const auto theme = HRResource::share();
            theme->tabBackgroundColor = sheet->tabBarBackgroundColor();
            theme->tabThemeColor = sheet->tabBarSelectedTextColor();
            theme->preferredStatusBarStyle = 1;
            auto root = std::make_shared<ZPMainViewController>();
            root->setHidesBottomBarWhenPushed(true);
            return root;
        });
}
