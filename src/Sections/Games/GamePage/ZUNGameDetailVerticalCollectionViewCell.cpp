#include "Sections/Games/GamePage/ZUNGameDetailVerticalCollectionViewCell.h"

#include <nlohmann/json.hpp>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Games/GamePage/ZUNGameDetailCellSupport.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNGameDetailVerticalCollectionViewCell::ZUNGameDetailVerticalCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    setFrame(CGRectMake(0, 0, css->verticalItemWidth(), css->verticalItemHeight()));
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    contentView()->addSubview(imageView_);
    label_ = std::make_shared<UILabel>(CGRectZero);
    contentView()->addSubview(label_);
    addConstraintsToSelf();
    addMaskLayer();
    label_->setFont(UIFont::systemFontOfSize(ZUNStyleSheet::scaledLength(28)));
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setTextColor(css->colorOfDarkText());
    imageView_->layer()->setCornerRadius(ZUNStyleSheet::scaledLength(128) * 0.5);
    imageView_->setClipsToBounds(true);
}

void ZUNGameDetailVerticalCollectionViewCell::addConstraintsToSelf() {
    auto content = contentView();
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(ZUNStyleSheet::scaledLength(128));
        make.top().equalTo(content).offset(ZUNStyleSheet::scaledLength(32));
        make.centerX().equalTo(content);
    });
    ConstraintBuilder::make(label_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(imageView_)).offset(ZUNStyleSheet::scaledLength(8));
        make.leading().equalTo(content).offset(ZUNStyleSheet::scaledLength(8));
        make.trailing().equalTo(content).offset(-ZUNStyleSheet::scaledLength(8));
    });
}

void ZUNGameDetailVerticalCollectionViewCell::addMaskLayer() {
    auto background = std::make_shared<UIView>(CGRectMake(0, 0, frame().size.width, frame().size.height));
    background->setBackgroundColor(ZUNGameListStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground());
    setSelectedBackgroundView(background);
}

void ZUNGameDetailVerticalCollectionViewCell::setActModel(std::shared_ptr<ZUNGameInfoActivityModel> model) {
    ZUN_ASSERT_MAIN_THREAD();
    actModel_ = std::move(model);
    std::optional<std::string> image;
    std::optional<std::string> title;
    if (actModel_) {
        image = actModel_->imageUrlString;
        title = actModel_->desc;
    }
    zun_setImageWithDarkDefaultPlaceholderWithURL(imageView_, zun_URLOfText(image), kZUNGameDetailCellPlaceholderSize);
    label_->setText(title);
}
