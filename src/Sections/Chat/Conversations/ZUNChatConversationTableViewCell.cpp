#include "Sections/Chat/Conversations/ZUNChatConversationTableViewCell.h"

#include <cmath>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Conversations/ZUNChatConversationModel.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/Messages/WrenletMessage.h"

ZUNChatConversationTableViewCell::ZUNChatConversationTableViewCell(UITableViewCellStyle style,
                                                                   std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

void ZUNChatConversationTableViewCell::createComponents() {
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    const auto content = contentView();
    setBackgroundColor(css->colorOfBackground());
    content->setBackgroundColor(css->colorOfBackground());
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());

    avatarView_ = std::make_shared<ZUNUserAvatarView>();
    containerView_ = std::make_shared<UIView>();
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(css->fontOfH3());
    nameLabel_->setTextColor(css->colorOfDarkerText());
    dateLabel_ = std::make_shared<UILabel>();
    dateLabel_->setFont(css->fontOfH6());
    dateLabel_->setTextColor(css->colorOfDarkText());
    dateLabel_->setContentCompressionResistancePriority(1000, UILayoutConstraintAxisHorizontal);
    contentLabel_ = std::make_shared<UILabel>();
    contentLabel_->setFont(css->fontOfH4());
    contentLabel_->setTextColor(css->colorOfDarkText());
    stateImageView_ = std::make_shared<UIImageView>();
    stateImageView_->setHidden(true);
    badgeView_ = std::make_shared<ZUNNewsBadgeView>();
    badgeView_->setBadgeNumber(0, 1, false);

    content->addSubview(avatarView_);
    content->addSubview(containerView_);
    containerView_->addSubview(nameLabel_);
    containerView_->addSubview(dateLabel_);
    containerView_->addSubview(stateImageView_);
    containerView_->addSubview(contentLabel_);
    content->addSubview(badgeView_);

    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat side = css->entryHeaderImageViewSize();
    ConstraintBuilder::make(avatarView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(content).offset(margin);
        make.width().equalTo(side);
        make.height().equalTo(side);
        make.centerY().equalTo(content);
    });
    ConstraintBuilder::make(containerView_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(avatarView_)).offset(css->lengthOfVerticalSpacing4());
        make.leading().equalTo(ViewAttribute::trailing(avatarView_)).offset(css->entryHeaderImageViewRightMargin());
        make.trailing().equalTo(content).offset(-margin);
    });
    const CGFloat nameGap = std::round(UIScreen::mainScreen()->bounds().size.width * 16 / 720);
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.top().leading().equalTo(containerView_);
        make.trailing().lessThanOrEqualTo(ViewAttribute::leading(dateLabel_)).offset(-nameGap);
    });
    ConstraintBuilder::make(dateLabel_, [&](ConstraintMaker& make) {
        make.trailing().equalTo(containerView_);
        make.baseline().equalTo(ViewAttribute::baseline(nameLabel_));
    });
    ConstraintBuilder::make(contentLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(css->entryNameContentInnerMargin());
        make.bottom().trailing().equalTo(containerView_);
    });
    ConstraintBuilder::make(stateImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(containerView_);
        make.centerY().equalTo(contentLabel_);
    });
    contentLeadingToContainer_ = ConstraintBuilder::make(contentLabel_, [&](ConstraintMaker& make) {
                                     make.leading().equalTo(containerView_);
                                 }).front();
    contentLeadingToState_ = ConstraintBuilder::make(contentLabel_, [&](ConstraintMaker& make) {
                                 make.leading()
                                     .equalTo(ViewAttribute::trailing(stateImageView_))
                                     .offset(css->entryStateImageViewRightMargin());
                             }).front();
    contentLeadingToState_->setActive(false);
}

void ZUNChatConversationTableViewCell::setData(const std::shared_ptr<ZUNChatConversationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    setupUIExceptBadge(model);
    const auto unread = model && model->conversation ? model->conversation->unreadCount() : 0;
    badgeView_->setBadgeNumber(unread, 1, false);
}

void ZUNChatConversationTableViewCell::updateData(const std::shared_ptr<ZUNChatConversationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    setupUIExceptBadge(model);
    const auto unread = model && model->conversation ? model->conversation->unreadCount() : 0;
    std::weak_ptr<ZUNNewsBadgeView> badge = badgeView_;
    dispatch_async(dispatch_get_main_queue(), [badge, unread] {
        if (auto view = badge.lock()) view->setBadgeNumber(unread, 1, true);
    });
}

void ZUNChatConversationTableViewCell::setupUIExceptBadge(const std::shared_ptr<ZUNChatConversationModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    if (model->chatUser) avatarView_->setupUIForUserInfoModel(*model->chatUser);
    const auto nickname = model->chatUser ? model->chatUser->nickname : std::nullopt;
    nameLabel_->setText(nickname && !nickname->empty() ? *nickname : std::string(" "));

    const auto last = model->conversation ? model->conversation->lastMessage() : nullptr;
    const bool hasDraft = model->draft && !model->draft->empty();
    std::string content;
    if (hasDraft) {
        content = *model->draft;
    } else if (const auto text = WrenletMessage_asTextMessage(last)) {
        content = WrenletTextMessage_brief(*text).value_or("");
    }
    // Emoji tags in the preview or the draft show as emoji.
    const auto css = ZUNChatStyleSheet::currentStyleSheet();
    auto shown = std::make_shared<NSMutableAttributedString>(
        content.empty() ? std::string(" ") : content,
        NSAttributeDictionary{{NSFontAttributeName, css->fontOfH4()},
                              {NSForegroundColorAttributeName, css->colorOfDarkText()}});
    ZUNRevavEmojiTextParser parser;
    parser.parseText(shown.get(), nullptr);
    contentLabel_->setAttributedText(shown);

    if (!last || !last->timestamp()) {
        dateLabel_->setHidden(true);
    } else {
        dateLabel_->setHidden(false);
        dateLabel_->setText(ZUNDateManager::manager()->dateToDetailDisplayString(*last->timestamp(), true));
    }

    std::optional<std::string> state;
    if (hasDraft) {
        state = "ic_draft";
    } else if (last && last->status() == 0) {
        state = "ic_sending";
    } else if (last && last->status() == 2) {
        state = "ic_prompt_unable";
    }
    const bool visibilityChanged = state.has_value() == stateImageView_->isHidden();
    stateImageName_ = state;
    stateImageView_->setImage(state ? UIImage::imageNamed(*state) : nullptr);
    stateImageView_->setHidden(!state);
    if (visibilityChanged) setNeedsUpdateConstraints();
}

void ZUNChatConversationTableViewCell::updateConstraints() {
    const bool withState = !stateImageView_->isHidden();
    contentLeadingToContainer_->setActive(!withState);
    contentLeadingToState_->setActive(withState);
    ZUNUITableViewCell::updateConstraints();
}

void ZUNChatConversationTableViewCell::layoutSubviews() {
    ZUNUITableViewCell::layoutSubviews();
    // On the avatar's rim, 45 degrees up and to the right.
    const CGRect avatar = avatarView_->frame();
    const CGFloat offset = ZUNChatStyleSheet::currentStyleSheet()->entryHeaderImageViewSize() / 2 * 0.7071067811865476;
    badgeView_->setCenter(CGPoint{CGRectGetMidX(avatar) + offset, CGRectGetMidY(avatar) - offset});
}

void ZUNChatConversationTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    badgeView_->prepareForReuse();
}
