/*
 * Builds the card's views once, in the constructor, and refills them through setData each time a
 * list hands the card out. The name strip and the mask take their edges from the portrait, so the
 * three move together, while the pick button hangs on the bottom of the content view. Highlighting
 * and selection share one mask view, so the later of the two calls decides whether it shows. A
 * touch on the pick button ends in pickButtonTouchedBlock, which the owner of the card sets.
 */
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralCollectionViewCell.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr CGFloat kPRXEGeneralCardCornerRadius = 2;

}  // namespace

ZUNPRXEGeneralCollectionViewCell::ZUNPRXEGeneralCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    createComponents();
}

ZUNPRXEGeneralCollectionViewCell::~ZUNPRXEGeneralCollectionViewCell() = default;

void ZUNPRXEGeneralCollectionViewCell::createComponents() {
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    const auto& content = contentView();

    imageView_ = std::make_shared<UIImageView>();
    content->addSubview(imageView_);
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content);
        make.trailing().equalTo(content);
        make.top().equalTo(content);
        // Tied to the view's own width, so the portrait stays square at any card width and leaves
        // whatever is below it to the pick button.
        make.height().equalTo(ViewAttribute::width(imageView_));
    });

    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setTextColor(css->colorOfLighterText());
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextAlignment(NSTextAlignmentCenter);
    nameLabel_->setBackgroundColor(ZUNPRXEGCStyleSheet::currentStyleSheet()->heroBackgroundColor());
    content->addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(imageView_));
        make.trailing().equalTo(ViewAttribute::trailing(imageView_));
        make.bottom().equalTo(ViewAttribute::bottom(imageView_));
        make.height().equalTo(css->generalCellNameHeight());
    });

    highlightedView_ = std::make_shared<UIView>(CGRectZero);
    highlightedView_->setHidden(true);
    highlightedView_->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground());
    content->addSubview(highlightedView_);
    ConstraintBuilder::make(highlightedView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(imageView_));
        make.trailing().equalTo(ViewAttribute::trailing(imageView_));
        make.top().equalTo(ViewAttribute::top(imageView_));
        // Ends where the name strip begins, so the name stays unmasked while the card is
        // highlighted.
        make.bottom().equalTo(ViewAttribute::top(nameLabel_));
    });

    // The button lives and dies with the card.
    pickButton_ = ZUNPRXEMakePickButton([this] { pickButtonTouched(); });
    // Added last, so it lies over the other views. In a grid without picking the item is only as
    // high as the portrait, and the button would cover its lower edge if setData did not hide it.
    content->addSubview(pickButton_);
    ConstraintBuilder::make(pickButton_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content);
        make.trailing().equalTo(content);
        make.bottom().equalTo(content);
        make.height().equalTo(css->generalCellButtonHeight());
    });

    content->layer()->setCornerRadius(kPRXEGeneralCardCornerRadius);
    // The corner radius alone does not cut subviews; the portrait gets round corners only through
    // this clipping.
    content->setClipsToBounds(true);
    layer()->setShouldRasterize(true);
    // A rasterized layer is drawn at scale 1 by default, which would blur the card on a denser
    // screen.
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNPRXEGeneralCollectionViewCell::setData(const std::shared_ptr<ZUNPRXEGeneralModel>& general,
                                               bool pickButtonHidden) {
    ZUN_ASSERT_MAIN_THREAD();
    general_ = general;
    pickButton_->setHidden(pickButtonHidden);
    std::optional<NSURL> url;
    // A null general or one without an icon leaves url empty; the image call still runs, with the
    // placeholder handed along.
    if (general && general->icon) url = NSURL::URLWithString(*general->icon);
    zun_setImageWithURL(imageView_, url, UIImage::imageNamed(kPlaceholderImageName), nullptr);
    nameLabel_->setText(general ? general->name : std::nullopt);
}

void ZUNPRXEGeneralCollectionViewCell::pickButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (pickButtonTouchedBlock) pickButtonTouchedBlock();
}

void ZUNPRXEGeneralCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNPRXEGeneralCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}

void ZUNPRXEGeneralCollectionViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    // The kept general and the pick callback are not reset here; they stay until they are next
    // set.
    imageView_->setImage(nullptr);
    nameLabel_->setText(std::nullopt);
}
