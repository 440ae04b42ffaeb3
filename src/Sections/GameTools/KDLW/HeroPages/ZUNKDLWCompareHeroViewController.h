#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class UINavigationController;
class ZUNKDLWCompareHeroWebViewController;
class ZUNKDLWHeroModel;
class ZUNKDLWHeroViewModel;

// Two KDLW heroes side by side in the local template "hero_compare.html",
// which gets them through "setup(<left JSON>, <right JSON>)"; titled
// "<left name> PK <right name>". The template's "hero/change" with
// "position" "left" or "right" lets the user pick another hero for that side
// (any hero but the two on screen); other positions are ignored. Nothing
// loads until both heroes are set. Main thread only.
class ZUNKDLWCompareHeroViewController : public ZUNUIViewController {
public:
    static constexpr const char* kTemplateBase = "html://html/ps/html";
    static constexpr const char* kTemplateName = "hero_compare.html";

    ZUNKDLWCompareHeroViewController();
    ~ZUNKDLWCompareHeroViewController() override;

    const std::shared_ptr<ZUNKDLWCompareHeroWebViewController>& webViewController() const { return webViewController_; }
    const std::shared_ptr<ZUNKDLWHeroViewModel>& leftHeroViewModel() const { return left_; }
    const std::shared_ptr<ZUNKDLWHeroViewModel>& rightHeroViewModel() const { return right_; }

    void setLeftHero(std::shared_ptr<ZUNKDLWHeroModel> left, std::shared_ptr<ZUNKDLWHeroModel> right);
    // false: the left side, true: the right side.
    void compareHeroWithHero(bool right);
    // The pick page's navigation controller while it is shown.
    std::shared_ptr<UINavigationController> pickNavigationController() const { return pickNavigation_.lock(); }

    void viewDidLoad() override;

protected:
    // Hook, empty here: runs on every refresh before the template loads.
    virtual void setupUIForLeftRightImagesView() {}

private:
    void refresh();

    std::shared_ptr<ZUNKDLWCompareHeroWebViewController> webViewController_;
    std::shared_ptr<ZUNKDLWHeroViewModel> left_;
    std::shared_ptr<ZUNKDLWHeroViewModel> right_;
    std::weak_ptr<UINavigationController> pickNavigation_;
};
