#include "Sections/Games/GamePage/ZUNGameDetailHorizontalCollectionViewCell.h"

#include <nlohmann/json.hpp>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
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

ZUNGameDetailHorizontalCollectionViewCell::ZUNGameDetailHorizontalCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame) {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    setFrame(CGRectMake(0, 0, css->horizontalItemWidth(), css->horizontalItemHeight()));
    mainView_ = std::make_shared<UIView>(CGRectZero);
    contentView()->addSubview(mainView_);
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    mainView_->addSubview(imageView_);
    label_ = std::make_shared<UILabel>(CGRectZero);
    label_->setTextColor(css->colorOfDarkText());
    mainView_->addSubview(label_);
    topLineView_ = std::make_shared<UIView>(CGRectZero);
    contentView()->addSubview(topLineView_);
    bottomLineView_ = std::make_shared<UIView>(CGRectZero);
    contentView()->addSubview(bottomLineView_);
    addConstraintsToSelf();
    addMaskLayer();
    label_->setFont(UIFont::systemFontOfSize(ZUNStyleSheet::scaledLength(24)));
    imageView_->layer()->setCornerRadius(ZUNStyleSheet::scaledLength(48) * 0.5);
    imageView_->setClipsToBounds(true);
    topLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    bottomLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
}

void ZUNGameDetailHorizontalCollectionViewCell::addConstraintsToSelf() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    const CGFloat pixel = css->lengthOf1px();
    auto content = contentView();
    ConstraintBuilder::make(mainView_, [&](ConstraintMaker& make) { make.edges().equalTo(content); });
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(ZUNStyleSheet::scaledLength(48));
        make.leading().equalTo(mainView_).offset(ZUNStyleSheet::scaledLength(32));
        make.centerY().equalTo(mainView_);
    });
    ConstraintBuilder::make(label_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(imageView_)).offset(ZUNStyleSheet::scaledLength(8));
        make.width().lessThanOrEqualTo(css->horizontalItemWidth() - ZUNStyleSheet::scaledLength(60));
        make.centerY().equalTo(mainView_);
    });
    ConstraintBuilder::make(topLineView_, [&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(ZUNStyleSheet::scaledLength(32));
        make.leading().trailing().equalTo(content);
        make.height().equalTo(pixel);
    });
    ConstraintBuilder::make(bottomLineView_, [&](ConstraintMaker& make) {
        make.bottom().equalTo(content).offset(-ZUNStyleSheet::scaledLength(32));
        make.leading().trailing().equalTo(content);
        make.height().equalTo(pixel);
    });
}

void ZUNGameDetailHorizontalCollectionViewCell::addMaskLayer() {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    const CGFloat pixel = css->lengthOf1px();
    const CGRect cell = frame();
    auto background = std::make_shared<UIView>(cell);
    background->setBackgroundColor(UIColor::clearColor());
    const CGFloat margin = ZUNStyleSheet::scaledLength(32);
    auto band = std::make_shared<UIView>(
        CGRectMake(cell.origin.x, margin + pixel, cell.size.width, cell.size.height - 2 * margin - 2 * pixel));
    band->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    background->addSubview(band);
    setSelectedBackgroundView(background);
}

void ZUNGameDetailHorizontalCollectionViewCell::setActModel(std::shared_ptr<ZUNGameInfoActivityModel> model) {
    ZUN_ASSERT_MAIN_THREAD();
    actModel_ = std::move(model);
    std::optional<std::string> image;
    std::optional<std::string> title;
    if (actModel_) {
        image = actModel_->smallImageUrlString;
        title = actModel_->desc;
    }
    zun_setImageWithDarkDefaultPlaceholderWithURL(imageView_, zun_URLOfText(image), kZUNGameDetailCellPlaceholderSize);
    label_->setText(title);
}
