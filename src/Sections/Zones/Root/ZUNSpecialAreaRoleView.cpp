#include "Sections/Zones/Root/ZUNSpecialAreaRoleView.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// The arrow of the has-role state sits right of the title.
constexpr CGFloat kArrowShift = 125;

}  // namespace

ZUNSpecialAreaRoleView::ZUNSpecialAreaRoleView(CGRect frame) : UIView(frame) {
    setupSubviews();
}

void ZUNSpecialAreaRoleView::setupSubviews() {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat buttonHeight = css->specialAreaGameListSize().height;
    roleButton_ = std::make_shared<ZUNDirectionButton>();
    roleButton_->setBackgroundColor(css->colorOfLighterText()->colorWithAlphaComponent(0.2));
    roleButton_->titleLabel()->setFont(css->fontOfH6());
    applyPlainStyleWithTintColor(*roleButton_, *css->colorOfLighterText());
    roleButton_->layer()->setCornerRadius(buttonHeight / 2);
    roleButton_->setClipsToBounds(true);
    zun_addTransitionToNormalStateBehavior(*roleButton_);
    addSubview(roleButton_);
    ConstraintBuilder::make(roleButton_, [this, buttonHeight](ConstraintMaker& make) {
        make.leading().trailing().equalTo(this);
        make.centerY().equalTo(this);
        make.height().equalTo(buttonHeight);
    });
    // The button is this view's own subview.
    roleButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (touchRoleButtonAction) touchRoleButtonAction(type_);
        },
        UIControlEventTouchUpInside);

    const CGFloat side = ZUNStyleSheet::scaledLength(52);
    roleImageView_ = std::make_shared<UIImageView>();
    roleImageView_->layer()->setCornerRadius(side / 2);
    roleImageView_->setClipsToBounds(true);
    roleImageView_->layer()->setBorderColor(css->colorOfLighterText()->CGColor());
    roleImageView_->layer()->setBorderWidth(2 * css->lengthOf1px());
    addSubview(roleImageView_);
    ConstraintBuilder::make(roleImageView_, [this, side](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(this);
        make.width().height().equalTo(side);
    });
    setType(type_);
}

void ZUNSpecialAreaRoleView::setType(long type) {
    ZUN_ASSERT_MAIN_THREAD();
    type_ = type;
    std::optional<std::string> title;
    std::shared_ptr<UIImage> image;
    long placement = 0;
    bool pictureShown = true;
    UIEdgeInsets imageInsets{0, 0, 0, 0};
    switch (type) {
        case LoginRequired:
            title = "登录查看角色";
            image = UIImage::imageNamed("ic_account_white");
            placement = 3;
            pictureShown = false;
            break;
        case NoGameData:
            title = "游戏数据穿越中";
            placement = 3;
            pictureShown = false;
            break;
        case NoRole:
            title = "尚未创建角色";
            placement = 4;
            pictureShown = false;
            break;
        case HasRole:
            title = "角色信息";
            image = UIImage::imageNamed("ic_arrow_white");
            imageInsets = UIEdgeInsets{0, kArrowShift, 0, -kArrowShift};
            break;
        default:
            break;
    }
    roleButton_->setTitle(title, UIControlStateNormal);
    roleButton_->setImage(image, UIControlStateNormal);
    roleButton_->setLayoutDirection(placement);
    if (placement == 0) roleButton_->setImageEdgeInsets(imageInsets);
    roleImageView_->setHidden(!pictureShown);
}

void ZUNSpecialAreaRoleView::setRoleURL(const std::optional<NSURL>& url) {
    ZUN_ASSERT_MAIN_THREAD();
    roleURL_ = url;
    if (url) zun_setImageWithDarkDefaultPlaceholderWithURL(roleImageView_, url, ZUNDefaultPlaceholderSizeMedium);
}
