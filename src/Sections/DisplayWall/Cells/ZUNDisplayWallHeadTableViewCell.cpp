#include "Sections/DisplayWall/Cells/ZUNDisplayWallHeadTableViewCell.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNTouchEffectDelayButton.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallHeadModel.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

std::shared_ptr<ZUNDisplayWallHeadTableViewCell> ZUNDisplayWallHeadTableViewCell::initWithFrame(CGRect frame) {
    auto cell = std::make_shared<ZUNDisplayWallHeadTableViewCell>(PassKey<ZUNDisplayWallHeadTableViewCell>(),
                                                                  UITableViewCellStyleDefault, std::nullopt);
    cell->setFrame(frame);
    cell->createCell();
    return cell;
}

ZUNDisplayWallHeadTableViewCell::ZUNDisplayWallHeadTableViewCell(PassKey<ZUNDisplayWallHeadTableViewCell>,
                                                                 UITableViewCellStyle style,
                                                                 std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

ZUNDisplayWallHeadTableViewCell::~ZUNDisplayWallHeadTableViewCell() = default;

void ZUNDisplayWallHeadTableViewCell::createCell() {
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    contentView()->setBackgroundColor(css_->colorOfListOrCardBackground());
    setSelectionStyle(UITableViewCellSelectionStyleNone);

    posterImageView_ = std::make_shared<UIImageView>(CGRectZero);
    label_ = std::make_shared<UILabel>(CGRectZero);
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(NSLineBreakByWordWrapping);
    button_ = UIButton::buttonWithType(UIButtonTypeCustom);
    lineView_ = std::make_shared<UIView>(CGRectZero);
    imageButton_ = std::make_shared<ZUNTouchEffectDelayButton>(CGRectZero);
    bottomButton_ = std::make_shared<ZUNTouchEffectDelayButton>(CGRectZero);
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{posterImageView_, label_, button_, lineView_,
                                                                           imageButton_, bottomButton_}) {
        contentView()->addSubview(view);
    }

    button_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    button_->setTitle(std::string("详情"), UIControlStateNormal);
    button_->titleLabel()->setFont(css_->descriptionLabelFont());
    button_->setBackgroundColor(css_->colorOfListOrCardBackground());
    button_->setTitleColor(css_->colorOfBlueTint(), UIControlStateNormal);
    button_->setEnabled(false);
    lineView_->setBackgroundColor(css_->colorOfHighlightedMaskOnDarkBackground());

    std::weak_ptr<ZUNDisplayWallHeadTableViewCell> weak = self<ZUNDisplayWallHeadTableViewCell>();
    for (const auto& target : {imageButton_, bottomButton_}) {
        target->setBackgroundImage(imageWithColor(*UIColor::clearColor(), CGSizeMake(1, 1)), UIControlStateNormal);
        target->setBackgroundImage(imageWithColor(*css_->colorOfHighlightedMaskOnDarkBackground(), CGSizeMake(1, 1)),
                                   UIControlStateHighlighted);
        target->addTarget(nullptr, bindWeak(weak, &ZUNDisplayWallHeadTableViewCell::doJump),
                          UIControlEventTouchUpInside);
    }
}

void ZUNDisplayWallHeadTableViewCell::setActivityModel(const std::shared_ptr<ZUNActivityModel>& activity) {
    ZUN_ASSERT_MAIN_THREAD();
    activityModel_ = activity;
    if (!activity) return;
    setModelAndFrameWithActivityModel(activity);
    setUIContentWithActivityModel(activity);
}

void ZUNDisplayWallHeadTableViewCell::setModelAndFrameWithActivityModel(
    const std::shared_ptr<ZUNActivityModel>& activity) {
    headModel_ = std::make_shared<ZUNDisplayWallHeadModel>();
    headModel_->isPresent = isPresent_;
    headModel_->getHeadModelFromActivityModel(*activity);
    updateCellConstraits();
    setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, headModel_->cellHeight));
}

void ZUNDisplayWallHeadTableViewCell::setUIContentWithActivityModel(const std::shared_ptr<ZUNActivityModel>& activity) {
    std::optional<NSURL> url;
    if (activity->posterPath && !activity->posterPath->empty()) url = NSURL::URLWithString(*activity->posterPath);
    std::weak_ptr<ZUNDisplayWallHeadTableViewCell> weak = self<ZUNDisplayWallHeadTableViewCell>();
    zun_setImageWithDarkDefaultPlaceholderWithURL(posterImageView_, url, ZUNDefaultPlaceholderSizeLarge,
                                                  [weak](const auto&...) {
                                                      auto cell = weak.lock();
                                                      if (cell && cell->addTopGradientBlock)
                                                          cell->addTopGradientBlock();
                                                  });
    label_->setAttributedText(headModel_->subTitle);
}

void ZUNDisplayWallHeadTableViewCell::updateCellConstraits() {
    if (!headModel_) return;
    const auto& m = *headModel_;
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat height = m.cellHeight;
    contentView()->setFrame(CGRectMake(0, 0, width, height));
    const CGFloat posterTop = isPresent_ ? 0 : -css_->topBarHeight();
    posterImageView_->setFrame(CGRectMake(0, posterTop, width, m.imageHeight));
    const CGRect labelFrame = CGRectMake(m.labelLeading, height - m.labelBottom - m.labelHeight,
                                         width - m.labelLeading - m.labelTrailing, m.labelHeight);
    label_->setFrame(labelFrame);
    button_->setFrame(CGRectMake(CGRectGetMaxX(labelFrame) - m.buttonWidth, CGRectGetMaxY(labelFrame) - m.buttonHeight,
                                 m.buttonWidth, m.buttonHeight));
    lineView_->setFrame(CGRectMake(labelFrame.origin.x + m.lineViewLeading, labelFrame.origin.y + m.lineViewTop + 2,
                                   css_->lengthOf1px(), m.lineViewHeight));
    imageButton_->setFrame(posterImageView_->frame());
    const CGFloat lineHeight = m.labelHeight + m.labelTop + m.labelBottom;
    bottomButton_->setFrame(CGRectMake(0, height - lineHeight, width, lineHeight));
    addGradientLayerToLabel(label_);
}

void ZUNDisplayWallHeadTableViewCell::addGradientLayerToLabel(const std::shared_ptr<UILabel>& label) {
    if (!headModel_ || !label) return;
    const auto& m = *headModel_;
    if (gradientLayer_) gradientLayer_->removeFromSuperlayer();
    gradientLayer_ = CAGradientLayer::layer();
    gradientLayer_->setFrame(
        CGRectMake(m.labelWidth - m.buttonWidth - 20, m.labelHeight - m.buttonHeight + 2, 20, m.buttonHeight - 2));
    const auto background = css_->colorOfListOrCardBackground();
    gradientLayer_->setColors({background->colorWithAlphaComponent(0)->CGColor(), background->CGColor()});
    gradientLayer_->setStartPoint(CGPointMake(0, 0.5));
    gradientLayer_->setEndPoint(CGPointMake(1, 0.5));
    gradientLayer_->setZPosition(1000);
    label->layer()->addSublayer(gradientLayer_);
}

void ZUNDisplayWallHeadTableViewCell::doJump() {
    if (toRuleDetail) toRuleDetail();
}

std::shared_ptr<ZUNDisplayHeaderView> ZUNDisplayHeaderView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto header = std::make_shared<ZUNDisplayHeaderView>(PassKey<ZUNDisplayHeaderView>(), frame);
    header->tabControl_ = std::make_shared<ZUNTabControl>(std::vector<std::string>{"最新", "最热"});
    header->tabControl_->setFrame(header->bounds());
    header->addSubview(header->tabControl_);
    header->tabControl_->setSelectedSegmentIndex(0);
    zun_createBlurryBackgroundView(header->tabControl_, UIBlurEffectStyle::Light);
    return header;
}

ZUNDisplayHeaderView::ZUNDisplayHeaderView(PassKey<ZUNDisplayHeaderView>, CGRect frame) : UIView(frame) {}

long ZUNDisplayHeaderView::selectedIndex() const {
    return tabControl_->selectedSegmentIndex();
}

void ZUNDisplayHeaderView::setSelectedIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    tabControl_->setSelectedSegmentIndex(index);
}

void ZUNDisplayHeaderView::setRefreshDataWithHotOrNew(std::function<void(long)> block) {
    tabControl_->indexChangeBlock = std::move(block);
}
