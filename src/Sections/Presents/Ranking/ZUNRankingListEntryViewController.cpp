#include "Sections/Presents/Ranking/ZUNRankingListEntryViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNRankingListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Presents/Ranking/ZUNRankingListViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingRemoteValues.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr long kImageViewTag = 99;
constexpr long kLabelTag = 199;

CGFloat mapValue(const ZUNStyleSheetNumberMap& map, std::int64_t key) {
    auto found = map.find(key);
    if (found == map.end()) found = map.find(0);
    return found == map.end() ? 1 : found->second;
}

}  // namespace

ZUNRankingListEntryViewController::ZUNRankingListEntryViewController(Json params)
    : UICollectionViewController(std::make_shared<UICollectionViewFlowLayout>()),
      params_(params.is_object() ? std::move(params) : Json::object()) {
    flowLayout_ = std::static_pointer_cast<UICollectionViewFlowLayout>(collectionViewLayout());
}

std::shared_ptr<ZUNRankingListEntryViewController> ZUNRankingListEntryViewController::initWithEntryParams(
    const Json& params) {
    return std::make_shared<ZUNRankingListEntryViewController>(params);
}

void ZUNRankingListEntryViewController::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNRankingListEntryViewController>(
        "ZUNRankingListEntryViewController");
}

std::optional<std::string> ZUNRankingListEntryViewController::gameCode() const {
    return ZUNRankingText(params_, "game_code");
}

Json ZUNRankingListEntryViewController::categories() const {
    Json tiles = Json::array();
    auto found = params_.find("categories");
    if (found == params_.end() || !found->is_array()) return tiles;
    for (const auto& category : *found)
        if (category.is_object()) tiles.push_back(category);
    return tiles;
}

void ZUNRankingListEntryViewController::viewDidLoad() {
    UICollectionViewController::viewDidLoad();
    auto grid = collectionView();
    grid->registerClass<UICollectionViewCell>(ZUNRankingListEntryCollectionViewCellIdentifier);
    setupLayout();
    grid->setShowsVerticalScrollIndicator(false);
    grid->setShowsHorizontalScrollIndicator(false);
    grid->setBackgroundColor(ZUNRankingListStyleSheet::currentStyleSheet()->colorOfBackground());
}

void ZUNRankingListEntryViewController::setupLayout() {
    const auto& css = ZUNRankingListStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const UIEdgeInsets insets = css->rankingListCollectionViewSectionInsets();
    const CGFloat s = css->rankingListCellInnerSpacing();
    flowLayout_->setSectionInset(insets);
    flowLayout_->setMinimumInteritemSpacing(s);
    const CGFloat available = W - insets.left - insets.right;

    auto found = params_.find("ios_width");
    const bool hasWidth = found != params_.end() && JsonNumber::isNumber(*found);
    const double c = hasWidth ? JsonNumber::doubleValue(*found) : 0;
    auto tileWidth = [available, s](std::int64_t columns) {
        const auto N = static_cast<CGFloat>(columns);
        return (available - (N - 1) * s) / N - N;
    };
    std::int64_t N = 1;
    if (c > 0) {
        const float n = std::floor(static_cast<float>(available + s) / static_cast<float>(c + s));
        N = n < 1 ? 1 : static_cast<std::int64_t>(n);
    }
    CGFloat w = tileWidth(N);
    // Without a width, or with one so small that the tiles would have none,
    // the tiles take the whole line.
    if (w <= 0) {
        N = 1;
        w = tileWidth(1);
    }
    const CGFloat ratio = mapValue(css->rankingListCellWidthHeightRatioMap(), N);
    flowLayout_->setItemSize(CGSizeMake(std::floor(w), std::floor(w / ratio)));
    flowLayout_->setMinimumLineSpacing(mapValue(css->rankingListCellLineSpacingMap(), N));
    flowLayout_->setScrollDirection(UICollectionViewScrollDirectionVertical);
}

void ZUNRankingListEntryViewController::updateCellSizeWithImage(const std::shared_ptr<UIImage>& image) {
    if (!image) return;
    const CGSize item = flowLayout_->itemSize();
    const CGSize picture = image->size();
    if (item.width <= 0 || picture.width <= 0) return;
    const double rc = item.height / item.width;
    const double ri = picture.height / picture.width;
    const double larger = std::max(ri, rc);
    if (larger <= 0 || std::fabs(ri - rc) / larger <= 0.05) return;
    flowLayout_->setItemSize(
        CGSizeMake(item.width, std::floor(static_cast<float>(item.width) * static_cast<float>(ri))));
    if (isViewLoaded()) collectionView()->reloadData();
}

NSInteger ZUNRankingListEntryViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(categories().size());
}

std::shared_ptr<UICollectionViewCell> ZUNRankingListEntryViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(ZUNRankingListEntryCollectionViewCellIdentifier,
                                                                      indexPath);
    const auto& css = ZUNRankingListStyleSheet::currentStyleSheet();
    auto imageView = std::dynamic_pointer_cast<UIImageView>(cell->viewWithTag(kImageViewTag));
    if (!imageView) {
        const CGFloat radius = css->lengthOfRoundedLabelCornerRadius();
        imageView = std::make_shared<UIImageView>();
        imageView->setTag(kImageViewTag);
        imageView->setContentMode(UIViewContentModeScaleAspectFill);
        imageView->setBackgroundColor(css->rankingListCellBackgroundColor());
        imageView->layer()->setCornerRadius(radius);
        imageView->setClipsToBounds(true);
        cell->setBackgroundView(imageView);
        auto label = std::make_shared<UILabel>();
        label->setTag(kLabelTag);
        label->setTextColor(css->colorOfLighterText());
        label->setFont(css->rankingListCellTextFont());
        cell->contentView()->addSubview(label);
        UIView* content = cell->contentView().get();
        const CGFloat M = css->lengthOfGlobalLeftRightMargin();
        ConstraintBuilder::make(label, [content, M](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::leading(content)).offset(M);
            make.centerY().equalTo(content);
        });
        auto selected = std::make_shared<UIView>();
        selected->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground());
        selected->layer()->setCornerRadius(radius);
        selected->setClipsToBounds(true);
        cell->setSelectedBackgroundView(selected);
        cell->layer()->setShouldRasterize(true);
        cell->layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    }
    const Json tiles = categories();
    const Json category = indexPath.row < static_cast<NSInteger>(tiles.size()) ? tiles[indexPath.row] : Json();
    auto label = std::dynamic_pointer_cast<UILabel>(cell->viewWithTag(kLabelTag));
    label->setText(ZUNRankingText(category, "display").value_or(""));
    label->setHidden(false);
    const auto image = ZUNRankingText(category, "image");
    std::weak_ptr<ZUNRankingListEntryViewController> weak = self<ZUNRankingListEntryViewController>();
    std::weak_ptr<UILabel> weakLabel = label;
    setImageWithURL(imageView, image ? NSURL::URLWithString(*image) : std::nullopt, nullptr, 0, nullptr,
                    [weak, weakLabel](std::shared_ptr<UIImage> picture, NSErrorPtr error, ZUNImageCacheType,
                                      const std::optional<NSURL>&) {
                        if (error || !picture) return;
                        if (auto shown = weakLabel.lock()) shown->setHidden(true);
                        if (auto grid = weak.lock()) grid->updateCellSizeWithImage(picture);
                    });
    return cell;
}

void ZUNRankingListEntryViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const Json tiles = categories();
    if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(tiles.size())) return;
    const Json& category = tiles[indexPath.row];
    auto ranking = std::make_shared<ZUNRankingListViewController>();
    ranking->setTitle(ZUNRankingText(category, "display"));
    ranking->setGameCode(gameCode(), ZUNRankingText(category, "value"));
    ranking->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(ranking, true);
}
