#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupTableViewCell.h"

#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeaderView.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"

namespace {

CGFloat prxeCellScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The formation's size, the same for every row: computed once.
CGSize prxeCellFormationSize(const ZUNPRXEGCStyleSheet& css) {
    static const CGSize size = [&css] {
        auto heroImage = ZUNPRXEHeroHeaderView::classDefaultImage();
        auto tacticImage = ZUNPRXESkillHeaderView::classDefaultImage();
        const CGSize hero = heroImage ? heroImage->size() : CGSizeZero;
        const CGSize tactic = tacticImage ? tacticImage->size() : CGSizeZero;
        const CGFloat width = hero.width + css.campLabelWidth() + css.heroImageViewToCampLabel() +
                              css.skillImageViewToHeroImageView() + 2 * css.skillImageViewBetween() + 3 * tactic.width;
        const CGFloat height = 3 * hero.height + 2 * css.lengthOfHorizontalSpacing4();
        return CGSizeMake(width, height);
    }();
    return size;
}

}  // namespace

ZUNPRXELineupTableViewCell::ZUNPRXELineupTableViewCell(UITableViewCellStyle style,
                                                       std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)), css_(ZUNPRXEGCStyleSheet::currentStyleSheet()) {
    setupSubviews();
}

ZUNPRXELineupTableViewCell::~ZUNPRXELineupTableViewCell() = default;

void ZUNPRXELineupTableViewCell::setupSubviews() {
    const CGFloat width = prxeCellScreenWidth();
    mainView_ = std::make_shared<UIView>();
    mainView_->setClipsToBounds(false);
    contentView()->addSubview(mainView_);
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    operationView_ = ZUNPRXELineupOperationView::initWithFrame(CGRectMake(0, 0, width, css_->heightOfOperationView()));
    operationView_->setBackgroundColor(css_->colorOfLighterText());
    mainView_->addSubview(operationView_);
    bottomLineView_ = std::make_shared<UIView>();
    mainView_->addSubview(bottomLineView_);
}

void ZUNPRXELineupTableViewCell::applyDefaultColors() {
    setBackgroundColor(css_->colorOfBackground());
    contentView()->setBackgroundColor(css_->colorOfBackground());
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    if (topLineView_) topLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    bottomLineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
}

void ZUNPRXELineupTableViewCell::setSelfView(const std::shared_ptr<ZUNLineupModel>&, bool) {}
void ZUNPRXELineupTableViewCell::setPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>&) {}
void ZUNPRXELineupTableViewCell::setHeaderViewPerformanceWithBackgroundColor(const std::shared_ptr<UIColor>&) {}

void ZUNPRXELineupTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGFloat width = prxeCellScreenWidth();
    const CGFloat barTop = frame().size.height - css_->heightOfOperationView() - css_->lengthOfVerticalSpacing1();
    operationView_->setFrame(CGRectMake(0, barTop, width, css_->heightOfOperationView()));
    bottomLineView_->setFrame(CGRectMake(0, barTop - css_->lengthOf1px(), width, css_->lengthOf1px()));
}

void ZUNPRXELineupTableViewCell::updateHeroFormViewFrame(CGFloat descriptionBottom) {
    if (!heroFormView_) return;
    const CGSize size = prxeCellFormationSize(*css_);
    heroFormView_->setFrame(CGRectMake((prxeCellScreenWidth() - size.width) / 2,
                                       descriptionBottom + css_->lengthOfVerticalSpacing1(), size.width, size.height));
}

void ZUNPRXELineupTableViewCell::applyOperationViewVisibility() {
    operationView_->setHidden(!needOperationView_);
    bottomLineView_->setHidden(!needOperationView_);
    setNeedsLayout();
}

void ZUNPRXELineupTableViewCell::showMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    hideMaskLayer();
    const auto color = css_->colorOfSecondLevelNavigationBackground();
    maskLayer_ = CALayer::layer();
    if (color) maskLayer_->setBackgroundColor(color->CGColor());
    const CGRect bounds = mainView_->bounds();
    maskLayer_->setFrame(CGRectMake(0, css_->heightOfPlayerHeader(), bounds.size.width,
                                    bounds.size.height - css_->heightOfPlayerHeader() - css_->heightOfOperationView()));
    mainView_->layer()->insertSublayer(maskLayer_, 0);
    setPerformanceWithBackgroundColor(color);
    mainView_->setBackgroundColor(color);
}

void ZUNPRXELineupTableViewCell::hideMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!maskLayer_) return;
    maskLayer_->removeFromSuperlayer();
    maskLayer_ = nullptr;
    setPerformanceWithBackgroundColor(css_->colorOfListOrCardBackground());
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
}

void ZUNPRXELineupTableViewCell::commentButtonClickAction(const std::shared_ptr<UIButton>& sender, bool shouldScroll) {
    ZUN_ASSERT_MAIN_THREAD();
    operationView_->commentButtonClickAction(sender, shouldScroll);
}

void ZUNPRXELineupTableViewCell::setSelected(bool, bool) {}
void ZUNPRXELineupTableViewCell::setHighlighted(bool, bool) {}
