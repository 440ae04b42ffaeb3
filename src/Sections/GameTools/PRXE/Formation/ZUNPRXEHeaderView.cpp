/*
 * Shows a general or a tactic as a slot with an icon and a name, and lays a highlight over it on
 * touch. The base class owns the image view, name label, highlight layer and icon loading; the two
 * subclasses supply the icon address, the frames and the area the highlight may cover.
 * initWithFrame first constructs the view and then calls build, which creates the subviews and
 * ends in setupUI. A subclass's setModel runs setupUI again, and that restarts the icon from the
 * default image.
 */
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeaderView.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESlotImages.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

const char* const kPRXEEmptyGeneralTip = "未配置";

// A layer without a view animates changes to its frame and visibility by itself. The transaction
// switches that off, so the highlight comes and goes at once.
template <class F>
void prxeWithoutLayerAnimation(F&& changes) {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    CATransaction::setAnimationDuration(0);
    changes();
    CATransaction::commit();
}

// The image view at its image's size (zero without one).
CGSize prxeImageSize(const std::shared_ptr<UIImage>& image) {
    return image ? image->size() : CGSizeZero;
}

}  // namespace

// ---- ZUNPRXEHeaderView ----

ZUNPRXEHeaderView::ZUNPRXEHeaderView(CGRect frame) : UIControl(frame) {}

ZUNPRXEHeaderView::~ZUNPRXEHeaderView() = default;

// Kept out of the constructor: the subclasses' setupUI leads to updateHeaderImage, which takes a
// weak pointer to the view, and that needs a shared_ptr already owning it. Subclasses call this
// before their own steps, since they style the label made here.
void ZUNPRXEHeaderView::build() {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    animateToBlurryImage = true;
    headerImageView_ = std::make_shared<UIImageView>(CGRectZero);
    addSubview(headerImageView_);
    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(nameLabel_);
    highlightedLayer_ = std::make_shared<CALayer>();
    highlightedLayer_->setBackgroundColor(css->highlightColorOfCell()->CGColor());
    highlightedLayer_->setHidden(true);
    // Keeps the highlight above subviews added later, such as the general slot's tip. It has no
    // frame until setHighlighted gives it one.
    highlightedLayer_->setZPosition(100);
    layer()->addSublayer(highlightedLayer_);
    zun_addTransitionToNormalStateBehavior(*this);
}

std::string ZUNPRXEHeaderView::name() const {
    // Before build there is no label, and the name reads as empty.
    return nameLabel_ ? nameLabel_->text().value_or("") : std::string();
}

void ZUNPRXEHeaderView::setName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    nameLabel_->setText(name);
}

void ZUNPRXEHeaderView::setNameLabelColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    nameLabel_->setTextColor(std::move(color));
}

void ZUNPRXEHeaderView::setModel(std::shared_ptr<NSObject> model) {
    ZUN_ASSERT_MAIN_THREAD();
    model_ = std::move(model);
}

CGRect ZUNPRXEHeaderView::uncoveredAreaFrame() {
    // An empty area, so a highlight shows nothing unless a subclass gives it room.
    return CGRectZero;
}

void ZUNPRXEHeaderView::setHeaderImage(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    headerImageView_->setImage(image);
}

void ZUNPRXEHeaderView::setHeaderImageWithoutAnimation(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    // Ends a cross dissolve still running from an earlier icon, so the new image shows at once.
    headerImageView_->layer()->removeAllAnimations();
    headerImageView_->setImage(image);
}

void ZUNPRXEHeaderView::animateToBlurryHeaderImageView(const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    auto imageView = headerImageView_;
    UIView::transitionWithView(
        imageView, ZUNPRXEGCStyleSheet::currentStyleSheet()->animateToBlurryHeaderImage(),
        UIViewAnimationOptionTransitionCrossDissolve, [imageView, image] { imageView->setImage(image); }, nullptr);
}

void ZUNPRXEHeaderView::updateHeaderImage() {
    ZUN_ASSERT_MAIN_THREAD();
    // The order counts: the old load is cancelled before the default image goes in, and that image
    // is in place before the return below. A slot without an icon thus keeps it, and other slots
    // show it while they wait, so the load needs no placeholder of its own.
    cancelCurrentImageLoad(*headerImageView_);
    setHeaderImageWithoutAnimation(defaultImage());
    const auto icon = iconURL();
    if (!icon || icon->empty()) return;
    // Held weakly, so the callback keeps neither the slot nor its record alive.
    const std::weak_ptr<ZUNPRXEHeaderView> weakSelf = self<ZUNPRXEHeaderView>();
    const std::weak_ptr<NSObject> requested = model_;
    const bool hadRecord = model_ != nullptr;
    setImageWithURL(headerImageView_, NSURL::URLWithString(*icon), nullptr, ZUNWebImageDelayPlaceholder, nullptr,
                    [weakSelf, requested, hadRecord](std::shared_ptr<UIImage> image, NSErrorPtr error,
                                                     ZUNImageCacheType, const std::optional<NSURL>&) {
                        auto strong = weakSelf.lock();
                        // A failed load leaves the default image standing.
                        if (!strong || !image || error) return;
                        // A late icon of an earlier record is dropped.
                        if (!hadRecord || strong->model_ != requested.lock()) return;
                        if (strong->animateToBlurryImage) {
                            strong->animateToBlurryHeaderImageView(image);
                        } else {
                            strong->setHeaderImage(image);
                        }
                        strong->setNeedsLayout();
                        strong->layoutIfNeeded();
                    });
}

void ZUNPRXEHeaderView::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    if (!highlightedLayer_) return;
    // An empty slot never shows the highlight.
    if (!model_) {
        prxeWithoutLayerAnimation([&] { highlightedLayer_->setHidden(true); });
        return;
    }
    // Worked out at each change, as the area follows the current bounds.
    const CGRect area = uncoveredAreaFrame();
    prxeWithoutLayerAnimation([&] {
        highlightedLayer_->setFrame(area);
        highlightedLayer_->setHidden(!highlighted);
    });
}

void ZUNPRXEHeaderView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    UIControl::setBackgroundColor(color);
    // Before build the colour reaches only the view itself.
    if (headerImageView_) headerImageView_->setBackgroundColor(std::move(color));
}

// ---- ZUNPRXEHeroHeaderView ----

ZUNPRXEHeroHeaderView::ZUNPRXEHeroHeaderView(PassKey<ZUNPRXEHeroHeaderView>, CGRect frame) : ZUNPRXEHeaderView(frame) {}

ZUNPRXEHeroHeaderView::~ZUNPRXEHeroHeaderView() = default;

std::shared_ptr<ZUNPRXEHeroHeaderView> ZUNPRXEHeroHeaderView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPRXEHeroHeaderView>(PassKey<ZUNPRXEHeroHeaderView>(), frame);
    view->build();
    return view;
}

std::shared_ptr<UIImage> ZUNPRXEHeroHeaderView::classDefaultImage() {
    return ZUNPRXEGeneralSlotDefaultImage();
}

void ZUNPRXEHeroHeaderView::build() {
    ZUNPRXEHeaderView::build();
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    tipsLabel_ = std::make_shared<UILabel>(CGRectZero);
    tipsLabel_->setTextAlignment(NSTextAlignmentCenter);
    tipsLabel_->setTextColor(css->colorOfLessDarkText());
    tipsLabel_->setFont(css->fontOfH4());
    tipsLabel_->setText(kPRXEEmptyGeneralTip);
    // The tip comes up once setModel is called without a general.
    tipsLabel_->setHidden(true);
    addSubview(tipsLabel_);
    nameLabel()->setTextColor(css->colorOfLighterText());
    nameLabel()->setFont(css->fontOfH6());
    layer()->setCornerRadius(css->heroHeaderViewBorderRadius());
    setClipsToBounds(true);
    setupUI();
}

std::shared_ptr<ZUNPRXEGeneralModel> ZUNPRXEHeroHeaderView::heroModel() const {
    return std::dynamic_pointer_cast<ZUNPRXEGeneralModel>(model_);
}

std::optional<std::string> ZUNPRXEHeroHeaderView::iconURL() const {
    auto general = heroModel();
    return general ? general->icon : std::nullopt;
}

void ZUNPRXEHeroHeaderView::setModel(std::shared_ptr<NSObject> model) {
    // A record of another kind becomes null here and counts as an empty slot. The record has to be
    // stored before setupUI, which reads the name and icon from it.
    ZUNPRXEHeaderView::setModel(std::dynamic_pointer_cast<ZUNPRXEGeneralModel>(model));
    tipsLabel_->setHidden(model_ != nullptr);
    setupUI();
}

void ZUNPRXEHeroHeaderView::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    auto general = heroModel();
    const std::string text = general ? general->name.value_or("") : std::string();
    nameLabel()->setText(text);
    // Without a name the strip turns clear, so no coloured bar lies across an empty slot.
    nameLabel()->setBackgroundColor(text.empty() ? UIColor::clearColor()
                                                 : ZUNPRXEGCStyleSheet::currentStyleSheet()->heroBackgroundColor());
    updateHeaderImage();
}

void ZUNPRXEHeroHeaderView::layoutSubviews() {
    ZUNPRXEHeaderView::layoutSubviews();
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGRect bounds = this->bounds();
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    // The strip's height goes by the width. A slot of 80 by 100 with a ratio of 0.25 gets a strip
    // 20 high from y 80, and a tip 16 high starts at y 42.
    const CGFloat stripHeight = w * css->heroHeaderViewLabelHeightRatio();
    nameLabel()->setFrame(CGRectMake(0, h - stripHeight, w, stripHeight));
    const CGFloat tipHeight = css->fontOfH3()->pointSize();
    tipsLabel_->setFrame(CGRectMake(0, (h - tipHeight) / 2, w, tipHeight));
    // The frame takes the default image's size, not the loaded icon's, so the picture keeps its
    // place whatever is loaded. In the same slot a default image of 40 by 40 lies at x 20, y 30.
    const CGSize imageSize = prxeImageSize(defaultImage());
    headerImageView()->setFrame(
        CGRectMake((w - imageSize.width) / 2, (h - imageSize.height) / 2, imageSize.width, imageSize.height));
}

CGRect ZUNPRXEHeroHeaderView::uncoveredAreaFrame() {
    const CGRect bounds = this->bounds();
    // Must match the strip height in layoutSubviews, or the highlight would cover part of the name
    // or stop short of it. In that example it covers 80 by 80.
    const CGFloat stripHeight =
        bounds.size.width * ZUNPRXEGCStyleSheet::currentStyleSheet()->heroHeaderViewLabelHeightRatio();
    return CGRectMake(0, 0, bounds.size.width, bounds.size.height - stripHeight);
}

// ---- ZUNPRXESkillHeaderView ----

ZUNPRXESkillHeaderView::ZUNPRXESkillHeaderView(PassKey<ZUNPRXESkillHeaderView>, CGRect frame)
    : ZUNPRXEHeaderView(frame) {}

ZUNPRXESkillHeaderView::~ZUNPRXESkillHeaderView() = default;

std::shared_ptr<ZUNPRXESkillHeaderView> ZUNPRXESkillHeaderView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPRXESkillHeaderView>(PassKey<ZUNPRXESkillHeaderView>(), frame);
    view->build();
    return view;
}

std::shared_ptr<UIImage> ZUNPRXESkillHeaderView::classDefaultImage() {
    return ZUNPRXESkillSlotDefaultImage();
}

void ZUNPRXESkillHeaderView::build() {
    ZUNPRXEHeaderView::build();
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    nameLabel()->setTextColor(css->colorOfDarkText());
    nameLabel()->setFont(css->fontOfH6());
    setClipsToBounds(true);
    setupUI();
}

std::optional<std::string> ZUNPRXESkillHeaderView::iconURL() const {
    return skillModel_ ? skillModel_->icon : std::nullopt;
}

void ZUNPRXESkillHeaderView::setModel(std::shared_ptr<NSObject> model) {
    // A record of another kind becomes null. The base gets the cast pointer, so both members name
    // the same record: iconURL reads this one, while the load callback compares the base's model_.
    skillModel_ = std::dynamic_pointer_cast<ZUNPRXESkillModel>(model);
    ZUNPRXEHeaderView::setModel(skillModel_);
    setupUI();
}

void ZUNPRXESkillHeaderView::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    // Without a named tactic the label keeps its text, so the caption of an empty slot has to come
    // through setName.
    if (skillModel_ && skillModel_->name) setName(*skillModel_->name);
    setNameLabelColor(skillModel_ ? css->colorOfDarkText() : css->colorOfLessDarkText());
    updateHeaderImage();
    // The name label's height depends on its text, so a new name can move both the label and the
    // image.
    setNeedsLayout();
}

void ZUNPRXESkillHeaderView::layoutSubviews() {
    ZUNPRXEHeaderView::layoutSubviews();
    const CGRect bounds = this->bounds();
    const CGFloat w = bounds.size.width, h = bounds.size.height;
    // The name sits at the bottom in its natural height and the image stands on it. In a slot of
    // 60 by 80 with a name 14 high and an image of 50 by 50, the name starts at y 66 and the image
    // at x 5, y 16.
    const CGFloat labelHeight = nameLabel()->intrinsicContentSize().height;
    nameLabel()->setFrame(CGRectMake(0, h - labelHeight, w, labelHeight));
    const CGSize imageSize = prxeImageSize(defaultImage());
    headerImageView()->setFrame(
        CGRectMake((w - imageSize.width) / 2, h - labelHeight - imageSize.height, imageSize.width, imageSize.height));
}

CGRect ZUNPRXESkillHeaderView::uncoveredAreaFrame() {
    const CGRect bounds = this->bounds();
    // Measured as in layoutSubviews, so the highlight ends where the name begins: 60 by 66 in that
    // example.
    const CGFloat labelHeight = nameLabel()->intrinsicContentSize().height;
    return CGRectMake(0, 0, bounds.size.width, bounds.size.height - labelHeight);
}

void ZUNPRXESkillHeaderView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    ZUNPRXEHeaderView::setBackgroundColor(color);
    // The label takes the colour as well, once build has made it.
    if (nameLabel()) nameLabel()->setBackgroundColor(std::move(color));
}
