#include "Sections/Zones/List/ZUNSpecialAreaListTableViewCell.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kOpenActionId = "openSpecialArea";

}  // namespace

ZUNSpecialAreaListTableViewCell::ZUNSpecialAreaListTableViewCell(UITableViewCellStyle style,
                                                                 std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const auto& content = contentView();

    iconImageView_ = std::make_shared<UIImageView>(nullptr);
    content->addSubview(iconImageView_);
    const CGSize iconSize = css->sizeOfSpecialAreaListIcon();
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
        make.width().equalTo(iconSize.width);
        make.height().equalTo(iconSize.height);
    });

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH2());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.bottom().equalTo(ViewAttribute::centerY(content));
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(css->lengthOfHorizontalSpacing1());
    });

    openSpecialAreaButton_ = std::make_shared<UIButton>();
    openSpecialAreaButton_->setTitle(std::string("打开专区"), UIControlStateNormal);
    openSpecialAreaButton_->titleLabel()->setFont(css->fontOfH4());
    applyHollowStyle(*openSpecialAreaButton_);
    openSpecialAreaButton_->setTitleColor(css->colorOfDarkerText(), UIControlStateNormal);
    content->addSubview(openSpecialAreaButton_);
    const CGSize buttonSize = css->sizeOfSpecialAreaListButton();
    ConstraintBuilder::make(openSpecialAreaButton_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(content);
        make.trailing().equalTo(content).offset(-css->lengthOfGlobalLeftRightMargin());
        make.width().equalTo(buttonSize.width);
        make.height().equalTo(buttonSize.height);
    });

    descriptionLabel_ = std::make_shared<UILabel>();
    descriptionLabel_->setFont(css->fontOfH4());
    descriptionLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(descriptionLabel_);
    ConstraintBuilder::make(descriptionLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::centerY(content));
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(css->lengthOfHorizontalSpacing1());
        make.trailing()
            .equalTo(ViewAttribute::leading(openSpecialAreaButton_))
            .offset(-css->lengthOfVerticalSpacing1());
    });
}

void ZUNSpecialAreaListTableViewCell::fillWithGame(const ZUNBaseGameModel& game,
                                                   std::function<void(const std::string&)> openAction) {
    ZUN_ASSERT_MAIN_THREAD();
    nameLabel_->setText(game.name);
    descriptionLabel_->setText(game.brief);
    std::optional<NSURL> url;
    if (game.icon) url = NSURL::URLWithString(*game.icon);
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, url, ZUNDefaultPlaceholderSizeMedium);
    openSpecialAreaButton_->setHidden(game.status != ZUNGameStatusZone);
    openSpecialAreaButton_->removeTarget(nullptr, UIControlEventTouchUpInside, kOpenActionId);
    openSpecialAreaButton_->addTarget(
        nullptr,
        [openAction = std::move(openAction),
         code = game.code.value_or(std::string())](const std::shared_ptr<UIControl>&) {
            if (openAction) openAction(code);
        },
        UIControlEventTouchUpInside, kOpenActionId);
}
