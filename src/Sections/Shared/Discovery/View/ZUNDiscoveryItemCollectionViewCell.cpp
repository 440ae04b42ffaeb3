#include "Sections/Shared/Discovery/View/ZUNDiscoveryItemCollectionViewCell.h"

#include "General/Controls/ZUNViewCountView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoveryItemCollectionViewCell::ZUNDiscoveryItemCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

ZUNDiscoveryItemCollectionViewCell::~ZUNDiscoveryItemCollectionViewCell() = default;

void ZUNDiscoveryItemCollectionViewCell::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    UIView* content = contentView().get();
    const CGFloat m = sheet->lengthOfGlobalLeftRightMargin();

    iconImageView_ = std::make_shared<UIImageView>();
    content->addSubview(iconImageView_);
    const CGSize iconSize = sheet->itemIconImageViewSize();
    ConstraintBuilder::make(iconImageView_, [content, m, iconSize](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(m);
        make.centerY().equalTo(ViewAttribute::centerY(content));
        make.size().equalTo(iconSize);
    });
    UIView* icon = iconImageView_.get();

    titleContainerView_ = std::make_shared<UIView>();
    content->addSubview(titleContainerView_);
    const CGFloat afterIcon = sheet->itemIconImageViewRightMargin();
    ConstraintBuilder::make(titleContainerView_, [content, icon, m, afterIcon](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(afterIcon);
        make.centerY().equalTo(ViewAttribute::centerY(content));
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-m);
    });
    UIView* box = titleContainerView_.get();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(sheet->fontOfH3());
    titleLabel_->setTextColor(sheet->colorOfDarkerText());
    titleContainerView_->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_,
                            [box](ConstraintMaker& make) { make.leading().trailing().top().equalTo(box); });
    UIView* title = titleLabel_.get();
    const CGFloat vertical = sheet->itemVerticalInnerMargin();

    subtitleLabel_ = std::make_shared<UILabel>();
    subtitleLabel_->setFont(sheet->fontOfH6());
    subtitleLabel_->setTextColor(sheet->colorOfDarkText());
    titleContainerView_->addSubview(subtitleLabel_);
    ConstraintBuilder::make(subtitleLabel_, [box, title, vertical](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(box);
        make.top().equalTo(ViewAttribute::bottom(title)).offset(vertical);
    });

    viewCountView_ = std::make_shared<ZUNViewCountView>();
    viewCountView_->setStyle(1);
    titleContainerView_->addSubview(viewCountView_);
    for (auto axis : {UILayoutConstraintAxisHorizontal, UILayoutConstraintAxisVertical}) {
        viewCountView_->setContentHuggingPriority(UILayoutPriorityRequired, axis);
        viewCountView_->setContentCompressionResistancePriority(UILayoutPriorityRequired, axis);
    }
    ConstraintBuilder::make(viewCountView_, [box, title, vertical](ConstraintMaker& make) {
        make.leading().bottom().equalTo(box);
        make.top().equalTo(ViewAttribute::bottom(title)).offset(vertical);
        make.trailing().lessThanOrEqualTo(ViewAttribute::trailing(box));
    });

    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    setSelectedBackgroundView(selected);
}

std::optional<std::string> ZUNDiscoveryItemCollectionViewCell::title() const {
    return titleLabel_->text();
}

void ZUNDiscoveryItemCollectionViewCell::setTitle(std::optional<std::string> title) {
    titleLabel_->setText(std::move(title));
}

std::optional<std::string> ZUNDiscoveryItemCollectionViewCell::subtitle() const {
    return subtitleLabel_->text();
}

void ZUNDiscoveryItemCollectionViewCell::setSubtitle(std::optional<std::string> subtitle) {
    subtitleLabel_->setText(std::move(subtitle));
}

std::uint64_t ZUNDiscoveryItemCollectionViewCell::viewCount() const {
    return viewCountView_->viewCount();
}

void ZUNDiscoveryItemCollectionViewCell::setViewCount(std::uint64_t count) {
    viewCountView_->setViewCount(count);
}

void ZUNDiscoveryItemCollectionViewCell::setIcon(std::optional<std::string> icon) {
    ZUN_ASSERT_MAIN_THREAD();
    icon_ = std::move(icon);
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, icon_ ? NSURL::URLWithString(*icon_) : std::nullopt,
                                                   2);
}

void ZUNDiscoveryItemCollectionViewCell::setActivityData(
    const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data) {
    if (!data) return;
    setTitle(data->title);
    setViewCount(data->viewCount);
    setIcon(data->icon);
}

void ZUNDiscoveryItemCollectionViewCell::setGiftData(const std::shared_ptr<ZUNDiscoveryGiftSectionModel>& data) {
    if (!data) return;
    setTitle(data->title);
    setViewCount(data->viewCount);
    setIcon(data->icon);
}

ZUNDiscoveryGameItemCollectionViewCell::ZUNDiscoveryGameItemCollectionViewCell(CGRect frame)
    : ZUNDiscoveryItemCollectionViewCell(frame) {
    createGameComponents();
}

ZUNDiscoveryGameItemCollectionViewCell::~ZUNDiscoveryGameItemCollectionViewCell() = default;

void ZUNDiscoveryGameItemCollectionViewCell::createGameComponents() {
    activityIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_tab_activity"));
    activityIndicatorImageView_->setHidden(true);
    titleContainerView()->addSubview(activityIndicatorImageView_);
    giftIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_tab_Gift"));
    giftIndicatorImageView_->setHidden(true);
    titleContainerView()->addSubview(giftIndicatorImageView_);

    iconImageView()->layer()->setCornerRadius(ZUNDiscoveryStyleSheet::currentStyleSheet()->defaultIconCornerRadius());
    iconImageView()->setClipsToBounds(true);
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNDiscoveryGameItemCollectionViewCell::setHasActivity(bool hasActivity) {
    hasActivity_ = hasActivity;
    activityIndicatorImageView_->setHidden(!hasActivity);
    setNeedsUpdateConstraints();
}

void ZUNDiscoveryGameItemCollectionViewCell::setHasGift(bool hasGift) {
    hasGift_ = hasGift;
    giftIndicatorImageView_->setHidden(!hasGift);
    setNeedsUpdateConstraints();
}

void ZUNDiscoveryGameItemCollectionViewCell::setData(const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    const auto& game = data->game;
    setTitle(game ? game->name : std::nullopt);
    setSubtitle(game ? game->detail() : std::nullopt);
    setIcon(game ? game->icon : std::nullopt);
    setHasGift(game && game->hasLabel("gift"));
    setHasActivity(game && game->hasLabel("activity"));
}

void ZUNDiscoveryGameItemCollectionViewCell::updateConstraints() {
    UIView* content = contentView().get();
    UIView* title = titleLabel().get();
    UIView* subtitle = subtitleLabel().get();
    const CGFloat m = ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    auto placeAtRight = [content, m](const std::shared_ptr<UIImageView>& mark, UIView* beside) {
        ConstraintBuilder::remake(mark, [content, m, beside](ConstraintMaker& make) {
            make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-m);
            make.centerY().equalTo(ViewAttribute::centerY(beside));
        });
    };
    ConstraintBuilder::uninstall(activityIndicatorImageView_);
    ConstraintBuilder::uninstall(giftIndicatorImageView_);
    if (hasActivity_) placeAtRight(activityIndicatorImageView_, title);
    if (hasGift_) placeAtRight(giftIndicatorImageView_, hasActivity_ ? subtitle : title);
    ZUNDiscoveryItemCollectionViewCell::updateConstraints();
}
