#include "Sections/Chat/Cells/ZUNChatMessageCellEntryContentManagers.h"

#include <algorithm>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Chat/Model/WrenletTextMessage+ZUN.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/Parser/NSString+ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Wrenlet/Messages/WrenletMessage.h"

const char* const kZUNChatEntryDefaultIconURL = "https://static.lantinggames.com/app/icon/app_icon_120.png";

namespace {

std::shared_ptr<ZUNWrenletMessageEntryData> chatEntryPayload(const std::shared_ptr<ZUNChatMessageModel>& model) {
    const auto text = model ? WrenletMessage_asTextMessage(model->message()) : nullptr;
    return text ? WrenletTextMessage_asEntryData(*text) : nullptr;
}

double chatCircleCardHeight() {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    return sheet->circleStyleEntryTitleHeight() + sheet->lengthOfVerticalSpacing2() + sheet->circleStyleEntryIconSize();
}

}  // namespace

ZUNChatMessageCellEntryContentManagerBase::ZUNChatMessageCellEntryContentManagerBase() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    containerView_ = std::make_shared<UIView>(CGRectMake(0, 0, 300, 300));
    containerView_->setUserInteractionEnabled(false);
    iconImageView_ = std::make_shared<UIImageView>(CGRectZero);
    containerView_->addSubview(iconImageView_);
    usingBubbleMask = false;
    messageBubbleLeftBorderColor = sheet->entryLeftBorderColor();
    messageBubbleRightBorderColor = sheet->entryRightBorderColor();
    messageBubbleLeftColor = sheet->colorOfListOrCardBackground();
    messageBubbleRightColor = sheet->colorOfListOrCardBackground();
}

ZUNChatMessageCellEntryContentManagerBase::~ZUNChatMessageCellEntryContentManagerBase() = default;

std::shared_ptr<UIView> ZUNChatMessageCellEntryContentManagerBase::contentView() const {
    return containerView_;
}

bool ZUNChatMessageCellEntryContentManagerBase::touchedFromViewController(
    const std::shared_ptr<UIViewController>& viewController) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto payload = chatEntryPayload(currentModel);
    if (!payload || !payload->entry.is_object() || payload->entry.empty()) return false;
    // The card comes from a peer: its entry is built as one from outside the
    // app (web pages only on the app's templates or trusted hosts).
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntryFromOutside(payload->entry);
    const auto navigation = viewController ? viewController->navigationController() : nullptr;
    if (screen && navigation) navigation->pushViewController(screen, true);
    return true;
}

// Circle card.

ZUNChatMessageCellCircleStyleEntryContentManager::ZUNChatMessageCellCircleStyleEntryContentManager() {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat I = sheet->circleStyleEntryIconSize();
    const CGFloat Ht = sheet->circleStyleEntryTitleHeight();
    const CGFloat V2 = sheet->lengthOfVerticalSpacing2();
    const CGFloat H3 = sheet->lengthOfHorizontalSpacing3();

    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setTextColor(sheet->colorOfDarkText());
    titleLabel_->setFont(sheet->fontOfH6());
    contentLabel_ = std::make_shared<UILabel>(CGRectZero);
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setTextColor(sheet->colorOfDarkerText());
    contentLabel_->setFont(sheet->fontOfH4());
    separatorView_ = std::make_shared<UIView>(CGRectZero);
    separatorView_->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
    iconImageView_->layer()->setCornerRadius(I / 2);
    iconImageView_->setClipsToBounds(true);
    containerView_->addSubview(titleLabel_);
    containerView_->addSubview(separatorView_);
    containerView_->addSubview(contentLabel_);

    const auto& card = containerView_;
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(card);
        make.top().equalTo(card);
    });
    ConstraintBuilder::make(separatorView_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(card);
        make.top().equalTo(card).offset(Ht);
        make.height().equalTo(sheet->lengthOf1px());
    });
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(I);
        make.leading().equalTo(card);
        make.top().equalTo(card).offset(Ht + V2);
    });
    ConstraintBuilder::make(contentLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(H3);
        make.trailing().equalTo(card);
        make.centerY().equalTo(iconImageView_);
    });
}

ZUNChatMessageCellCircleStyleEntryContentManager::~ZUNChatMessageCellCircleStyleEntryContentManager() = default;

void ZUNChatMessageCellCircleStyleEntryContentManager::setData() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto payload = chatEntryPayload(currentModel);
    if (!payload) return;
    // The small header line carries the description, the main text the title.
    titleLabel_->setText(payload->contentText());
    contentLabel_->setText(payload->titleText());
    const CGFloat I = ZUNChatStyleSheet::currentStyleSheet()->circleStyleEntryIconSize();
    const auto icon = payload->iconText();
    zun_setImageWithDefaultUserAvatarPlaceholderWithURL(
        iconImageView_, icon ? NSURL::URLWithString(*icon) : std::nullopt, CGSizeMake(I, I), nullptr);
}

CGSize ZUNChatMessageCellCircleStyleEntryContentManager::currentSizeForWidth(double) {
    return CGSizeMake(ZUNChatStyleSheet::currentStyleSheet()->circleStyleEntryContentWidth(), chatCircleCardHeight());
}

double ZUNChatMessageCellCircleStyleEntryContentManager::estimatedHeightInternal(const ZUNChatMessageModel&, double) {
    return chatCircleCardHeight();
}

// Square card.

ZUNChatMessageCellSquareStyleEntryContentManager::ZUNChatMessageCellSquareStyleEntryContentManager() {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat Is = sheet->squareStyleEntryIconSize();
    const CGFloat H3 = sheet->lengthOfHorizontalSpacing3();

    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setTextColor(sheet->colorOfDarkerText());
    titleLabel_->setFont(sheet->fontOfH4());
    titleLabel_->setPreferredMaxLayoutWidth(sheet->squareStyleEntryTitleWidth());
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setLineBreakMode(NSLineBreakByTruncatingTail);
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    iconImageView_->setClipsToBounds(true);
    containerView_->addSubview(titleLabel_);

    const auto& card = containerView_;
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(Is);
        make.leading().equalTo(card);
        make.centerY().equalTo(card);
    });
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(H3);
        make.trailing().equalTo(card);
        make.top().equalTo(iconImageView_);
    });
}

ZUNChatMessageCellSquareStyleEntryContentManager::~ZUNChatMessageCellSquareStyleEntryContentManager() = default;

void ZUNChatMessageCellSquareStyleEntryContentManager::setData() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto payload = chatEntryPayload(currentModel);
    if (!payload) return;
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();

    if (const auto icon = payload->iconText()) {
        zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_, NSURL::URLWithString(*icon),
                                                       ZUNDefaultPlaceholderSizeSmall);
    } else {
        const auto type = ZUNEntryHandler::typeOfEntry(payload->entry);
        const auto& icons = sheet->entryDefaultIcons();
        const auto named = type && !type->empty() ? icons.find(*type) : icons.end();
        if (named != icons.end()) {
            // A picture the bundle lacks leaves the icon as it was.
            if (auto image = UIImage::imageNamed(named->second)) iconImageView_->setImage(image);
        } else {
            zun_setImageWithLightDefaultPlaceholderWithURL(
                iconImageView_, NSURL::URLWithString(kZUNChatEntryDefaultIconURL), ZUNDefaultPlaceholderSizeSmall);
        }
    }

    const std::string title = zun_truncatedStringWithMinimumLengthForRevavEmojiTextParser(
        std::string_view(payload->titleText().value_or("")), kMaximumTitleLength);
    auto text = std::make_shared<NSMutableAttributedString>(
        title, NSAttributeDictionary{{NSFontAttributeName, sheet->fontOfH4()},
                                     {NSForegroundColorAttributeName, sheet->colorOfDarkerText()}});
    ZUNRevavEmojiTextParser parser;
    parser.parseText(text.get(), nullptr);
    titleLabel_->setAttributedText(text);
}

CGSize ZUNChatMessageCellSquareStyleEntryContentManager::currentSizeForWidth(double) {
    // The title keeps to its own preferred width, whatever the cell offers.
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat title =
        std::max<CGFloat>(titleLabel_->intrinsicContentSize().width, sheet->squareStyleEntryTitleMinimumWidth());
    return CGSizeMake(title + sheet->lengthOfHorizontalSpacing3() + sheet->squareStyleEntryIconSize(),
                      sheet->squareStyleEntryIconSize());
}

double ZUNChatMessageCellSquareStyleEntryContentManager::estimatedHeightInternal(const ZUNChatMessageModel&, double) {
    return ZUNChatStyleSheet::currentStyleSheet()->squareStyleEntryIconSize();
}
