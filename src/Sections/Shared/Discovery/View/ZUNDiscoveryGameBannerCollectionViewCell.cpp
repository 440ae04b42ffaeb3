#include "Sections/Shared/Discovery/View/ZUNDiscoveryGameBannerCollectionViewCell.h"

#include "General/Controls/UIView+ZUNGradientMask.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryCellParts.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::optional<NSURL> gameBannerURL(const std::optional<std::string>& text) {
    return text ? NSURL::URLWithString(*text) : std::nullopt;
}

}  // namespace

ZUNDiscoveryGameBannerCollectionViewCell::ZUNDiscoveryGameBannerCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

ZUNDiscoveryGameBannerCollectionViewCell::~ZUNDiscoveryGameBannerCollectionViewCell() = default;

void ZUNDiscoveryGameBannerCollectionViewCell::createComponents() {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    UIView* content = contentView().get();
    const CGFloat inner = sheet->gameBannerImageViewMargin();

    backgroundImageView_ = std::make_shared<UIImageView>();
    backgroundImageView_->setContentMode(UIViewContentModeScaleToFill);
    zun_addHorizontalGradientWithHeight(
        backgroundImageView_, sheet->gameBannerGradientMaskHeight(), false, CGPointMake(0.5, 0), CGPointMake(0.5, 1),
        {sheet->gameBannerGradientMaskStartColor()->CGColor(), UIColor::clearColor()->CGColor()}, {});
    content->addSubview(backgroundImageView_);
    zun_placeDiscoveryBanner(backgroundImageView_, content);
    UIView* banner = backgroundImageView_.get();

    headerImageView_ = std::make_shared<UIImageView>();
    headerImageView_->layer()->setCornerRadius(sheet->defaultIconCornerRadius());
    headerImageView_->setClipsToBounds(true);
    backgroundImageView_->addSubview(headerImageView_);
    const CGSize iconSize = sheet->itemIconImageViewSize();
    ConstraintBuilder::make(headerImageView_, [banner, inner, iconSize](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(banner)).offset(inner);
        make.bottom().equalTo(ViewAttribute::bottom(banner)).offset(-inner);
        make.size().equalTo(iconSize);
    });
    UIView* icon = headerImageView_.get();

    containerView_ = std::make_shared<UIView>();
    backgroundImageView_->addSubview(containerView_);
    ConstraintBuilder::make(containerView_, [banner, icon, inner](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(inner);
        make.trailing().equalTo(ViewAttribute::trailing(banner)).offset(-inner);
        make.centerY().equalTo(ViewAttribute::centerY(icon));
    });
    UIView* box = containerView_.get();

    auto label = [&](const std::shared_ptr<UIFont>& font) {
        auto made = std::make_shared<UILabel>();
        made->setFont(font);
        made->setTextColor(sheet->colorOfLighterText());
        containerView_->addSubview(made);
        return made;
    };
    titleLabel_ = label(sheet->fontOfH3());
    ConstraintBuilder::make(titleLabel_, [box](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box));
        make.top().equalTo(ViewAttribute::top(box));
    });
    UIView* title = titleLabel_.get();
    typeLabel_ = label(sheet->fontOfH6());
    typeLabel_->setContentCompressionResistancePriority(751, UILayoutConstraintAxisHorizontal);
    typeLabel_->setContentHuggingPriority(751, UILayoutConstraintAxisHorizontal);
    const CGFloat vertical = sheet->itemVerticalInnerMargin();
    ConstraintBuilder::make(typeLabel_, [box, title, vertical](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box));
        make.bottom().equalTo(ViewAttribute::bottom(box));
        make.top().equalTo(ViewAttribute::bottom(title)).offset(vertical);
    });
    UIView* type = typeLabel_.get();
    infoLabel_ = label(sheet->fontOfH6());
    const CGFloat horizontal = sheet->itemHorizontalInnerMargin();
    ConstraintBuilder::make(infoLabel_, [box, type, horizontal](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(type)).offset(horizontal);
        make.bottom().equalTo(ViewAttribute::bottom(box));
        make.trailing().equalTo(ViewAttribute::trailing(box));
    });

    activityIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_tab_activity"));
    activityIndicatorImageView_->setHidden(true);
    containerView_->addSubview(activityIndicatorImageView_);
    giftIndicatorImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_tab_Gift"));
    giftIndicatorImageView_->setHidden(true);
    containerView_->addSubview(giftIndicatorImageView_);
    setNeedsUpdateConstraints();

    highlightedView_ = std::make_shared<UIView>();
    highlightedView_->setHidden(true);
    highlightedView_->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    content->addSubview(highlightedView_);
    ConstraintBuilder::make(highlightedView_, [banner](ConstraintMaker& make) { make.edges().equalTo(banner); });

    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNDiscoveryGameBannerCollectionViewCell::setData(const std::shared_ptr<ZUNDiscoveryActivitySectionModel>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data) return;
    const auto& game = data->game;
    titleLabel_->setText(game ? game->name : std::nullopt);
    typeLabel_->setText(game ? game->genre : std::nullopt);
    infoLabel_->setText(game ? game->detail() : std::nullopt);
    zun_setImageWithLightDefaultPlaceholderWithURL(headerImageView_, gameBannerURL(game ? game->icon : std::nullopt),
                                                   1);
    zun_setImageWithLightDefaultPlaceholderWithURL(backgroundImageView_, gameBannerURL(data->banner), 0);
    giftIndicatorImageView_->setHidden(!(game && game->hasLabel("gift")));
    activityIndicatorImageView_->setHidden(!(game && game->hasLabel("activity")));
    setNeedsUpdateConstraints();
}

void ZUNDiscoveryGameBannerCollectionViewCell::updateConstraints() {
    const CGFloat near = ZUNDiscoveryStyleSheet::currentStyleSheet()->itemHorizontalInnerMargin();
    const CGFloat between = ZUNDiscoveryStyleSheet::currentStyleSheet()->gameBannerActivityGiftInnerMargin();
    UIView* title = titleLabel_.get();
    const bool activity = !activityIndicatorImageView_->isHidden();
    const bool gift = !giftIndicatorImageView_->isHidden();
    ConstraintBuilder::uninstall(activityIndicatorImageView_);
    ConstraintBuilder::uninstall(giftIndicatorImageView_);
    if (activity) {
        ConstraintBuilder::remake(activityIndicatorImageView_, [title, near](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(title)).offset(near);
            make.centerY().equalTo(ViewAttribute::centerY(title));
        });
    }
    if (gift) {
        UIView* after = activity ? static_cast<UIView*>(activityIndicatorImageView_.get()) : title;
        const CGFloat gap = activity ? between : near;
        ConstraintBuilder::remake(giftIndicatorImageView_, [after, title, gap](ConstraintMaker& make) {
            make.leading().equalTo(ViewAttribute::trailing(after)).offset(gap);
            make.centerY().equalTo(ViewAttribute::centerY(title));
        });
    }
    UICollectionViewCell::updateConstraints();
}

void ZUNDiscoveryGameBannerCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNDiscoveryGameBannerCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}
