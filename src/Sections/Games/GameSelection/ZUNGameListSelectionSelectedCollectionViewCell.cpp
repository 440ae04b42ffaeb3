#include "Sections/Games/GameSelection/ZUNGameListSelectionSelectedCollectionViewCell.h"

#include <mutex>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr ZUNDefaultPlaceholderSize kStripIconPlaceholderSize = ZUNDefaultPlaceholderSizeTiny;

}  // namespace

ZUNGameListSelectionSelectedCollectionViewCell::ZUNGameListSelectionSelectedCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    createComponents();
}

const std::shared_ptr<UIImage>& ZUNGameListSelectionSelectedCollectionViewCell::closeImage() {
    static std::once_flag once;
    static std::shared_ptr<UIImage> image;
    std::call_once(once, [] {
        auto close = UIImage::imageNamed("hero_close");
        if (close)
            image =
                scaledToSize(*close, ZUNGameListStyleSheet::currentStyleSheet()->selectionSelectedButtonImageSize());
    });
    return image;
}

void ZUNGameListSelectionSelectedCollectionViewCell::createComponents() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto content = contentView();

    iconImageView_ = std::make_shared<UIImageView>();
    iconImageView_->layer()->setCornerRadius(css->selectionIconCornerRadius());
    iconImageView_->setClipsToBounds(true);
    content->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content);
        make.centerY().equalTo(content);
        make.size().equalTo(CGSizeMake(css->selectionIconSize(), css->selectionIconSize()));
    });

    deleteButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    applyImage(*deleteButton_, closeImage(), css->colorOfHighlightedMaskOnDarkBackground());
    // The button is this cell's own subview: it does not outlive the cell.
    deleteButton_->addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { deleteButtonTouched(); }, UIControlEventTouchUpInside,
        "delete");
    content->addSubview(deleteButton_);
    ConstraintBuilder::make(deleteButton_, [&](ConstraintMaker& make) {
        make.top().equalTo(content);
        make.trailing().equalTo(content);
        make.size().equalTo(css->selectionSelectedButtonSize());
    });
}

void ZUNGameListSelectionSelectedCollectionViewCell::setData(const std::shared_ptr<ZUNBaseGameModel>& game) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto icon = game ? game->icon : std::nullopt;
    zun_setImageWithDarkDefaultPlaceholderWithURL(iconImageView_, icon ? NSURL::URLWithString(*icon) : std::nullopt,
                                                  kStripIconPlaceholderSize);
}

void ZUNGameListSelectionSelectedCollectionViewCell::deleteButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (deleteBlock) deleteBlock();
}
