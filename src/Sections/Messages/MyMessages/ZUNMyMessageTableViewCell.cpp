#include "Sections/Messages/MyMessages/ZUNMyMessageTableViewCell.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNMyMessageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageModel.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Support/RichText/RichTextLabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

CGFloat myMessageScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

std::size_t myMessageImageCount(const ZUNMyMessageModel& model) {
    return model.images.is_array() ? model.images.size() : 0;
}

bool myMessageHasTitle(const ZUNMyMessageModel& model) {
    return model.title && !model.title->empty();
}

std::shared_ptr<NSAttributedString> myMessageParsedText(const std::string& text,
                                                        const std::shared_ptr<UIColor>& color) {
    // One parser for the rows; it keeps no text between calls.
    static ZUNRevavEmojiTextParser* parser = new ZUNRevavEmojiTextParser();
    const auto css = ZUNMyMessageStyleSheet::currentStyleSheet();
    auto attributed = std::make_shared<NSMutableAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, css->fontOfH4()}, {NSForegroundColorAttributeName, color}});
    parser->parseText(attributed.get(), nullptr);
    return attributed;
}

}  // namespace

std::shared_ptr<ZUNMyMessageTableViewCell> ZUNMyMessageTableViewCell::create(
    UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    auto cell = std::make_shared<ZUNMyMessageTableViewCell>(PassKey<ZUNMyMessageTableViewCell>(), style,
                                                            std::move(reuseIdentifier));
    cell->setupSubviews();
    return cell;
}

void ZUNMyMessageTableViewCell::registerIn(UITableView& table, const std::string& identifier) {
    table.registerClass([](const std::string& id) { return create(UITableViewCellStyleDefault, id); }, identifier);
}

ZUNMyMessageTableViewCell::ZUNMyMessageTableViewCell(PassKey<ZUNMyMessageTableViewCell>, UITableViewCellStyle style,
                                                     std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    css_ = ZUNMyMessageStyleSheet::currentStyleSheet();
    contentView()->setBackgroundColor(UIColor::clearColor());
    auto background = std::make_shared<UIView>();
    setBackgroundView(background);
    setBackgroundColor(background->backgroundColor());
}

const std::vector<std::string>& ZUNMyMessageTableViewCell::behaviorsOfSelectionStyle() {
    static const std::vector<std::string> behaviors = {"评论了你", "回复了你"};
    return behaviors;
}

void ZUNMyMessageTableViewCell::setupSubviews() {
    const auto content = contentView();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing = css_->lengthOfHorizontalSpacing2();
    std::weak_ptr<ZUNMyMessageTableViewCell> weak = self<ZUNMyMessageTableViewCell>();

    headerImageView_ = std::make_shared<ZUNUserAvatarView>();
    content->addSubview(headerImageView_);
    whoLabel_ = std::make_shared<UILabel>();
    whoLabel_->setTextColor(css_->colorOfDarkerText());
    whoLabel_->setFont(css_->fontOfH4());
    content->addSubview(whoLabel_);
    headerControl_ = std::make_shared<UIControl>();
    content->addSubview(headerControl_);
    behaviorLabel_ = std::make_shared<UILabel>();
    behaviorLabel_->setTextColor(css_->colorOfDarkText());
    behaviorLabel_->setFont(css_->fontOfH6());
    content->addSubview(behaviorLabel_);
    titleLabel_ = std::make_shared<RichTextLabel>();
    content->addSubview(titleLabel_);

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(css_->imageSize());
    layout->setMinimumLineSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    imagesCollectionView_ = std::make_shared<ZUNUICollectionView>(CGRectZero, layout);
    imagesCollectionView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(imagesCollectionView_);

    upArrowButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    const auto bubble = UIImage::imageNamed("ic_my_mymsg");
    const auto insets = ZUNSystemNotificationStyleSheet::currentStyleSheet()->upArrowImageInsets();
    applySolidStyleWithBackgroundImage(*upArrowButton_, bubble ? bubble->resizableImageWithCapInsets(insets) : nullptr,
                                       *css_->colorOfHighlightedMaskOnLightBackground());
    zun_addTransitionToNormalStateBehavior(upArrowButton_);
    upArrowButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (!cell) return;
            auto action = cell->touchAction;
            if (action) action(cell->upArrowButton_);
        },
        UIControlEventTouchUpInside, "touchAction");
    content->addSubview(upArrowButton_);

    publishDateLabel_ = std::make_shared<UILabel>();
    publishDateLabel_->setTextAlignment(NSTextAlignmentRight);
    publishDateLabel_->setTextColor(css_->colorOfLessDarkText());
    publishDateLabel_->setFont(css_->fontOfH6());
    content->addSubview(publishDateLabel_);

    avatarImageView_ = std::make_shared<UIImageView>();
    avatarImageView_->setUserInteractionEnabled(false);
    upArrowButton_->addSubview(avatarImageView_);
    avataImageCountLabel_ = std::make_shared<UILabel>();
    avataImageCountLabel_->setUserInteractionEnabled(false);
    avataImageCountLabel_->setBackgroundColor(css_->colorOfVisitedDarkText());
    avataImageCountLabel_->setFont(css_->fontOfH6());
    avataImageCountLabel_->setTextColor(css_->colorOfLighterText());
    avataImageCountLabel_->setTextAlignment(NSTextAlignmentCenter);
    avatarImageView_->addSubview(avataImageCountLabel_);
    contentLabel_ = std::make_shared<RichTextLabel>();
    contentLabel_->setUserInteractionEnabled(false);
    upArrowButton_->addSubview(contentLabel_);

    // Highlight while a finger is on avatar or name.
    const auto highlight = [weak](bool on) {
        return bindWeak(weak, &ZUNMyMessageTableViewCell::setHeaderHighlighted, on);
    };
    headerControl_->addTarget(nullptr, highlight(true), UIControlEventTouchDown | UIControlEventTouchDragEnter,
                              "highlightHeader");
    headerControl_->addTarget(nullptr, highlight(false),
                              UIControlEventTouchDragExit | UIControlEventTouchUpInside | UIControlEventTouchCancel,
                              "unhighlightHeader");
    headerControl_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto cell = weak.lock();
            if (!cell) return;
            auto action = cell->touchHeader;
            if (action) action();
        },
        UIControlEventTouchUpInside, "touchHeader");

    const CGSize avatar = css_->avartaImageSize();
    ConstraintBuilder::make(headerImageView_, [&](ConstraintMaker& make) {
        make.width().equalTo(avatar.width);
        make.height().equalTo(avatar.height);
        make.leading().equalTo(content).offset(margin);
        make.top().equalTo(content).offset(margin);
    });
    ConstraintBuilder::make(whoLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(headerImageView_)).offset(spacing);
        make.centerY().equalTo(headerImageView_);
    });
    ConstraintBuilder::make(headerControl_, [&](ConstraintMaker& make) {
        make.leading().top().bottom().equalTo(headerImageView_);
        make.right().equalTo(ViewAttribute::right(whoLabel_));
    });
    ConstraintBuilder::make(behaviorLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(whoLabel_)).offset(spacing);
        make.baseline().equalTo(ViewAttribute::baseline(whoLabel_));
        make.width().lessThanOrEqualTo(css_->behaviorLabelWidth());
    });
    ConstraintBuilder::make(publishDateLabel_, [&](ConstraintMaker& make) {
        make.centerY().equalTo(whoLabel_);
        make.trailing().equalTo(content).offset(-margin);
        make.width().equalTo(css_->publishDateLabelWidth());
    });
    remakeTitleConstraints(true);
    ConstraintBuilder::make(imagesCollectionView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(headerImageView_));
        make.trailing().equalTo(content).offset(-margin);
    });
    ConstraintBuilder::make(upArrowButton_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(titleLabel_)).offset(css_->upArrowButtonLeading());
        make.leading().equalTo(content).offset(margin);
        make.trailing().equalTo(content).offset(-margin);
        make.height().equalTo(css_->upArrowButtonHeight());
    });
    remakePictureConstraints(true);
    ConstraintBuilder::make(avataImageCountLabel_, [&](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(avatarImageView_);
        make.height().equalTo(css_->imageCountLabelHeight());
    });

    setSeparatorInset(UIEdgeInsets{0, margin, 0, 0});
}

void ZUNMyMessageTableViewCell::remakeTitleConstraints(bool hasTitle) {
    const auto content = contentView();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::remake(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(margin);
        make.trailing().equalTo(content).offset(-margin);
        if (hasTitle) {
            make.top().equalTo(ViewAttribute::bottom(headerImageView_)).offset(css_->lengthOfVerticalSpacing2());
        } else {
            make.top().equalTo(ViewAttribute::top(headerImageView_));
        }
    });
}

CGFloat ZUNMyMessageTableViewCell::imagesStripWidth(std::size_t count) {
    if (count == 0) return 0;
    const auto css = ZUNMyMessageStyleSheet::currentStyleSheet();
    const CGFloat spacing = css->lengthOfHorizontalSpacing2();
    return css->imageSize().width * static_cast<CGFloat>(count) + spacing * static_cast<CGFloat>(count - 1);
}

void ZUNMyMessageTableViewCell::remakeStripConstraints(std::size_t imageCount, bool hasTitle) {
    if (imageCount == 0) return;
    imagesCollectionView_->layoutIfNeeded();
    const auto layout =
        std::dynamic_pointer_cast<UICollectionViewFlowLayout>(imagesCollectionView_->collectionViewLayout());
    const UIEdgeInsets inset = layout ? layout->sectionInset() : UIEdgeInsets{};
    const CGFloat width = inset.left + imagesStripWidth(imageCount) + inset.right;
    ConstraintBuilder::remake(imagesCollectionView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(headerImageView_));
        make.width().equalTo(width);
        make.height().equalTo(css_->imageSize().height);
        make.top()
            .equalTo(hasTitle ? ViewAttribute::bottom(titleLabel_) : ViewAttribute::bottom(headerImageView_))
            .offset(css_->lengthOfVerticalSpacing1());
    });
}

void ZUNMyMessageTableViewCell::remakeBubbleConstraints(std::size_t imageCount, bool hasTitle) {
    const auto content = contentView();
    const CGFloat margin = css_->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::remake(upArrowButton_, [&](ConstraintMaker& make) {
        const auto anchor = imageCount > 0 ? ViewAttribute::bottom(imagesCollectionView_)
                            : hasTitle     ? ViewAttribute::bottom(titleLabel_)
                                           : ViewAttribute::bottom(headerImageView_);
        make.top().equalTo(anchor).offset(css_->upArrowButtonVerticalMarginOnTop());
        make.leading().equalTo(content).offset(margin);
        make.trailing().equalTo(content).offset(-margin);
        make.height().equalTo(css_->upArrowButtonHeight());
    });
}

void ZUNMyMessageTableViewCell::remakePictureConstraints(bool hasPicture) {
    const CGFloat spacing = css_->lengthOfHorizontalSpacing2();
    const CGSize avatar = css_->avartaImageSize();
    const CGFloat pictureWidth = hasPicture ? avatar.width : 0;
    ConstraintBuilder::remake(avatarImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(upArrowButton_)).offset(spacing);
        make.centerY().equalTo(upArrowButton_);
        make.width().equalTo(pictureWidth);
        make.height().equalTo(avatar.height);
    });
    ConstraintBuilder::remake(contentLabel_, [&](ConstraintMaker& make) {
        make.leading()
            .equalTo(ViewAttribute::leading(upArrowButton_))
            .offset(hasPicture ? pictureWidth + 2 * spacing : spacing);
        make.centerY().equalTo(upArrowButton_);
        make.trailing().equalTo(ViewAttribute::trailing(upArrowButton_)).offset(-spacing);
        if (hasPicture) make.height().equalTo(ViewAttribute::height(avatarImageView_));
    });
}

std::shared_ptr<NSAttributedString> ZUNMyMessageTableViewCell::titleText(const ZUNMyMessageModel& model) {
    if (!myMessageHasTitle(model)) return nullptr;
    return myMessageParsedText(*model.title, ZUNMyMessageStyleSheet::currentStyleSheet()->colorOfDarkText());
}

std::string ZUNMyMessageTableViewCell::bubbleText(const std::optional<std::string>& detail) {
    if (!detail) return {};
    if (utf16Length(*detail) < kDetailLimit) return *detail;
    // Never inside a surrogate pair: one unit fewer then.
    auto cut = utf8OffsetForUTF16Offset(*detail, kDetailLimit);
    if (!cut) cut = utf8OffsetForUTF16Offset(*detail, kDetailLimit - 1);
    return cut ? detail->substr(0, *cut) : *detail;
}

ZUNMyMessageTableViewCell::TextLayout ZUNMyMessageTableViewCell::layoutForText(
    const std::shared_ptr<const NSAttributedString>& text, CGFloat width, std::size_t maximunNumberOfRows) {
    return RichTextLayout::layoutWithText(text, CGSizeMake(width, std::numeric_limits<CGFloat>::max()),
                                          maximunNumberOfRows);
}

CGFloat ZUNMyMessageTableViewCell::titleHeighWithTextLayout(const TextLayout& layout, const ZUNMyMessageModel* model) {
    if (!layout || !model || !myMessageHasTitle(*model)) return 0;
    return layout->textBoundingSize().height;
}

CGFloat ZUNMyMessageTableViewCell::cellHeightWithTextLayout(const TextLayout& layout, const ZUNMyMessageModel* model) {
    if (!model) return 0;
    const auto css = ZUNMyMessageStyleSheet::currentStyleSheet();
    CGFloat height = titleHeighWithTextLayout(layout, model);
    if (myMessageImageCount(*model) > 0) height += css->imageSize().height + css->lengthOfVerticalSpacing1();
    height += 2 * css->lengthOfGlobalLeftRightMargin() + css->avartaImageSize().height +
              css->lengthOfVerticalSpacing2() + css->upArrowButtonVerticalMarginOnTop() + css->upArrowButtonHeight();
    return height;
}

void ZUNMyMessageTableViewCell::updateInfo(const std::shared_ptr<ZUNMyMessageModel>& model) {
    if (!model) return;
    const auto text = titleText(*model);
    updateInfo(model, text ? layoutForText(text, myMessageScreenWidth() - 2 * css_->lengthOfGlobalLeftRightMargin(), 0)
                           : nullptr);
}

void ZUNMyMessageTableViewCell::updateInfo(const std::shared_ptr<ZUNMyMessageModel>& model,
                                           const TextLayout& titleLayout) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    whoLabel_->setText(model->who);
    behaviorLabel_->setText(model->behavior);
    publishDateLabel_->setText(ZUNDateManager::manager()->serverTimeToDetailDisplayString(
        static_cast<std::int64_t>(std::trunc(model->timestamp)), false));
    const bool hasTitle = myMessageHasTitle(*model);
    titleLabel_->setTextLayout(hasTitle ? titleLayout : nullptr);
    const CGFloat textWidth = myMessageScreenWidth() - 2 * css_->lengthOfGlobalLeftRightMargin();
    contentLabel_->setTextLayout(
        layoutForText(myMessageParsedText(bubbleText(model->detail), css_->colorOfDarkerText()), textWidth, 2));

    const std::size_t imageCount = myMessageImageCount(*model);
    remakeTitleConstraints(hasTitle);
    remakeStripConstraints(imageCount, hasTitle);
    imagesCollectionView_->setHidden(imageCount == 0);

    headerImageView_->setAvatar(model->avatar ? NSURL::URLWithString(*model->avatar) : std::nullopt);
    headerImageView_->setUserTag(model->tag);
    remakeBubbleConstraints(imageCount, hasTitle);

    const long count = static_cast<long>(JsonNumber::integerValue(model->targetImageCount));
    if (count < 2) {
        avataImageCountLabel_->setHidden(true);
    } else {
        avataImageCountLabel_->setHidden(false);
        avataImageCountLabel_->setText("共" + std::to_string(count) + "张");
    }

    const bool hasPicture = model->imageURL.has_value();
    remakePictureConstraints(hasPicture);
    if (hasPicture) zun_setImageWithDarkDefaultPlaceholderWithURL(avatarImageView_, model->imageURL, 3);

    const auto& selectable = behaviorsOfSelectionStyle();
    const bool highlightable =
        model->behavior && std::find(selectable.begin(), selectable.end(), *model->behavior) != selectable.end();
    setSelectionStyle(highlightable ? UITableViewCellSelectionStyleDefault : UITableViewCellSelectionStyleNone);

    setHeaderHighlighted(false);
    headerControl_->setEnabled(model->whoId && !model->whoId->empty());
    contentView()->bringSubviewToFront(imagesCollectionView_);
}

void ZUNMyMessageTableViewCell::setHeaderHighlighted(bool highlighted) {
    headerImageView_->setHighlighted(highlighted);
}
