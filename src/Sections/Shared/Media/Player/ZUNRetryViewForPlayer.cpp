#include "Sections/Shared/Media/Player/ZUNRetryViewForPlayer.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

namespace {
double retryViewDesign(double points) {
    return UIScreen::mainScreen()->bounds().size.width / 720 * points;
}
}  // namespace

ZUNRetryViewForPlayer::ZUNRetryViewForPlayer(CGRect frame) : UIView(frame) {}

void ZUNRetryViewForPlayer::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    setBackgroundColor(UIColor::colorWithRed(53 / 255.0, 53 / 255.0, 53 / 255.0, 1));
    retryButton_ = std::make_shared<ZUNDirectionButton>();
    retryButton_->setTitle(std::string("重试"), UIControlStateNormal);
    retryButton_->titleLabel()->setFont(sheet->fontOfH4());
    retryButton_->setTitleColor(sheet->colorOfBlueTint(), UIControlStateNormal);
    retryButton_->setTitleColor(UIColor::colorWithRed(0, 79 / 255.0, 181 / 255.0, 1), UIControlStateHighlighted);
    retryButton_->setImage(UIImage::imageNamed("btn_republish_blue"), UIControlStateNormal);
    retryButton_->setImage(UIImage::imageNamed("btn_republish_blue_pressed"), UIControlStateHighlighted);
    retryButton_->setLayoutDirection(3);
    retryButton_->setBetweenSpace(retryViewDesign(8));
    zun_addTransitionToNormalStateBehavior(retryButton_);
    std::weak_ptr<ZUNRetryViewForPlayer> weak = self<ZUNRetryViewForPlayer>();
    retryButton_->addTarget(self<ZUNRetryViewForPlayer>(), bindWeak(weak, &ZUNRetryViewForPlayer::retryActionTapped),
                            UIControlEventTouchUpInside);
    addSubview(retryButton_);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(sheet->fontOfH4());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(titleLabel_);
}

void ZUNRetryViewForPlayer::retryActionTapped() {
    if (retryAction) retryAction();
}

void ZUNRetryViewForPlayer::centreTitleLabel() {
    titleCentred_ = true;
    setNeedsLayout();
    layoutIfNeeded();
}

void ZUNRetryViewForPlayer::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const double midX = b.size.width / 2;
    const double midY = b.size.height / 2;
    retryButton_->setFrame(CGRect{{midX - 30, midY + retryViewDesign(16)}, {60, retryViewDesign(50)}});
    const double height = retryViewDesign(30);
    const double centreY = titleCentred_ ? midY : midY - retryViewDesign(31);
    titleLabel_->setFrame(CGRect{{midX - 100, centreY - height / 2}, {200, height}});
}
