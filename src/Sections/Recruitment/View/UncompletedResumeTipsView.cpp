#include "Sections/Recruitment/View/UncompletedResumeTipsView.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

namespace {

constexpr double kTipsWidth = 250;
constexpr double kTipsTextWidth = 230;
constexpr double kTipsMaxMessage = 120;

std::shared_ptr<UncompletedResumeTipsView>& currentTips() {
    static std::shared_ptr<UncompletedResumeTipsView> tips;
    return tips;
}

}  // namespace

UncompletedResumeTipsView::UncompletedResumeTipsView(CGRect frame) : UIView(frame) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
    icon_ = UIImage::imageNamed(AppInfo::share()->isLockpip() ? "tips_baigou" : "tips_baigou_kbtr");
    container_ = std::make_shared<UIView>();
    container_->setBackgroundColor(UIColor::whiteColor());
    container_->layer()->setCornerRadius(10);
    container_->setClipsToBounds(true);
    addSubview(container_);
    band_ = std::make_shared<UIView>();
    band_->setBackgroundColor(theme->buttonColor());
    container_->addSubview(band_);
    iconView_ = std::make_shared<UIImageView>();
    iconView_->setImage(icon_);
    container_->addSubview(iconView_);
    titleLab_ = std::make_shared<UILabel>();
    titleLab_->setBackgroundColor(UIColor::clearColor());
    titleLab_->setFont(UIFont::systemFontOfSize(18));
    titleLab_->setTextAlignment(NSTextAlignmentCenter);
    titleLab_->setTextColor(UIColor::whiteColor());
    container_->addSubview(titleLab_);
    messageTv_ = std::make_shared<UITextView>();
    messageTv_->setBackgroundColor(UIColor::clearColor());
    messageTv_->setFont(theme->font);
    messageTv_->setTextColor(theme->grayTextColor);
    messageTv_->setEditable(false);
    container_->addSubview(messageTv_);
    closeButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    closeButton_->setBackgroundColor(theme->buttonColor());
    closeButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    closeButton_->layer()->setCornerRadius(10);
    closeButton_->setClipsToBounds(true);
    closeButton_->setTitle("好的", UIControlStateNormal);
    closeButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    container_->addSubview(closeButton_);
}

std::shared_ptr<UncompletedResumeTipsView> UncompletedResumeTipsView::showTips(const std::string& tips,
                                                                               const std::string& subTips) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto delegate = UIApplication::sharedApplication()->delegate();
    const auto window = delegate ? delegate->window() : nullptr;
    if (!window) return nullptr;
    // One pop-up at a time: a newer one takes the place of the one shown before.
    if (const auto& shown = currentTips()) shown->removeFromSuperview();
    auto view = std::make_shared<UncompletedResumeTipsView>(window->bounds());
    const std::weak_ptr<UncompletedResumeTipsView> weak = view;
    view->closeButton_->addTarget(view, bindWeak(weak, &UncompletedResumeTipsView::onTouchClose),
                                  UIControlEventTouchUpInside);
    currentTips() = view;
    view->setTips(tips);
    view->setSubTips(subTips);
    window->addSubview(view);
    return view;
}

std::shared_ptr<UncompletedResumeTipsView> UncompletedResumeTipsView::current() {
    return currentTips();
}

void UncompletedResumeTipsView::setTips(std::string tips) {
    tips_ = std::move(tips);
    titleLab_->setText(tips_);
    setNeedsLayout();
}

void UncompletedResumeTipsView::setSubTips(std::string subTips) {
    subTips_ = std::move(subTips);
    messageTv_->setText(subTips_);
    setNeedsLayout();
}

void UncompletedResumeTipsView::onTouchClose() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto shown = currentTips()) {
        shown->removeFromSuperview();
        currentTips().reset();
    }
}

void UncompletedResumeTipsView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize image = icon_ ? icon_->size() : CGSizeZero;
    const double band = image.height + 60;
    const double message =
        subTips_.empty() ? 0
                         : std::min(Functions::sizeForText(subTips_, kTipsTextWidth, HRResource::share()->font).height,
                                    kTipsMaxMessage) +
                               10;
    const double height = band + 10 + message + 10 + 23 + 15;
    const CGSize size = bounds().size;
    container_->setFrame(CGRectMake((size.width - kTipsWidth) / 2, (size.height - height) / 2, kTipsWidth, height));
    band_->setFrame(CGRectMake(0, 0, kTipsWidth, band));
    iconView_->setFrame(CGRectMake((kTipsWidth - image.width) / 2, 20, image.width, image.height));
    titleLab_->setFrame(CGRectMake(10, image.height + 30, kTipsTextWidth, 20));
    messageTv_->setFrame(CGRectMake(10, band + 10, kTipsTextWidth, message));
    closeButton_->setFrame(CGRectMake(85, height - 38, 80, 23));
}
