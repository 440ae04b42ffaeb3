#include "Sections/Games/GamePage/ZUNGameBottomBar.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNGameBottomBar::ZUNGameBottomBar(PassKey<ZUNGameBottomBar>) : UIView(CGRectZero) {}

std::shared_ptr<ZUNGameBottomBar> ZUNGameBottomBar::init() {
    ZUN_ASSERT_MAIN_THREAD();
    auto bar = std::make_shared<ZUNGameBottomBar>(PassKey<ZUNGameBottomBar>());
    bar->downloadButton_ = std::make_shared<ZUNDirectionButton>(CGRectZero);
    bar->openZoneButton_ = std::make_shared<ZUNDirectionButton>(CGRectZero);
    zun_addTransitionToNormalStateBehavior(bar->downloadButton_);
    zun_addTransitionToNormalStateBehavior(bar->openZoneButton_);
    bar->addSubview(bar->downloadButton_);
    bar->addSubview(bar->openZoneButton_);
    return bar;
}

void ZUNGameBottomBar::makeConstraints() {
    auto bar = self<UIView>();
    ConstraintBuilder::make(openZoneButton_, [&](ConstraintMaker& make) { make.edges().equalTo(bar); });
    ConstraintBuilder::make(downloadButton_, [&](ConstraintMaker& make) { make.edges().equalTo(bar); });
}

void ZUNGameBottomBar::applyStyle() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    setBackgroundColor(css->gameDetailBackgroundColor());
    for (const auto& button : {downloadButton_, openZoneButton_}) {
        button->setLayoutDirection(3);
        button->setBetweenSpace(css->bottomButtonInnerMargin());
        button->titleLabel()->setFont(css->fontOfH4());
    }
    layer()->setBorderWidth(css->lengthOf1px());
    layer()->setBorderColor(css->colorOfDefaultSeparator()->CGColor());
}

void ZUNGameBottomBar::showGame(const std::shared_ptr<ZUNBaseGameModel>& game) {
    ZUN_ASSERT_MAIN_THREAD();
    downloadButton_->setHidden(false);
    openZoneButton_->setHidden(false);
    if (!game || game->gameType != 1 || !game->canDownload()) downloadButton_->setHidden(true);
    if (!game || game->status != 1) openZoneButton_->setHidden(true);
    updateLayout();
    openZoneButton_->setTitle(std::string("打开专区"), UIControlStateNormal);
    openZoneButton_->setImage(UIImage::imageNamed("add_zone"), UIControlStateNormal);
    const bool installed = game && game->downloaded();
    downloadButton_->setTitle(std::string(installed ? "打开游戏" : "下载游戏"), UIControlStateNormal);
    downloadButton_->setImage(UIImage::imageNamed(installed ? "open_game_or_zone" : "download_game"),
                              UIControlStateNormal);
    applyHollowStyle(*downloadButton_);
    applyHollowStyle(*openZoneButton_);
}

void ZUNGameBottomBar::updateLayout() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    const bool download = !downloadButton_->isHidden();
    const bool zone = !openZoneButton_->isHidden();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGSize size = css->bottomButtonSize();
    auto bar = self<UIView>();
    if (download && zone) {
        ConstraintBuilder::remake(downloadButton_, [&](ConstraintMaker& make) {
            make.leading().equalTo(bar).offset(margin);
            make.centerY().equalTo(bar);
            make.size().equalTo(size);
        });
        ConstraintBuilder::remake(openZoneButton_, [&](ConstraintMaker& make) {
            make.trailing().equalTo(bar).offset(-margin);
            make.centerY().equalTo(downloadButton_);
            make.size().equalTo(downloadButton_);
        });
    } else {
        for (const auto& button : {downloadButton_, openZoneButton_}) {
            if (button->isHidden()) continue;
            ConstraintBuilder::remake(button, [&](ConstraintMaker& make) {
                make.center().equalTo(bar);
                make.size().equalTo(size);
            });
        }
    }
    const CGFloat height = (download || zone) ? css->bottomViewHeight() : 0;
    ConstraintBuilder::update(bar, [&](ConstraintMaker& make) { make.height().equalTo(height); });
}
