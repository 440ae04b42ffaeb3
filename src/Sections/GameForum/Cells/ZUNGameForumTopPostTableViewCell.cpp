#include "Sections/GameForum/Cells/ZUNGameForumTopPostTableViewCell.h"

#include <cmath>

#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostCellText.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

ZUNGameForumStyleSheet* topSheet() {
    return ZUNGameForumStyleSheet::currentStyleSheet();
}

}  // namespace

std::shared_ptr<ZUNGameForumTopPostTableViewCell> ZUNGameForumTopPostTableViewCell::initWithStyle(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::make_shared<ZUNGameForumTopPostTableViewCell>(PassKey<ZUNGameForumTopPostTableViewCell>(), style,
                                                                   std::move(reuseIdentifier));
    cell->createComponents();
    return cell;
}

ZUNGameForumTopPostTableViewCell::ZUNGameForumTopPostTableViewCell(PassKey<ZUNGameForumTopPostTableViewCell>,
                                                                   UITableViewCellStyle style,
                                                                   std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {}

ZUNGameForumTopPostTableViewCell::~ZUNGameForumTopPostTableViewCell() = default;

CGFloat ZUNGameForumTopPostTableViewCell::heightForLast(bool last) {
    const auto& css = topSheet();
    CGFloat height = 2 * css->topPostCellTitleTopMargin() + std::ceil(css->fontOfH3()->lineHeight()) + 1;
    if (last) height += css->lengthOfVerticalSpacing1() + 1;
    return height;
}

void ZUNGameForumTopPostTableViewCell::createComponents() {
    const auto& css = topSheet();
    const auto& content = contentView();
    content->setClipsToBounds(true);
    setBackgroundColor(css->colorOfListOrCardBackground());
    registerHoldBackgroundColorUIViewSubClass<UILabel>();

    containerView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    content->addSubview(containerView_);
    const auto& titles = css->topPostCellTagTitles();
    const auto& colors = css->topPostCellTagBackgroundColors();
    const CGFloat tagSize = css->topPostCellTagSize();
    for (std::size_t i = 0; i < 3; ++i) {
        auto label = std::make_shared<UILabel>();
        label->setText(i < titles.size() ? titles[i] : std::string());
        label->setFont(css->fontOfH6());
        label->setTextColor(css->colorOfLighterText());
        label->setBackgroundColor(i < colors.size() ? colors[i] : nullptr);
        label->layer()->setCornerRadius(css->topPostCellTagCornerRadius());
        label->setClipsToBounds(true);
        label->setTextAlignment(NSTextAlignmentCenter);
        containerView_->addSubview(label, UIEdgeInsetsMake(0, 0, 0, i + 1 < 3 ? css->lengthOfHorizontalSpacing4() : 0));
        ConstraintBuilder::make(label, [&](ConstraintMaker& make) {
            make.width().equalTo(tagSize);
            make.height().equalTo(tagSize);
        });
        tagLabels_[i] = label;
    }
    titleLabel_ = std::make_shared<RichTextLabel>();
    containerView_->addSubview(titleLabel_, UIEdgeInsetsMake(0, css->lengthOfHorizontalSpacing2(), 0, 0));

    topSeperatorLine_ = std::make_shared<UIView>();
    topSeperatorLine_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    content->addSubview(topSeperatorLine_);

    bottomSeperatorBar_ = std::make_shared<UIView>();
    bottomSeperatorBar_->setBackgroundColor(css->colorOfBackground());
    bottomSeperatorBarLine_ = std::make_shared<UIView>();
    bottomSeperatorBarLine_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    bottomSeperatorBar_->addSubview(bottomSeperatorBarLine_);
    content->addSubview(bottomSeperatorBar_);

    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::make(containerView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(margin);
        make.trailing().lessThanOrEqualTo(content).offset(-margin);
        make.centerY().equalTo(content).offset(0);
    });
}

void ZUNGameForumTopPostTableViewCell::setData(const std::shared_ptr<ZUNGameForumPostModel>& post, bool first,
                                               bool last) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!containerView_) createComponents();
    post_ = post;
    const auto& css = topSheet();
    const bool shown[3] = {post && post->isTop(), post && post->isFeatured(), post && post->isRewarding()};
    int count = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        containerView_->setSubviewHidden(tagLabels_[i], !shown[i]);
        if (shown[i]) ++count;
    }
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    CGFloat width = UIScreen::mainScreen()->bounds().size.width - 2 * margin;
    if (count > 0) {
        width -= count * css->topPostCellTagSize() + (count - 1) * css->lengthOfHorizontalSpacing4() +
                 css->lengthOfHorizontalSpacing2();
    }
    titleLabel_->setTextLayout(ZUNGameForumPostTitleLayout(post ? post->title() : std::nullopt, width, 1));
    setSeperatorForFirst(first, last);
}

void ZUNGameForumTopPostTableViewCell::setSeperatorForFirst(bool first, bool last) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!containerView_) createComponents();
    first_ = first;
    last_ = last;
    topSeperatorLine_->setHidden(first);
    bottomSeperatorBar_->setHidden(!last);
    // In the last row the title stays centred above the bottom bar.
    ConstraintBuilder::update(containerView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(contentView()).offset(last ? -topSheet()->lengthOfVerticalSpacing1() / 2 : 0);
    });
    setNeedsLayout();
}

void ZUNGameForumTopPostTableViewCell::setTopSeperatorLineVisible(bool visible) {
    ZUN_ASSERT_MAIN_THREAD();
    if (topSeperatorLine_) topSeperatorLine_->setAlpha(visible ? 1 : 0);
}

void ZUNGameForumTopPostTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    setTopSeperatorLineVisible(true);
}

void ZUNGameForumTopPostTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    if (!containerView_) return;
    const auto& css = topSheet();
    const CGRect content = contentView()->bounds();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat line = css->lengthOf1px();
    topSeperatorLine_->setFrame(CGRectMake(margin, 0, std::max<CGFloat>(0, content.size.width - margin), line));
    const CGFloat barHeight = css->lengthOfVerticalSpacing1();
    bottomSeperatorBar_->setFrame(CGRectMake(0, content.size.height - barHeight, content.size.width, barHeight));
    bottomSeperatorBarLine_->setFrame(CGRectMake(0, 0, content.size.width, line));
}

void ZUNGameForumTopPostTableViewCell::restoreBottomBarColor() {
    if (!bottomSeperatorBar_) return;
    bottomSeperatorBar_->setBackgroundColor(topSheet()->colorOfBackground());
    bottomSeperatorBarLine_->setBackgroundColor(topSheet()->colorOfSeperatorOnLightBackground());
}

void ZUNGameForumTopPostTableViewCell::setHighlighted(bool highlighted, bool animated) {
    ZUNUITableViewCell::setHighlighted(highlighted, animated);
    restoreBottomBarColor();
}

void ZUNGameForumTopPostTableViewCell::setSelected(bool selected, bool animated) {
    ZUNUITableViewCell::setSelected(selected, animated);
    restoreBottomBarColor();
}
