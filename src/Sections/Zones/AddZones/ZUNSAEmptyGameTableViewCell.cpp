#include "Sections/Zones/AddZones/ZUNSAEmptyGameTableViewCell.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {
CGFloat rowRounded(CGFloat units) {
    return ZUNStyleSheet::scaledLength(units);
}
}  // namespace

ZUNSAEmptyGameTableViewCell::ZUNSAEmptyGameTableViewCell(UITableViewCellStyle style,
                                                         std::optional<std::string> reuseIdentifier,
                                                         ZUNEmptyGameViewControllerStyleSheet customCss)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)), customCss_(std::move(customCss)) {
    setupForGameInfoWithCustomCss(customCss_);
}

void ZUNSAEmptyGameTableViewCell::setupForGameInfoWithCustomCss(const ZUNEmptyGameViewControllerStyleSheet& css) {
    const auto& style = ZUNStyleSheet::currentStyleSheet();
    const auto& content = contentView();
    setBackgroundColor(css.backgroundColor);
    content->setBackgroundColor(UIColor::clearColor());
    ConstraintBuilder::make(
        content, [](ConstraintMaker& make) { make.width().equalTo(UIScreen::mainScreen()->bounds().size.width); });
    auto pressed = std::make_shared<UIView>();
    pressed->setBackgroundColor(css.selectedBackgroundColor);
    setSelectedBackgroundView(pressed);

    gameIconView_ = std::make_shared<UIImageView>(nullptr);
    gameIconView_->layer()->setCornerRadius(rowRounded(30));
    gameIconView_->setClipsToBounds(true);
    content->addSubview(gameIconView_);
    ConstraintBuilder::make(gameIconView_, [&content](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(rowRounded(32));
        make.top().equalTo(content).offset(rowRounded(25));
        make.bottom().equalTo(content).offset(-rowRounded(25));
        make.width().height().equalTo(rowRounded(130));
    });

    selectedStatusImageView_ = std::make_shared<UIImageView>(nullptr);
    selectedStatusImageView_->layer()->setCornerRadius(ZUNStyleSheet::designLength(18));
    content->addSubview(selectedStatusImageView_);
    ConstraintBuilder::make(selectedStatusImageView_, [this, &content](ConstraintMaker& make) {
        make.centerY().equalTo(gameIconView_);
        make.trailing().equalTo(content).offset(-rowRounded(32));
        make.width().height().equalTo(ZUNStyleSheet::designLength(36));
    });

    gameNameLabel_ = std::make_shared<UILabel>();
    gameNameLabel_->setFont(style->fontOfH2());
    gameNameLabel_->setTextColor(css.textColor);
    content->addSubview(gameNameLabel_);
    ConstraintBuilder::make(gameNameLabel_, [this](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(gameIconView_)).offset(rowRounded(24));
        make.centerY().equalTo(gameIconView_).offset(-rowRounded(18));
    });

    gameDescriptionLabel_ = std::make_shared<UILabel>();
    gameDescriptionLabel_->setFont(style->fontOfH4());
    gameDescriptionLabel_->setTextColor(css.lightTextColor);
    content->addSubview(gameDescriptionLabel_);
    ConstraintBuilder::make(gameDescriptionLabel_, [this](ConstraintMaker& make) {
        make.leading().equalTo(gameNameLabel_);
        make.top().equalTo(ViewAttribute::bottom(gameNameLabel_)).offset(rowRounded(8));
        make.trailing().equalTo(ViewAttribute::leading(selectedStatusImageView_)).offset(-rowRounded(24));
    });
}

void ZUNSAEmptyGameTableViewCell::applyGameInfo(const std::shared_ptr<ZUNBaseGameModel>& game, bool selected) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::optional<std::string> icon = game ? game->icon : std::nullopt;
    zun_setImageWithLightDefaultPlaceholderWithURL(gameIconView_, icon ? NSURL::URLWithString(*icon) : std::nullopt,
                                                   ZUNDefaultPlaceholderSizeSmall);
    gameNameLabel_->setText(game ? game->name : std::nullopt);
    gameDescriptionLabel_->setText(game ? game->brief : std::nullopt);

    const auto& check = selectedStatusImageView_;
    if (selected) {
        check->setImage(UIImage::imageNamed("radiobox_checked"));
        check->layer()->setBorderWidth(0);
        check->setBackgroundColor(UIColor::clearColor());
        check->setClipsToBounds(false);
    } else {
        check->setImage(nullptr);
        check->layer()->setBorderWidth(ZUNStyleSheet::designLength(2));
        if (customCss_.unselectedCircleBorderColor)
            check->layer()->setBorderColor(customCss_.unselectedCircleBorderColor->CGColor());
        check->setBackgroundColor(customCss_.unselectedCircleBackgroundColor);
        check->setClipsToBounds(true);
    }
}
