#include "Sections/Homepages/View/ZUNItPlayGamesView.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat stripUnit() {
    return UIScreen::mainScreen()->bounds().size.width / 720.0;
}

}  // namespace

ZUNItPlayGamesViewCell::ZUNItPlayGamesViewCell(CGRect frame) : UICollectionViewCell(frame) {
    setup();
}

void ZUNItPlayGamesViewCell::setup() {
    const CGFloat u = stripUnit();
    const auto& css = *ZUNStyleSheet::currentStyleSheet();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->setClipsToBounds(true);
    iconImageView_->layer()->setCornerRadius(17.2 * u);
    contentView()->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.top().equalTo(contentView());
        make.centerX().equalTo(contentView());
        make.width().height().equalTo(120 * u);
    });
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css.fontOfH4());
    titleLabel_->setTextColor(css.colorOfDarkText());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setNumberOfLines(1);
    contentView()->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(iconImageView_)).offset(6 * u);
        make.centerX().equalTo(contentView());
        make.width().lessThanOrEqualTo(contentView());
    });
}

void ZUNItPlayGamesViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    if (!iconImageView_) setup();
}

ZUNItPlayGamesView::ZUNItPlayGamesView(PassKey<ZUNItPlayGamesView>, CGRect frame) : UIView(frame) {}

std::shared_ptr<ZUNItPlayGamesView> ZUNItPlayGamesView::initWithFrame(
    CGRect frame, std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> logic) {
    auto view = std::make_shared<ZUNItPlayGamesView>(PassKey<ZUNItPlayGamesView>(), frame);
    view->showLogic_ = std::move(logic);
    view->setup();
    return view;
}

void ZUNItPlayGamesView::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat u = stripUnit();
    const auto& css = *ZUNStyleSheet::currentStyleSheet();
    const bool heading = showLogic_ && showLogic_->isShowGamesTitle();
    if (heading) {
        titleLabel_ = std::make_shared<UILabel>();
        titleLabel_->setText(showLogic_->thirdPersionOrMeString() + "在玩");
        titleLabel_->setFont(css.fontOfH4());
        titleLabel_->setTextColor(css.colorOfLessDarkText());
        addSubview(titleLabel_);
        ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
            make.centerX().equalTo(this);
            make.top().equalTo(this).offset(17 * u);
        });
        auto line = [&] {
            auto view = std::make_shared<UIView>();
            view->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.1));
            addSubview(view);
            return view;
        };
        leftSeperatorLineView_ = line();
        ConstraintBuilder::make(leftSeperatorLineView_, [&](ConstraintMaker& make) {
            make.height().equalTo(1 * u);
            make.top().equalTo(this).offset(34 * u);
            make.leading().equalTo(this).offset(32 * u);
            make.trailing().equalTo(ViewAttribute::leading(titleLabel_)).offset(-17 * u);
        });
        rightSeperatorLineView_ = line();
        ConstraintBuilder::make(rightSeperatorLineView_, [&](ConstraintMaker& make) {
            make.height().equalTo(1 * u);
            make.top().equalTo(this).offset(34 * u);
            make.leading().equalTo(ViewAttribute::trailing(titleLabel_)).offset(17 * u);
            make.trailing().equalTo(this).offset(-32 * u);
        });
    }
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    gamesCollectionView_ = UICollectionView::initWithFrame(CGRectZero, layout);
    gamesCollectionView_->setBackgroundColor(UIColor::clearColor());
    gamesCollectionView_->setShowsHorizontalScrollIndicator(false);
    gamesCollectionView_->registerClass<ZUNItPlayGamesViewCell>(ZUNItPlayGamesViewCell::kReuseIdentifier);
    gamesCollectionView_->setDataSource(self<ZUNItPlayGamesView>());
    gamesCollectionView_->setDelegate(self<ZUNItPlayGamesView>());
    addSubview(gamesCollectionView_);
    ConstraintBuilder::make(gamesCollectionView_, [&](ConstraintMaker& make) {
        make.top().equalTo(this).offset(heading ? 64 * u : 0);
        make.leading().trailing().bottom().equalTo(this);
    });
}

void ZUNItPlayGamesView::setGames(std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> games) {
    ZUN_ASSERT_MAIN_THREAD();
    games_ = std::move(games);
    if (gamesCollectionView_) gamesCollectionView_->reloadData();
}

NSInteger ZUNItPlayGamesView::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(games_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNItPlayGamesView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                 NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNItPlayGamesViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNItPlayGamesViewCell::kReuseIdentifier, indexPath));
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (!cell || item >= games_.size() || !games_[item]) return cell;
    const auto& game = games_[item];
    const bool names = !showLogic_ || showLogic_->isShowSingleGameTitle();
    cell->titleLabel()->setText(names ? game->name.value_or("") : std::string());
    std::optional<NSURL> icon;
    if (game->icon) icon = NSURL::URLWithString(*game->icon);
    zun_setImageWithDarkDefaultPlaceholderWithURL(cell->iconImageView(), icon, ZUNDefaultPlaceholderSizeMedium);
    return cell;
}

std::optional<CGSize> ZUNItPlayGamesView::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                 NSIndexPath) {
    const CGFloat u = stripUnit();
    const auto count = games_.size();
    if (count == 0) return CGSizeZero;
    const CGFloat height = (!showLogic_ || showLogic_->isShowSingleGameTitle()) ? 154 * u : 120 * u;
    const CGFloat width =
        count <= 4 ? UIScreen::mainScreen()->bounds().size.width / static_cast<CGFloat>(count) : 160 * u;
    return CGSizeMake(width, height);
}

std::optional<UIEdgeInsets> ZUNItPlayGamesView::insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                       NSInteger) {
    return UIEdgeInsetsZero;
}

std::optional<CGFloat> ZUNItPlayGamesView::minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                               UICollectionViewLayout&, NSInteger) {
    return 0;
}

std::optional<CGFloat> ZUNItPlayGamesView::minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                    UICollectionViewLayout&,
                                                                                    NSInteger) {
    return 0;
}
