#include "Sections/Friends/FindFriends/Entry/ZUNFriendCompleteInformationViewController.h"

#include <cmath>

#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Friends/FindFriends/Entry/ZUNFindFriendEntryViewController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kCompleteInformationFrom = "iOS_information_completed";

}  // namespace

ZUNFriendCompleteInformationViewController::ZUNFriendCompleteInformationViewController(
    PassKey<ZUNFriendCompleteInformationViewController>) {}

std::shared_ptr<ZUNFriendCompleteInformationViewController> ZUNFriendCompleteInformationViewController::init() {
    auto screen = std::make_shared<ZUNFriendCompleteInformationViewController>(
        PassKey<ZUNFriendCompleteInformationViewController>());
    zun_setupBlurTransition(*screen);
    return screen;
}

void ZUNFriendCompleteInformationViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNFriendCompleteInformationViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> { return init(); });
}

void ZUNFriendCompleteInformationViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
}

void ZUNFriendCompleteInformationViewController::createComponents() {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    auto root = view();
    const CGFloat H = UIScreen::mainScreen()->bounds().size.height;
    std::weak_ptr<ZUNFriendCompleteInformationViewController> weakSelf =
        self<ZUNFriendCompleteInformationViewController>();

    exitButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    exitButton_->setImage(UIImage::imageNamed("fab_close_normal"), UIControlStateNormal);
    exitButton_->setImage(UIImage::imageNamed("fab_close_pressed"), UIControlStateHighlighted);
    exitButton_->setTitleColor(css.colorOfLighterText(), UIControlStateNormal);
    exitButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNFriendCompleteInformationViewController::exitButtonTouched),
                           UIControlEventTouchUpInside);
    root->addSubview(exitButton_);
    ConstraintBuilder::make(exitButton_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.bottom().equalTo(root).offset(-css.friendMatchedButtonBottomMargin());
    });

    findFriendEntryViewController_ =
        ZUNFindFriendEntryViewController::initWithDarkStyle(true, kCompleteInformationFrom);
    addChildViewController(findFriendEntryViewController_);
    findFriendEntryViewController_->didMoveToParentViewController(self<ZUNFriendCompleteInformationViewController>());
    findFriendEntryViewController_->buttonBlock = [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        std::weak_ptr<UIViewController> presenter = strong->presentingViewController();
        auto below = presenter.lock();
        if (!below) return;
        below->dismissViewControllerAnimated(true, [presenter] {
            auto shown = presenter.lock();
            auto front = shown ? zun_frontmostViewControllerFrom(shown) : nullptr;
            auto navigation = std::dynamic_pointer_cast<UINavigationController>(front);
            if (!navigation && front) navigation = front->navigationController();
            if (navigation)
                navigation->pushViewController(
                    ZUNFindFriendViewController::initWithFirstUserId(std::nullopt, kCompleteInformationFrom), true);
        });
    };
    auto card = findFriendEntryViewController_->view();
    root->addSubview(card);
    const CGFloat t = ZUNStyleSheet::scaledLength(42);
    const CGFloat T = (H - 2 * css.friendPopupPageButtonSize().height - css.friendMatchedButtonBottomMargin() -
                       css.lengthOfGlobalLeftRightMargin() - css.findFriendEntryContentSize().height - t -
                       css.friendCompleteInformationTitleBottomMargin()) /
                          2 +
                      t + css.friendCompleteInformationTitleBottomMargin();
    ConstraintBuilder::make(card, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.bottom().equalTo(ViewAttribute::top(exitButton_)).offset(-css.lengthOfGlobalLeftRightMargin());
        make.top().equalTo(root).offset(T);
    });

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(css.colorOfLighterText());
    titleLabel_->setFont(css.fontOfH1());
    titleLabel_->setText("你的信息已完整");
    root->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.bottom().equalTo(ViewAttribute::top(card)).offset(-css.friendCompleteInformationTitleBottomMargin());
    });
}

void ZUNFriendCompleteInformationViewController::exitButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    goBack();
}
