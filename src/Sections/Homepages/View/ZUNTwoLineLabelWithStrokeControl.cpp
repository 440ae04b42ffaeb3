#include "Sections/Homepages/View/ZUNTwoLineLabelWithStrokeControl.h"

#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

ZUNTwoLineLabelWithStrokeControl::ZUNTwoLineLabelWithStrokeControl(PassKey<ZUNTwoLineLabelWithStrokeControl>,
                                                                   CGRect frame)
    : UIView(frame) {}

std::shared_ptr<ZUNTwoLineLabelWithStrokeControl> ZUNTwoLineLabelWithStrokeControl::initWithFrame(CGRect frame) {
    auto control =
        std::make_shared<ZUNTwoLineLabelWithStrokeControl>(PassKey<ZUNTwoLineLabelWithStrokeControl>(), frame);
    control->setup();
    return control;
}

void ZUNTwoLineLabelWithStrokeControl::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat scale = UIScreen::mainScreen()->scale();
    auto textLayer = [&](CGFloat size) {
        auto layer = CATextLayer::layer();
        layer->setContentsScale(scale);
        layer->setAlignmentMode("center");
        layer->setFontSize(size);
        return layer;
    };
    countLayer_ = textLayer(css_->countTextLayerFont());
    descLayer_ = textLayer(css_->descTextLayerFont());
    strokeLayer_ = std::make_shared<CALayer>();
    strokeLayer_->setContentsScale(scale);
    strokeLayer_->setBackgroundColor(css_->colorOfRedTint()->CGColor());
    layer()->addSublayer(countLayer_);
    layer()->addSublayer(descLayer_);
    layer()->addSublayer(strokeLayer_);

    std::weak_ptr<ZUNTwoLineLabelWithStrokeControl> weak = self<ZUNTwoLineLabelWithStrokeControl>();
    tagGestureRecognizer_ = std::make_shared<UITapGestureRecognizer>(nullptr, [weak](const auto&) {
        auto control = weak.lock();
        if (control && control->touchAction_) control->touchAction_();
    });
    addGestureRecognizer(tagGestureRecognizer_);
    setSelect(false);
}

void ZUNTwoLineLabelWithStrokeControl::layoutSubviews() {
    UIView::layoutSubviews();
    if (!css_) return;
    const CGRect b = bounds();
    const CGFloat width = b.size.width;
    countLayer_->setFrame(CGRectMake(0, 0, width, css_->countTextLayerHeight()));
    descLayer_->setFrame(CGRectMake(0, css_->countTextLayerHeight(), width, css_->descTextLayerHeight()));
    strokeLayer_->setFrame(CGRectMake(CGRectGetMidX(b) - css_->xOffsetStrokeLayer(), css_->yOfStrokeLayer(),
                                      css_->widthOfStrokeLayer(), css_->progressLayerLineWidth()));
}

void ZUNTwoLineLabelWithStrokeControl::setSelect(bool select) {
    select_ = select;
    if (!css_) return;
    auto color = (select ? css_->colorOfLighterText() : css_->colorOfLightText())->CGColor();
    countLayer_->setForegroundColor(color);
    descLayer_->setForegroundColor(color);
    strokeLayer_->setHidden(!select);
}

void ZUNTwoLineLabelWithStrokeControl::setCount(std::uint64_t count) {
    count_ = count;
    if (countLayer_) countLayer_->setString(std::to_string(count));
}

void ZUNTwoLineLabelWithStrokeControl::setDesc(const std::string& desc) {
    desc_ = desc;
    if (descLayer_) descLayer_->setString(desc);
}
