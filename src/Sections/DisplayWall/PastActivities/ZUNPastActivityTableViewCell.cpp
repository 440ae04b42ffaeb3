#include "Sections/DisplayWall/PastActivities/ZUNPastActivityTableViewCell.h"

#include <nlohmann/json.hpp>

#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Discovery/View/ZUNPastActivityCollectionViewCell.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

// The fixed parts of a row (they add up to otherPartHeight, 95): the card's
// margins, the title line and the count line above the strip, and the space
// below it.
constexpr CGFloat kPastCellTopMargin = 10;
constexpr CGFloat kPastCellTitleHeight = 40;
constexpr CGFloat kPastCellCountHeight = 20;
constexpr CGFloat kPastCellOrangeWidth = 3;
constexpr CGFloat kPastCellOrangeHeight = 14;

// "<n>人参与"; none while the server sent no count.
std::optional<std::string> pastActivityCountText(const Json& count) {
    if (count.is_string()) return count.get<std::string>() + "人参与";
    if (count.is_number() && !count.is_boolean()) return count.dump() + "人参与";
    return std::nullopt;
}

}  // namespace

ZUNPastActivityTableViewCell::ZUNPastActivityTableViewCell(UITableViewCellStyle style,
                                                           std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    mainView_ = std::make_shared<UIView>(CGRectZero);
    leftOrangeView_ = std::make_shared<UIView>(CGRectZero);
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    countLabel_ = std::make_shared<UILabel>(CGRectZero);
    lineView_ = std::make_shared<UIView>(CGRectZero);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    collectionView_ = UICollectionView::initWithFrame(CGRectZero, layout);
    bgView_ = std::make_shared<UIView>(CGRectZero);
    contentView()->addSubview(mainView_);
    mainView_->addSubview(leftOrangeView_);
    mainView_->addSubview(titleLabel_);
    mainView_->addSubview(countLabel_);
    mainView_->addSubview(lineView_);
    mainView_->addSubview(collectionView_);
    contentView()->addSubview(bgView_);
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    countLabel_->setFont(UIFont::systemFontOfSize(12));
    awakeFromNib();
}

ZUNPastActivityTableViewCell::~ZUNPastActivityTableViewCell() = default;

void ZUNPastActivityTableViewCell::awakeFromNib() {
    css_ = ZUNDisplayWallStyleSheet::currentStyleSheet();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    mainView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    titleLabel_->setTextColor(css_->colorOfDarkerText());
    countLabel_->setTextColor(css_->colorOfDarkText());
    lineView_->setBackgroundColor(css_->colorOfSeperatorOnLightBackground());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    leftOrangeView_->layer()->setCornerRadius(1.5);
    leftOrangeView_->setBackgroundColor(UIColor::orangeColor());
    collectionView_->registerClass<ZUNPastActivityCollectionViewCell>(
        ZUNPastActivityCollectionViewCell::kReuseIdentifier);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    bgView_->setBackgroundColor(css_->colorOfHighlightedMaskOnLightBackground());
    bgView_->setHidden(true);
}

void ZUNPastActivityTableViewCell::setSelfView(const std::shared_ptr<ZUNPastActivityModel>& activity) {
    ZUN_ASSERT_MAIN_THREAD();
    titleLabel_->setText(activity && activity->title ? activity->title : std::nullopt);
    countLabel_->setText(pastActivityCountText(activity ? activity->participantsCount : Json()));
    lineViewHeight_ = css_->lengthOf1px();
    setNeedsLayout();
}

void ZUNPastActivityTableViewCell::setCollectionViewDataSourceDelegate(
    const std::shared_ptr<UICollectionViewDataSource>& dataSource,
    const std::shared_ptr<UICollectionViewDelegate>& delegate, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    collectionView_->setDataSource(dataSource);
    collectionView_->setDelegate(delegate);
    collectionView_->setTag(index);
    collectionView_->reloadData();
}

void ZUNPastActivityTableViewCell::setCollectionViewHeight(double height) {
    ZUN_ASSERT_MAIN_THREAD();
    collectionViewHeight_ = static_cast<float>(height);
    setNeedsLayout();
}

void ZUNPastActivityTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const CGFloat margin = css_->pastActivityCellMargin();
    const CGFloat inner = css_->pastActivityCollectionMargin();
    mainView_->setFrame(CGRect{{margin, kPastCellTopMargin},
                               {bounds.size.width - 2 * margin, bounds.size.height - kPastCellTopMargin}});
    const CGFloat width = mainView_->bounds().size.width;
    leftOrangeView_->setFrame(CGRect{{inner, (kPastCellTitleHeight - kPastCellOrangeHeight) / 2},
                                     {kPastCellOrangeWidth, kPastCellOrangeHeight}});
    titleLabel_->setFrame(CGRect{{inner + 8, 0}, {width - 2 * inner - 8, kPastCellTitleHeight}});
    lineView_->setFrame(CGRect{{inner, kPastCellTitleHeight}, {width - 2 * inner, lineViewHeight_}});
    countLabel_->setFrame(CGRect{{inner, kPastCellTitleHeight + 4}, {width - 2 * inner, kPastCellCountHeight}});
    collectionView_->setFrame(
        CGRect{{inner, kPastCellTitleHeight + kPastCellCountHeight + 8}, {width - 2 * inner, collectionViewHeight_}});
    bgView_->setFrame(mainView_->frame());
}
