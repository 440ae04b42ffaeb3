#include "Sections/GameForum/Cells/ZUNGameForumPostTagView.h"

#include <cmath>

#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"

namespace {

const CGSize kTagUnbounded = CGSizeMake(1e6, 1e6);

ZUNGameForumStyleSheet* tagSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

std::shared_ptr<UIColor> tagColorAt(std::size_t index) {
    const auto& colors = tagSheet()->topPostCellTagBackgroundColors();
    return index < colors.size() ? colors[index] : nullptr;
}

}  // namespace

std::shared_ptr<ZUNGameForumPostTagView> ZUNGameForumPostTagView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNGameForumPostTagView>(PassKey<ZUNGameForumPostTagView>(), frame);
    view->createComponents();
    return view;
}

std::shared_ptr<ZUNGameForumPostTagView> ZUNGameForumPostTagView::createGameForumPostTagViewForTag(
    const std::string& tag, std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = initWithFrame(CGRectZero);
    if (tag == ZUNGameForumPostTagTop) {
        view->setIcon(nullptr, tagColorAt(0), "置顶");
    } else if (tag == ZUNGameForumPostTagFeatured) {
        view->setIcon(nullptr, tagColorAt(1), "精华");
    } else if (tag == ZUNGameForumPostTagRewardFlower) {
        view->setIcon(UIImage::imageNamed("ic_post_flower_white"), tagColorAt(2), ZUNGameForumFlowerCountText(count));
    }
    return view;
}

ZUNGameForumPostTagView::ZUNGameForumPostTagView(PassKey<ZUNGameForumPostTagView>, CGRect frame) : UIView(frame) {}

void ZUNGameForumPostTagView::createComponents() {
    const auto& css = tagSheet();
    auto background = UIImage::imageNamed("bg_post_tag");
    backgroundImageView_ = std::make_shared<UIImageView>(
        background ? background->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    addSubview(backgroundImageView_);
    imageView_ = std::make_shared<UIImageView>();
    imageView_->setHidden(true);
    addSubview(imageView_);
    label_ = std::make_shared<UILabel>();
    label_->setTextColor(css->colorOfLighterText());
    label_->setFont(css->fontOfH6());
    addSubview(label_);
}

void ZUNGameForumPostTagView::setIcon(std::shared_ptr<UIImage> icon, std::shared_ptr<UIColor> backgroundColor,
                                      const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    imageView_->setImage(icon);
    imageView_->setHidden(icon == nullptr);
    backgroundImageView_->setTintColor(std::move(backgroundColor));
    label_->setText(text);
    contentChanged();
}

void ZUNGameForumPostTagView::setText(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setText(text);
    contentChanged();
}

void ZUNGameForumPostTagView::contentChanged() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

CGSize ZUNGameForumPostTagView::intrinsicContentSize() const {
    const auto& css = tagSheet();
    const CGFloat spacing = css->lengthOfHorizontalSpacing4();
    const CGFloat labelWidth = label_->sizeThatFits(kTagUnbounded).width;
    CGFloat width = labelWidth + 2 * spacing;
    if (!imageView_->isHidden() && imageView_->image()) width += imageView_->image()->size().width + spacing / 2;
    return CGSizeMake(width, css->topPostCellTagSize());
}

CGSize ZUNGameForumPostTagView::sizeThatFits(CGSize) const {
    return intrinsicContentSize();
}

void ZUNGameForumPostTagView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGFloat spacing = tagSheet()->lengthOfHorizontalSpacing4();
    const CGRect frame = bounds();
    backgroundImageView_->setFrame(frame);
    CGFloat labelX = spacing;
    if (!imageView_->isHidden() && imageView_->image()) {
        const CGSize icon = imageView_->image()->size();
        imageView_->setFrame(CGRectMake(spacing, (frame.size.height - icon.height) / 2, icon.width, icon.height));
        labelX = spacing + icon.width + spacing / 2;
    }
    const CGSize text = label_->sizeThatFits(kTagUnbounded);
    label_->setFrame(CGRectMake(labelX, (frame.size.height - text.height) / 2, text.width, text.height));
}
