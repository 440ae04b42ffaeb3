#include "Sections/Games/GameSelection/ZUNGameListSelectionTableViewCell.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kCheckedImage = "radiobox_checked";
constexpr const char* kNormalImage = "radiobox_normal";
constexpr ZUNDefaultPlaceholderSize kRowIconPlaceholderSize = ZUNDefaultPlaceholderSizeTiny;

}  // namespace

ZUNGameListSelectionTableViewCell::ZUNGameListSelectionTableViewCell(UITableViewCellStyle style,
                                                                     std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

void ZUNGameListSelectionTableViewCell::createComponents() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto content = contentView();

    checkImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(kNormalImage));
    checkImageView_->setContentCompressionResistancePriority(UILayoutPriorityRequired,
                                                             UILayoutConstraintAxisHorizontal);
    checkImageView_->setContentCompressionResistancePriority(UILayoutPriorityRequired, UILayoutConstraintAxisVertical);
    content->addSubview(checkImageView_);
    ConstraintBuilder::make(checkImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(css->selectionCheckedIconSize(), css->selectionCheckedIconSize()));
    });

    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->layer()->setCornerRadius(css->selectionIconCornerRadius());
    iconImageView_->setClipsToBounds(true);
    content->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(checkImageView_)).offset(css->selectionIconRightMargin());
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(css->selectionIconSize(), css->selectionIconSize()));
    });

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    content->addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(css->lengthOfGlobalLeftRightMargin());
        make.centerY().equalTo(content);
    });
}

void ZUNGameListSelectionTableViewCell::setData(const std::shared_ptr<ZUNBaseGameModel>& game, bool checked) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto icon = game ? game->icon : std::nullopt;
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, icon ? NSURL::URLWithString(*icon) : std::nullopt,
                                                   kRowIconPlaceholderSize);
    nameLabel_->setText(game ? game->name : std::nullopt);
    setChecked(checked);
}

void ZUNGameListSelectionTableViewCell::setChecked(bool checked) {
    ZUN_ASSERT_MAIN_THREAD();
    checked_ = checked;
    checkImageView_->setImage(UIImage::imageNamed(checked ? kCheckedImage : kNormalImage));
}

void ZUNGameListSelectionTableViewCell::animateCheckState(bool checked) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameListSelectionTableViewCell> weakSelf = self<ZUNGameListSelectionTableViewCell>();
    UIView::transitionWithView(checkImageView_, 0.25, UIViewAnimationOptionTransitionCrossDissolve,
                               bindWeak(weakSelf, &ZUNGameListSelectionTableViewCell::setChecked, checked), nullptr);
}
