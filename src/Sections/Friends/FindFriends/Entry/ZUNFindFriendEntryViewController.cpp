#include "Sections/Friends/FindFriends/Entry/ZUNFindFriendEntryViewController.h"

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNFindFriendEntryViewController::ZUNFindFriendEntryViewController(PassKey<ZUNFindFriendEntryViewController>) {}

std::shared_ptr<ZUNFindFriendEntryViewController> ZUNFindFriendEntryViewController::initWithDarkStyle(
    bool darkStyle, std::optional<std::string> from) {
    auto card = std::make_shared<ZUNFindFriendEntryViewController>(PassKey<ZUNFindFriendEntryViewController>());
    card->darkStyle_ = darkStyle;
    card->buttonTitle_ = "飞奔去求交往吧";
    card->from_ = std::move(from);
    return card;
}

void ZUNFindFriendEntryViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
    updateUI();
}

void ZUNFindFriendEntryViewController::createComponents() {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());

    backgroundImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("seek_empty_bg"));
    backgroundImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    backgroundImageView_->setClipsToBounds(false);

    findFriendButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applySolidStyleWithTintColor(*findFriendButton_, *css.colorOfBlueTint());
    findFriendButton_->titleLabel()->setFont(css.fontOfH2());
    findFriendButton_->setTitleColor(css.colorOfLighterText(), UIControlStateNormal);
    findFriendButton_->setTitle(buttonTitle_, UIControlStateNormal);
    std::weak_ptr<ZUNFindFriendEntryViewController> weakSelf = self<ZUNFindFriendEntryViewController>();
    findFriendButton_->addTarget(nullptr,
                                 bindWeak(weakSelf, &ZUNFindFriendEntryViewController::findFriendButtonTouched),
                                 UIControlEventTouchUpInside);

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(css.colorOfDarkText());
    titleLabel_->setFont(css.fontOfH3());
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    auto me = ZUNUserInfoManager::manager()->userInfo();
    titleLabel_->setText("Hi，" + (me && me->nickname ? *me->nickname : std::string()) + "，我很想认识你");

    root->addSubview(backgroundImageView_);
    root->addSubview(findFriendButton_);
    root->addSubview(titleLabel_);

    ConstraintBuilder::make(backgroundImageView_, [&](ConstraintMaker& make) {
        make.size().equalTo(css.findFriendEntryBackgroundImageSize());
        make.centerX().equalTo(root);
        make.top().equalTo(root);
    });
    ConstraintBuilder::make(findFriendButton_, [&](ConstraintMaker& make) {
        make.size().equalTo(css.friendPopupPageButtonSize());
        make.centerX().equalTo(root);
        make.bottom().equalTo(root);
    });
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.leading().greaterThanOrEqualTo(root);
        make.trailing().lessThanOrEqualTo(root);
        make.top().equalTo(ViewAttribute::bottom(backgroundImageView_)).offset(css.findFriendEntryTitleTopMargin());
    });
}

void ZUNFindFriendEntryViewController::setDarkStyle(bool darkStyle) {
    ZUN_ASSERT_MAIN_THREAD();
    darkStyle_ = darkStyle;
    updateUI();
}

void ZUNFindFriendEntryViewController::setButtonTitle(std::string title) {
    ZUN_ASSERT_MAIN_THREAD();
    buttonTitle_ = std::move(title);
    if (findFriendButton_) findFriendButton_->setTitle(buttonTitle_, UIControlStateNormal);
}

NSURL ZUNFindFriendEntryViewController::backgroundImageURL() const {
    const std::string name = darkStyle_ ? "seekfriend_empty_dark.png" : "seekfriend_empty.jpg";
    return NSURL::fileURLWithPath(ZUNStaticFilesManager::manager()->path() + "/u9-res/" + name);
}

void ZUNFindFriendEntryViewController::updateUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || !titleLabel_) return;
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    // The bundle picture stays while the package picture loads, and when the
    // package has none.
    setImageWithURL(backgroundImageView_, backgroundImageURL(), backgroundImageView_->image());
    titleLabel_->setTextColor(darkStyle_ ? css.colorOfLighterText() : css.colorOfDarkText());
    const auto picture = backgroundImageView_;
    ConstraintBuilder::update(titleLabel_, [&](ConstraintMaker& make) {
        make.top()
            .equalTo(ViewAttribute::bottom(picture))
            .offset(darkStyle_ ? css.findFriendEntryTitleDarkTopMargin() : css.findFriendEntryTitleTopMargin());
    });
}

std::shared_ptr<ZUNFindFriendViewController> ZUNFindFriendEntryViewController::findFriendViewControllerToShow() const {
    return ZUNFindFriendViewController::initWithFirstUserId(std::nullopt, from_);
}

void ZUNFindFriendEntryViewController::findFriendButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (buttonBlock) {
        buttonBlock();
        return;
    }
    if (auto navigation = navigationController())
        navigation->pushViewController(findFriendViewControllerToShow(), true);
}
