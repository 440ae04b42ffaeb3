#include "Sections/Recruitment/View/HRTipsView.h"

#include "Platform/UIKit/UIAlertView.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/View/RecruitmentApplicationWindow.h"

namespace {

constexpr double kBoxWidth = 250;
constexpr double kTextWidth = 238;
constexpr double kButtonHeight = 40;
constexpr NSInteger kCustomButtonTag = 10000;

std::shared_ptr<HRTipsView>& currentTip() {
    static std::shared_ptr<HRTipsView> tip;
    return tip;
}

std::shared_ptr<UIButton> makeButton(const std::string& title, const std::shared_ptr<UIColor>& background,
                                     const std::shared_ptr<UIColor>& titleColor) {
    auto button = std::make_shared<UIButton>(UIButtonTypeCustom);
    button->setBackgroundColor(background);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(titleColor, UIControlStateNormal);
    return button;
}

}  // namespace

HRTipsView::HRTipsView(CGRect frame) : UIView(frame) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
    tapArea_ = std::make_shared<UIView>(bounds());
    tapArea_->setBackgroundColor(UIColor::clearColor());
    addSubview(tapArea_);
    containerView_ = std::make_shared<UIView>();
    containerView_->setBackgroundColor(UIColor::whiteColor());
    containerView_->layer()->setCornerRadius(7);
    containerView_->setClipsToBounds(true);
    addSubview(containerView_);
    okButton_ = makeButton("关闭", theme->buttonColor(), UIColor::whiteColor());
    containerView_->addSubview(okButton_);
    cancelButton_ = makeButton("取消", HRResource::red(200, 201, 202, 1), UIColor::whiteColor());
    containerView_->addSubview(cancelButton_);
    tipsLab_ = std::make_shared<UILabel>();
    tipsLab_->setBackgroundColor(UIColor::clearColor());
    tipsLab_->setFont(UIFont::systemFontOfSize(18));
    tipsLab_->setTextAlignment(NSTextAlignmentCenter);
    tipsLab_->setTextColor(theme->buttonColor());
    containerView_->addSubview(tipsLab_);
    subTipsTv_ = std::make_shared<UITextView>();
    subTipsTv_->setBackgroundColor(UIColor::clearColor());
    subTipsTv_->setFont(theme->font);
    subTipsTv_->setTextColor(theme->grayTextColor);
    subTipsTv_->setTextAlignment(NSTextAlignmentCenter);
    subTipsTv_->setEditable(false);
    containerView_->addSubview(subTipsTv_);
    separator_ = std::make_shared<UIView>();
    separator_->setBackgroundColor(theme->grayLineColor);
    containerView_->addSubview(separator_);
    iconIv_ = std::make_shared<UIImageView>();
    addSubview(iconIv_);
}

void HRTipsView::setUp() {
    if (setUp_) return;
    setUp_ = true;
    const auto self = NSObject::self<HRTipsView>();
    const std::weak_ptr<HRTipsView> weak = self;
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    recognizer->addTarget(self, bindWeak(weak, &HRTipsView::onTapGestureRecognizer));
    tapArea_->addGestureRecognizer(recognizer);
    okButton_->addTarget(self, bindWeak(weak, &HRTipsView::onTouchOK), UIControlEventTouchUpInside);
    cancelButton_->addTarget(self, bindWeak(weak, &HRTipsView::onTouchCancel), UIControlEventTouchUpInside);
}

std::shared_ptr<HRTipsView> HRTipsView::current() {
    return currentTip();
}

std::shared_ptr<HRTipsView> HRTipsView::showTips(const std::string& tips, const std::optional<std::string>& subTips,
                                                 int type) {
    return show(tips, subTips, nullptr, type, nullptr);
}

std::shared_ptr<HRTipsView> HRTipsView::showTips(const std::string& tips, const std::optional<std::string>& subTips,
                                                 const std::vector<std::string>& buttonTitles, int type, Block block) {
    return show(tips, subTips, &buttonTitles, type, &block);
}

std::shared_ptr<HRTipsView> HRTipsView::show(const std::string& tips, const std::optional<std::string>& subTips,
                                             const std::vector<std::string>* buttonTitles, int type, Block* block) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto window = recruitmentApplicationWindow();
    if (!window) return nullptr;
    // The tip shown before leaves the window first: it would otherwise stay
    // there, covering the screen, with nothing left to dismiss it.
    if (auto previous = currentTip()) previous->dismiss();
    auto tip = std::make_shared<HRTipsView>(window->bounds());
    tip->setUp();
    currentTip() = tip;
    tip->setTips(tips);
    tip->setSubTips(subTips);
    if (block) tip->setBlock(std::move(*block));
    tip->setType(type);
    if (buttonTitles) tip->setButtonTitles(*buttonTitles);
    window->addSubview(tip);
    return tip;
}

void HRTipsView::dismiss() {
    auto self = NSObject::self<HRTipsView>();
    if (currentTip() == self) currentTip().reset();
    removeFromSuperview();
}

void HRTipsView::answer(long value) {
    // The tip goes first, so a block may show the next tip.
    auto block = std::move(block_);
    block_ = nullptr;
    dismiss();
    if (block) block(value);
}

void HRTipsView::onTouchOK() {
    answer(1);
}
void HRTipsView::onTouchCancel() {
    answer(0);
}
void HRTipsView::onTouchButton(const std::shared_ptr<UIButton>& button) {
    answer(button->tag() - kCustomButtonTag);
}
void HRTipsView::onTapGestureRecognizer() {
    answer(-1);
}

void HRTipsView::setTips(std::string tips) {
    tips_ = std::move(tips);
    setNeedsLayout();
}

void HRTipsView::setSubTips(std::optional<std::string> subTips) {
    subTips_ = std::move(subTips);
    setNeedsLayout();
}

void HRTipsView::setType(int type) {
    type_ = type;
    setNeedsLayout();
}

void HRTipsView::setButtonTitles(std::vector<std::string> titles) {
    buttonTitles_ = std::move(titles);
    setNeedsLayout();
}

std::shared_ptr<UIButton> HRTipsView::customButton(long index) const {
    for (const auto& view : containerView_->subviews()) {
        if (view->tag() == kCustomButtonTag + index) return std::dynamic_pointer_cast<UIButton>(view);
    }
    return nullptr;
}

std::optional<std::string> HRTipsView::iconNameForType(int type, const std::string& appName) {
    const char* base = nullptr;
    switch (type) {
        case 0:
            return std::nullopt;
        case 1:
            base = "tips_gou";
            break;
        case 2:
        case 3:
            base = "tips_shibai";
            break;
        case 4:
            base = "tips_shoucang";
            break;
        case 5:
            base = "tips_question";
            break;
        default:
            return std::string("tips_shibai");
    }
    std::string name = base;
    if (appName != AppInfo::kAppNameLockpip) name += "_kbtr";
    return name;
}

void HRTipsView::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    const auto name = iconNameForType(type_, AppInfo::share()->appName());
    if (name) icon_ = UIImage::imageNamed(*name);
}

void HRTipsView::layoutSubviews() {
    UIView::layoutSubviews();
    const auto theme = HRResource::share();
    const double width = bounds().size.width;
    double subHeight = 0;
    if (hasSubTips()) {
        subHeight = std::min(Functions::sizeForText(*subTips_, kTextWidth, subTipsTv_->font()).height, 100.0) + 10;
    }
    const double top = type_ == 0 ? 10 : 30;
    const double boxHeight = top + 30 + subHeight + 10 + kButtonHeight;
    tapArea_->setFrame(bounds());
    containerView_->setFrame(CGRectMake(0, 0, kBoxWidth, boxHeight));
    containerView_->setCenter(CGPointMake(CGRectGetMidX(bounds()), CGRectGetMidY(bounds())));
    const CGRect box = containerView_->frame();

    double titleTop = 10;
    if (icon_) {
        const CGSize size = icon_->size();
        iconIv_->setImage(icon_);
        iconIv_->setFrame(
            CGRectMake((width - size.width) / 2, box.origin.y - size.height / 2, size.width, size.height));
        titleTop = top;
    }
    tipsLab_->setFrame(CGRectMake(6, titleTop, kTextWidth, 30));
    tipsLab_->setText(tips_);
    if (hasSubTips()) {
        subTipsTv_->setFrame(CGRectMake(6, titleTop + 30, kTextWidth, subHeight));
        subTipsTv_->setText(*subTips_);
    }
    const double row = boxHeight - kButtonHeight;
    const double line = AppInfo::share()->borderWidth();
    separator_->setFrame(CGRectMake(0, row - line, kBoxWidth, line));

    if (buttonTitles_.empty()) {
        if (type_ == 5) {
            okButton_->setTitle("确定", UIControlStateNormal);
            cancelButton_->setFrame(CGRectMake(0, row, kBoxWidth / 2, kButtonHeight));
            cancelButton_->setHidden(false);
            okButton_->setFrame(CGRectOffset(cancelButton_->frame(), kBoxWidth / 2, 0));
        } else {
            okButton_->setFrame(CGRectMake(0, row, kBoxWidth, kButtonHeight));
            cancelButton_->setFrame(CGRectZero);
            cancelButton_->setHidden(true);
        }
        return;
    }
    okButton_->setHidden(true);
    cancelButton_->setHidden(true);
    const long count = static_cast<long>(buttonTitles_.size());
    const double buttonWidth = kBoxWidth / static_cast<double>(count);
    const auto self = NSObject::self<HRTipsView>();
    const std::weak_ptr<HRTipsView> weak = self;
    double x = 0;
    for (long i = 0; i < count; ++i) {
        auto button = customButton(i);
        if (!button) {
            const bool cancelStyle = count > 1 && i == cancelButtonIndex;
            button = makeButton("", cancelStyle ? UIColor::whiteColor() : theme->buttonColor(),
                                cancelStyle ? theme->grayTextColor : UIColor::whiteColor());
            button->setFrame(CGRectMake(x, row, buttonWidth, kButtonHeight));
            button->setTag(kCustomButtonTag + i);
            button->addTarget(
                self,
                [weak](const std::shared_ptr<UIControl>& sender) {
                    auto tip = weak.lock();
                    auto pressed = std::dynamic_pointer_cast<UIButton>(sender);
                    if (tip && pressed) tip->onTouchButton(pressed);
                },
                UIControlEventTouchUpInside);
            containerView_->addSubview(button);
        }
        x += buttonWidth;
        button->setTitle(buttonTitles_[static_cast<size_t>(i)], UIControlStateNormal);
    }
    subTipsTv_->setTextAlignment(type_ == 0 ? NSTextAlignmentLeft : NSTextAlignmentCenter);
}

void showPromptAlert(const std::string& message) {
    auto alert = std::make_shared<UIAlertView>("提示", message, nullptr, "确定", std::vector<std::string>{});
    alert->show();
}
