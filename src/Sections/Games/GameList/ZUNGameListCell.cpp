#include "Sections/Games/GameList/ZUNGameListCell.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

// The row's own geometry.
constexpr CGFloat kMargin = 12;
constexpr CGFloat kIconSide = 51;
constexpr CGFloat kIconCornerRadius = 10;
constexpr CGFloat kLabelSpacing = 4;
constexpr CGFloat kButtonHeight = 28;

}  // namespace

ZUNGameListCell::ZUNGameListCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

void ZUNGameListCell::createComponents() {
    const auto& css = ZUNStyleSheet::defaultStyleSheet();
    auto content = contentView();

    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->layer()->setCornerRadius(kIconCornerRadius);
    iconImageView_->setClipsToBounds(true);
    content->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(kMargin);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(kIconSide, kIconSide));
    });

    downloadOrOpenButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    applyHollowStyle(*downloadOrOpenButton_);
    downloadOrOpenButton_->titleLabel()->setFont(css->fontOfBoldH4());
    downloadOrOpenButton_->setTitleEdgeInsets(UIEdgeInsets{0, 0.5, 0, -0.5});
    zun_addTransitionToNormalStateBehavior(downloadOrOpenButton_);
    // The button is this cell's own subview: it does not outlive the cell.
    downloadOrOpenButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { touchDownloadButton(); }, UIControlEventTouchUpInside,
        "touchDownloadButton");
    content->addSubview(downloadOrOpenButton_);
    const auto constraints = ConstraintBuilder::make(downloadOrOpenButton_, [&](ConstraintMaker& make) {
        make.width().equalTo(kButtonWidth);
        make.trailing().equalTo(content).offset(-kMargin);
        make.centerY().equalTo(content);
        make.height().equalTo(kButtonHeight);
    });
    downloadButtonWidthConstraint_ = constraints.front();

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(nameLabel_);
    descriptionLabel_ = std::make_shared<UILabel>();
    descriptionLabel_->setFont(css->fontOfH5());
    descriptionLabel_->setTextColor(css->colorOfDarkText());
    content->addSubview(descriptionLabel_);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(kMargin);
        make.trailing().lessThanOrEqualTo(ViewAttribute::leading(downloadOrOpenButton_)).offset(-kMargin);
        make.bottom().equalTo(ViewAttribute::centerY(content)).offset(-kLabelSpacing / 2);
    });
    ConstraintBuilder::make(descriptionLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(nameLabel_));
        make.trailing().lessThanOrEqualTo(ViewAttribute::leading(downloadOrOpenButton_)).offset(-kMargin);
        make.top().equalTo(ViewAttribute::centerY(content)).offset(kLabelSpacing / 2);
    });

    setBackgroundColor(css->colorOfBackground());
    content->setBackgroundColor(css->colorOfBackground());
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNGameListCell::setGameModel(std::shared_ptr<ZUNBaseGameModel> game) {
    ZUN_ASSERT_MAIN_THREAD();
    gameModel_ = std::move(game);
    setupUI();
}

void ZUNGameListCell::setupUI() {
    nameLabel_->setText(gameModel_ ? gameModel_->name : std::nullopt);
    descriptionLabel_->setText(gameModel_ ? gameModel_->brief : std::nullopt);
    const auto icon = gameModel_ ? gameModel_->icon : std::nullopt;
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, icon ? NSURL::URLWithString(*icon) : std::nullopt,
                                                   ZUNDefaultPlaceholderSizeSmall);
    // Without animation: a reused row does not animate its title change.
    const bool installed = gameModel_ && gameModel_->downloaded();
    UIView::performWithoutAnimation([&] {
        downloadOrOpenButton_->setTitle(installed ? kOpenTitle : kDownloadTitle, UIControlStateNormal);
        downloadOrOpenButton_->layoutIfNeeded();
    });
}

void ZUNGameListCell::touchDownloadButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (touchDownloadOrOpenButtonBlock) touchDownloadOrOpenButtonBlock();
}
