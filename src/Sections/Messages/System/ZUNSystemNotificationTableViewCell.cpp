#include "Sections/Messages/System/ZUNSystemNotificationTableViewCell.h"

#include <cmath>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextView.h"
#include "Sections/Messages/System/ZUNSystemNotificationModel.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"

namespace {

// A picture shrinks to this instead of leaving the bubble, so it keeps its
// constraints (and whatever image it had).
constexpr CGFloat kHiddenPictureSide = 0.001;

CGFloat systemNotificationScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

bool systemNotificationHasDetail(const ZUNSystemNotificationModel& model) {
    return model.detail && !model.detail->empty();
}

}  // namespace

std::shared_ptr<ZUNSystemNotificationTableViewCell> ZUNSystemNotificationTableViewCell::create(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNSystemNotificationTableViewCell>(PassKey<ZUNSystemNotificationTableViewCell>(),
                                                                     style, std::move(reuseIdentifier));
    cell->setupSubviews();
    return cell;
}

void ZUNSystemNotificationTableViewCell::registerIn(UITableView& table, const std::string& identifier) {
    table.registerClass([](const std::string& id) { return create(UITableViewCellStyleDefault, id); }, identifier);
}

ZUNSystemNotificationTableViewCell::ZUNSystemNotificationTableViewCell(PassKey<ZUNSystemNotificationTableViewCell>,
                                                                       UITableViewCellStyle style,
                                                                       std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    css_ = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    contentView()->setBackgroundColor(UIColor::clearColor());
    auto background = std::make_shared<UIView>();
    setBackgroundView(background);
    setBackgroundColor(background->backgroundColor());
}

void ZUNSystemNotificationTableViewCell::setupSubviews() {
    const auto content = contentView();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(css_->colorOfDarkText());
    titleLabel_->setFont(css_->fontOfH4());
    content->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(margin);
        make.top().equalTo(content).offset(css_->topToContentView());
        make.trailing().equalTo(content).offset(-css_->widthOfDateLabel());
    });

    upArrowButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    const auto bubble = UIImage::imageNamed("ic_my_mymsg");
    const auto stretchable = bubble ? bubble->resizableImageWithCapInsets(css_->upArrowImageInsets()) : nullptr;
    applySolidStyleWithBackgroundImage(*upArrowButton_, stretchable,
                                       *ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    zun_addTransitionToNormalStateBehavior(upArrowButton_);
    std::weak_ptr<ZUNSystemNotificationTableViewCell> weak = self<ZUNSystemNotificationTableViewCell>();
    upArrowButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (cell && cell->touchAction) cell->touchAction(cell->upArrowButton_);
        },
        UIControlEventTouchUpInside, "touchAction");
    content->addSubview(upArrowButton_);
    ConstraintBuilder::make(upArrowButton_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(css_->upArrawToTitle());
        make.leading().equalTo(content).offset(margin);
        make.trailing().equalTo(content).offset(-margin);
    });
    upArrowHeight_ = ConstraintBuilder::make(upArrowButton_, [&](ConstraintMaker& make) {
                         make.height().equalTo(css_->defaultUpArrawHeight());
                     }).front();

    publishDateLabel_ = std::make_shared<UILabel>();
    publishDateLabel_->setTextAlignment(NSTextAlignmentRight);
    publishDateLabel_->setTextColor(css_->colorOfDateLabel());
    publishDateLabel_->setFont(css_->fontOfH6());
    content->addSubview(publishDateLabel_);
    ConstraintBuilder::make(publishDateLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(titleLabel_);
        make.trailing().equalTo(content).offset(-margin);
        make.width().equalTo(css_->widthOfDateLabel());
    });

    avatarImageView_ = std::make_shared<UIImageView>();
    upArrowButton_->addSubview(avatarImageView_);
    ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(upArrowButton_).offset(css_->marginToUpArraw());
        make.centerY().equalTo(upArrowButton_);
    });
    avatarWidth_ = ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
                       make.width().equalTo(css_->avatarSize());
                   }).front();
    avatarHeight_ = ConstraintBuilder::make(avatarImageView_, [&](ConstraintMaker& make) {
                        make.height().equalTo(css_->avatarSize());
                    }).front();

    contentTextView_ = std::make_shared<UITextView>();
    contentTextView_->setBackgroundColor(UIColor::clearColor());
    contentTextView_->setFont(css_->fontOfH4());
    contentTextView_->setTextColor(css_->colorOfDarkerText());
    contentTextView_->setEditable(false);
    contentTextView_->setScrollEnabled(false);
    contentTextView_->setContentInset(UIEdgeInsets{0, -5, 0, 0});
    contentTextView_->setTextAlignment(NSTextAlignmentLeft);
    upArrowButton_->addSubview(contentTextView_);
    ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(upArrowButton_).offset(css_->lengthOfVerticalSpacing4());
    });
    contentLeading_ = ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) {
                          make.leading()
                              .equalTo(upArrowButton_)
                              .offset(css_->marginToTextContent() + css_->avatarSize() + css_->marginToUpArraw());
                      }).front();
    contentWidth_ =
        ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) { make.width().equalTo(0); }).front();
    contentHeight_ =
        ConstraintBuilder::make(contentTextView_, [&](ConstraintMaker& make) { make.height().equalTo(0); }).front();

    setSeparatorInset(UIEdgeInsets{0, margin, 0, 0});
}

void ZUNSystemNotificationTableViewCell::updateInfo(const std::shared_ptr<ZUNSystemNotificationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    titleLabel_->setText(model->title);
    publishDateLabel_->setText(ZUNDateManager::manager()->serverTimeToDetailDisplayString(
        static_cast<std::int64_t>(std::trunc(model->timestamp)), false));
    contentTextView_->setText(model->detail);
    const bool hasImage = model->imageURL.has_value();
    updateAvatarImageViewAndcontentTextViewConstraint(hasImage);
    updateArrawImageViewConstraint(*model);
    updateContentTextViewConstraint(*model);
    if (hasImage) zun_setImageWithDarkDefaultPlaceholderWithURL(avatarImageView_, model->imageURL, 3);
    // A tap on the text of an openable notification reaches the bubble.
    contentTextView_->setUserInteractionEnabled(!model->entry.is_object());
}

void ZUNSystemNotificationTableViewCell::updateAvatarImageViewAndcontentTextViewConstraint(bool hasImage) {
    const CGFloat side = hasImage ? css_->avatarSize() : kHiddenPictureSide;
    avatarWidth_->setConstant(side);
    avatarHeight_->setConstant(side);
    contentLeading_->setConstant(hasImage ? css_->marginToUpArraw() + css_->avatarSize() + css_->marginToTextContent()
                                          : css_->marginToUpArraw());
}

void ZUNSystemNotificationTableViewCell::updateArrawImageViewConstraint(const ZUNSystemNotificationModel& model) {
    upArrowHeight_->setConstant(arrawImageViewHeight(model));
}

void ZUNSystemNotificationTableViewCell::updateContentTextViewConstraint(const ZUNSystemNotificationModel& model) {
    contentWidth_->setConstant(contentTextViewWidth(model));
    contentHeight_->setConstant(contentTextViewHeight(model) + css_->contentTextViewExternHeight());
}

CGSize ZUNSystemNotificationTableViewCell::avatarSizeConstant() const {
    return CGSizeMake(avatarWidth_->constant(), avatarHeight_->constant());
}

CGFloat ZUNSystemNotificationTableViewCell::contentLeadingConstant() const {
    return contentLeading_->constant();
}

CGFloat ZUNSystemNotificationTableViewCell::upArrowHeightConstant() const {
    return upArrowHeight_->constant();
}

CGSize ZUNSystemNotificationTableViewCell::contentTextViewSizeConstant() const {
    return CGSizeMake(contentWidth_->constant(), contentHeight_->constant());
}

CGFloat ZUNSystemNotificationTableViewCell::contentTextViewWidth(const ZUNSystemNotificationModel& model) {
    if (!systemNotificationHasDetail(model)) return 0;
    const auto css = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    CGFloat width =
        systemNotificationScreenWidth() - 2 * css->marginToUpArraw() - 2 * css->lengthOfGlobalLeftRightMargin();
    if (model.imageURL) width -= css->avatarSize() + css->marginToTextContent();
    return width;
}

CGFloat ZUNSystemNotificationTableViewCell::contentTextViewHeight(const ZUNSystemNotificationModel& model) {
    if (!systemNotificationHasDetail(model)) return 0;
    const auto css = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    const NSAttributeDictionary attributes{{NSFontAttributeName, css->contentTextFont()}};
    return boundingRectWithSize(*model.detail, CGSizeMake(contentTextViewWidth(model), 0),
                                NSStringDrawingUsesLineFragmentOrigin, attributes)
        .size.height;
}

CGFloat ZUNSystemNotificationTableViewCell::arrawImageViewHeight(const ZUNSystemNotificationModel& model) {
    const auto css = ZUNSystemNotificationStyleSheet::currentStyleSheet();
    const CGFloat textHeight = contentTextViewHeight(model);
    return textHeight > css->avatarSize() ? textHeight + css->vGapToUpArraw() : css->defaultUpArrawHeight();
}

CGFloat ZUNSystemNotificationTableViewCell::cellHeight(const ZUNSystemNotificationModel& model) {
    return ZUNSystemNotificationStyleSheet::currentStyleSheet()->constantHeightExceptUpArraw() +
           arrawImageViewHeight(model);
}
