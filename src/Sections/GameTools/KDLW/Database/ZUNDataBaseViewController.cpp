#include "Sections/GameTools/KDLW/Database/ZUNDataBaseViewController.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/GameTools/KDLW/Database/ZUNKDLWHeroListViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillListViewController.h"

namespace {

// The height that keeps the picture's proportions at the width; 0 without one.
CGFloat proportionalHeight(const std::shared_ptr<UIImage>& image, CGFloat width) {
    if (!image) return 0;
    const CGSize size = image->size();
    if (size.width <= 0) return 0;
    return width * size.height / size.width;
}

}  // namespace

// ---- ZUNDataBaseViewController ----

ZUNDataBaseViewController::ZUNDataBaseViewController() = default;
ZUNDataBaseViewController::~ZUNDataBaseViewController() = default;

std::shared_ptr<ZUNDataBaseViewController> ZUNDataBaseViewController::initWithEntryParams(const Json&) {
    return std::make_shared<ZUNDataBaseViewController>();
}

void ZUNDataBaseViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
}

void ZUNDataBaseViewController::createComponents() {
    std::weak_ptr<ZUNDataBaseViewController> weak = self<ZUNDataBaseViewController>();
    heroDBButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    heroDBButton_->addTarget(nullptr, bindWeak(weak, &ZUNDataBaseViewController::touchHeroDBButton),
                             UIControlEventTouchUpInside, "touchHeroDBButton");
    skillDBButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    skillDBButton_->addTarget(nullptr, bindWeak(weak, &ZUNDataBaseViewController::touchSkillDBButton),
                              UIControlEventTouchUpInside, "touchSkillDBButton");
    view()->addSubview(heroDBButton_);
    view()->addSubview(skillDBButton_);
    view()->setNeedsLayout();
}

void ZUNDataBaseViewController::setHeroImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    heroImage_ = std::move(image);
    if (heroImage_ && isViewLoaded()) {
        updateButtonConstraints();
        view()->setNeedsLayout();
    }
}

void ZUNDataBaseViewController::setSkillImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    skillImage_ = std::move(image);
    if (skillImage_ && isViewLoaded()) {
        updateButtonConstraints();
        view()->setNeedsLayout();
    }
}

void ZUNDataBaseViewController::viewWillLayoutSubviews() {
    ZUNUIViewController::viewWillLayoutSubviews();
    updateButtonConstraints();
}

void ZUNDataBaseViewController::updateButtonConstraints() {
    if (!heroDBButton_) return;
    if (heroImage_ && heroImage_ != heroImageApplied_) {
        applySolidStyleWithBackgroundImage(*heroDBButton_, heroImage_);
        heroImageApplied_ = heroImage_;
    }
    if (skillImage_ && skillImage_ != skillImageApplied_) {
        applySolidStyleWithBackgroundImage(*skillDBButton_, skillImage_);
        skillImageApplied_ = skillImage_;
    }
    const CGFloat margin = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    const CGFloat width = std::max<CGFloat>(view()->bounds().size.width - 2 * margin, 0);
    const CGFloat top = topLayoutGuide()->length() + margin;
    heroDBButton_->setFrame(CGRectMake(margin, top, width, proportionalHeight(heroImage_, width)));
    const CGFloat skillTop =
        CGRectGetMaxY(heroDBButton_->frame()) + ZUNPRXEGCStyleSheet::currentStyleSheet()->skillImageViewToTop();
    skillDBButton_->setFrame(CGRectMake(margin, skillTop, width, proportionalHeight(skillImage_, width)));
}

void ZUNDataBaseViewController::touchHeroDBButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (heroTouchAction) heroTouchAction();
}

void ZUNDataBaseViewController::touchSkillDBButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (skillTouchAction) skillTouchAction();
}

// ---- ZUNKDLWDatabaseEntryViewController ----

std::shared_ptr<ZUNKDLWDatabaseEntryViewController> ZUNKDLWDatabaseEntryViewController::initWithEntryParams(
    const Json&) {
    return std::make_shared<ZUNKDLWDatabaseEntryViewController>();
}

void ZUNKDLWDatabaseEntryViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNKDLWDatabaseEntryViewController>(
        "ZUNKDLWDatabaseEntryViewController");
}

void ZUNKDLWDatabaseEntryViewController::viewDidLoad() {
    ZUNDataBaseViewController::viewDidLoad();
    setHeroImage(UIImage::imageNamed("btn_database_wj"));
    setSkillImage(UIImage::imageNamed("btn_database_jn"));
    std::weak_ptr<ZUNKDLWDatabaseEntryViewController> weak = self<ZUNKDLWDatabaseEntryViewController>();
    heroTouchAction = bindWeak(weak, &ZUNKDLWDatabaseEntryViewController::touchHeroDBButton);
    skillTouchAction = bindWeak(weak, &ZUNKDLWDatabaseEntryViewController::touchSkillDBButton);
}

void ZUNKDLWDatabaseEntryViewController::touchHeroDBButton() {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = navigationController();
    if (!navigation) return;
    auto list = std::make_shared<ZUNKDLWHeroListViewController>();
    list->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(list, true);
}

void ZUNKDLWDatabaseEntryViewController::touchSkillDBButton() {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = navigationController();
    if (!navigation) return;
    auto list = std::make_shared<ZUNKDLWSkillListViewController>();
    list->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(list, true);
}
