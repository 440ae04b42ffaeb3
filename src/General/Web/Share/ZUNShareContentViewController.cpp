#include "General/Web/Share/ZUNShareContentViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Keyboard/NSObject+ZUNAnimateAlongSideKeyboardFrameChange.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNShareContentStyleSheet.h"
#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNShareContentStyleSheet* zunShareSheet() {
    return ZUNShareContentStyleSheet::currentStyleSheet();
}

void zunShareCardFill(const std::shared_ptr<UIView>& card, const std::shared_ptr<UIView>& container) {
    if (!container) return;
    container->addSubview(card);
    ConstraintBuilder::make(card, [&](ConstraintMaker& make) { make.edges().equalTo(container.get()); });
}

// A line of the dialog: one point of the separator colour.
std::shared_ptr<UIView> zunShareLine(const std::shared_ptr<UIView>& panel) {
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(zunShareSheet()->colorOfSeperatorOnLightBackground());
    panel->addSubview(line);
    return line;
}

// A dialog button: its title in the sheet's look, highlighted on a veil of
// the darker text colour, back to normal after a tap.
std::shared_ptr<UIButton> zunShareButton(const std::string& title, const std::shared_ptr<UIColor>& color) {
    const auto sheet = zunShareSheet();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(sheet->fontOfH3());
    button->setTitleColor(color, UIControlStateNormal);
    button->setBackgroundImage(imageWithColor(*sheet->colorOfDarkerText()->colorWithAlphaComponent(
                                                  sheet->hollowButtonHighlightedBackgroundColorAlpha()),
                                              CGSizeMake(1, 1)),
                               UIControlStateHighlighted);
    zun_addTransitionToNormalStateBehavior(button);
    return button;
}

}  // namespace

std::shared_ptr<ZUNShareCircleStyleView> ZUNShareCircleStyleView::initWithContainerView(
    const std::shared_ptr<UIView>& container) {
    const auto sheet = zunShareSheet();
    auto card = std::make_shared<ZUNShareCircleStyleView>(PassKey<ZUNShareCircleStyleView>());
    card->avartaImageView = std::make_shared<UIImageView>();
    const CGSize avatar = sheet->sizeOfAvartaImageView();
    card->avartaImageView->layer()->setCornerRadius(avatar.width / 2);
    card->avartaImageView->setClipsToBounds(true);
    card->nicknameLabel = std::make_shared<UILabel>();
    card->nicknameLabel->setTextAlignment(NSTextAlignmentCenter);
    card->nicknameLabel->setFont(sheet->fontOfH4());
    card->nicknameLabel->setTextColor(sheet->colorOfDarkerText());
    card->addSubview(card->avartaImageView);
    card->addSubview(card->nicknameLabel);
    zunShareCardFill(card, container);
    UIView* self = card.get();
    ConstraintBuilder::make(card->avartaImageView, [&](ConstraintMaker& make) {
        make.size().equalTo(avatar);
        make.centerX().equalTo(self);
        make.top().equalTo(self).offset(sheet->lengthOfVerticalSpacing1());
    });
    UIView* avatarView = card->avartaImageView.get();
    ConstraintBuilder::make(card->nicknameLabel, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(avatarView)).offset(sheet->lengthOfVerticalSpacing4());
        make.leading().trailing().equalTo(self);
        make.bottom().equalTo(self).offset(-sheet->lengthOfVerticalSpacing1());
    });
    return card;
}

void ZUNShareCircleStyleView::setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) {
    nicknameLabel->setText(text);
    zun_setImageWithLightDefaultPlaceholderWithURL(avartaImageView, iconURL, ZUNDefaultPlaceholderSizeMedium);
    layoutIfNeeded();
}

std::shared_ptr<ZUNShareSquareStyleView> ZUNShareSquareStyleView::initWithContainerView(
    const std::shared_ptr<UIView>& container) {
    const auto sheet = zunShareSheet();
    auto card = std::make_shared<ZUNShareSquareStyleView>(PassKey<ZUNShareSquareStyleView>());
    card->iconImageView = std::make_shared<UIImageView>();
    card->iconImageView->setContentMode(UIViewContentModeScaleAspectFill);
    card->iconImageView->setClipsToBounds(true);
    card->titleLabel = std::make_shared<UILabel>();
    card->titleLabel->setNumberOfLines(3);
    card->titleLabel->setFont(sheet->fontOfH4());
    card->titleLabel->setTextColor(sheet->colorOfDarkerText());
    card->titleLabel->setPreferredMaxLayoutWidth(sheet->preferWidthOfTitleLabel());
    card->addSubview(card->iconImageView);
    card->addSubview(card->titleLabel);
    zunShareCardFill(card, container);
    UIView* self = card.get();
    ConstraintBuilder::make(card->iconImageView, [&](ConstraintMaker& make) {
        make.size().equalTo(sheet->sizeOfAvartaImageView());
        make.leading().equalTo(self);
        make.centerY().equalTo(self);
    });
    UIView* icon = card->iconImageView.get();
    ConstraintBuilder::make(card->titleLabel, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(sheet->marginBetweenIconAndTitle());
        make.top().equalTo(ViewAttribute::top(icon));
        make.trailing().equalTo(self);
    });
    return card;
}

void ZUNShareSquareStyleView::setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) {
    titleLabel->setText(text);
    if (iconURL) {
        zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView, iconURL, ZUNDefaultPlaceholderSizeMedium);
    } else {
        iconImageView->setImage(UIImage::imageNamed("icon_about"));
    }
    layoutIfNeeded();
}

ZUNShareContentViewController::ZUNShareContentViewController(std::shared_ptr<ZUNShareWebPageModel> shareData,
                                                             std::shared_ptr<ZUNUserInfoModel> targetUser,
                                                             ZUNShareCompletion completion)
    : completion(std::move(completion)), targetUser(std::move(targetUser)), shareData(std::move(shareData)) {}

void ZUNShareContentViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    // The panel keeps clear of the keyboard (10 points above it), at its
    // place again when the keyboard goes.
    const std::weak_ptr<ZUNShareContentViewController> weakSelf = self<ZUNShareContentViewController>();
    zun_addKeyboardFrameChangeAlongSideAnimation(
        *this, bindWeak(weakSelf, &ZUNShareContentViewController::followKeyboard), "attachToKeyboard");
    createComponents();
}

void ZUNShareContentViewController::followKeyboard(CGRect keyboard) {
    if (!contentView) return;
    const CGRect panel = contentView->frame();
    const CGFloat bottom = panel.origin.y + panel.size.height;
    const CGFloat top = CGRectGetMinY(keyboard);
    if (bottom > top) {
        panelShift_ = -(bottom - top + 10);
    } else if (bottom < top) {
        panelShift_ = 0;
    }
    UIView* root = view().get();
    const CGFloat shift = panelShift_;
    ConstraintBuilder::update(contentView, [&](ConstraintMaker& make) { make.centerY().equalTo(root).offset(shift); });
    view()->layoutIfNeeded();
}

void ZUNShareContentViewController::textViewDidBeginEditing(const std::shared_ptr<UITextView>&) {
    if (placeholderLabelOfTextView) placeholderLabelOfTextView->setHidden(true);
}

void ZUNShareContentViewController::textViewDidEndEditing(const std::shared_ptr<UITextView>& edited) {
    if (placeholderLabelOfTextView && edited && edited->text().empty()) placeholderLabelOfTextView->setHidden(false);
}

void ZUNShareContentViewController::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    ZUNUIViewController::touchesBegan(touches, event);
    // A touch outside the panel ends editing; the dialog stays.
    if (isViewLoaded()) view()->endEditing(true);
}

void ZUNShareContentViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    updateUI();
}

bool ZUNShareContentViewController::isCircleStyle(const std::optional<std::string>& style) {
    ZUN_ASSERT_MAIN_THREAD();
    return style && *style == "circle";
}

void ZUNShareContentViewController::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sheet = zunShareSheet();
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat screenWidth = view()->bounds().size.width;
    contentView = std::make_shared<UIView>();
    contentView->setBackgroundColor(sheet->colorOfListOrCardBackground());
    contentView->layer()->setCornerRadius(std::round(screenWidth * 4 / 720));
    view()->addSubview(contentView);
    const auto titleLine = zunShareLine(contentView);
    titleLabel = std::make_shared<UILabel>();
    titleLabel->setFont(sheet->fontOfH6());
    titleLabel->setTextColor(sheet->colorOfDarkText());
    contentView->addSubview(titleLabel);
    containerView = std::make_shared<UIView>();
    contentView->addSubview(containerView);
    if (isCircleStyle(shareData ? shareData->styleText() : std::nullopt)) {
        auto card = ZUNShareCircleStyleView::initWithContainerView(containerView);
        card_ = card.get();
        containerReplacementView = card;
    } else {
        auto card = ZUNShareSquareStyleView::initWithContainerView(containerView);
        card_ = card.get();
        containerReplacementView = card;
    }
    textView = std::make_shared<UITextView>();
    textView->setBackgroundColor(UIColor::whiteColor());
    textView->setFont(sheet->fontOfH4());
    textView->setTextColor(sheet->colorOfDarkerText());
    textView->layer()->setBorderColor(sheet->colorOfTextViewBorder()->CGColor());
    textView->layer()->setBorderWidth(1);
    textView->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self<ZUNShareContentViewController>()));
    contentView->addSubview(textView);
    placeholderLabelOfTextView = std::make_shared<UILabel>();
    placeholderLabelOfTextView->setText(std::string("给好友留言... ..."));
    placeholderLabelOfTextView->setFont(sheet->fontOfH4());
    placeholderLabelOfTextView->setTextColor(sheet->colorOfLessDarkText());
    contentView->addSubview(placeholderLabelOfTextView);
    const auto bottomLine = zunShareLine(contentView);

    auto weakSelf = std::weak_ptr<ZUNShareContentViewController>(self<ZUNShareContentViewController>());
    cancelButton = zunShareButton("取消", sheet->colorOfDarkText());
    cancelButton->addTarget(nullptr, bindWeak(weakSelf, &ZUNShareContentViewController::clickCancleButton),
                            UIControlEventTouchUpInside);
    contentView->addSubview(cancelButton);
    const auto buttonLine = zunShareLine(contentView);
    sendButton = zunShareButton("发送", sheet->colorOfBlueTint());
    sendButton->addTarget(nullptr, bindWeak(weakSelf, &ZUNShareContentViewController::clickSendButton),
                          UIControlEventTouchUpInside);
    contentView->addSubview(sendButton);

    // Every view starts without a frame; constraints place them.
    UIView* root = view().get();
    UIView* panel = contentView.get();
    const CGFloat side = sheet->leftOrRightMarginOfContentView();
    ConstraintBuilder::make(contentView, [&](ConstraintMaker& make) {
        make.leading().equalTo(root).offset(side);
        make.trailing().equalTo(root).offset(-side);
        make.centerY().equalTo(root);
    });
    ConstraintBuilder::make(titleLine, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(panel);
        make.top().equalTo(panel).offset(sheet->yOfTitleSeperatorLine());
        make.height().equalTo(1);
    });
    UIView* underTitle = titleLine.get();
    const CGFloat titleMargin = sheet->topOrBottomMarginOfTitleLabel();
    ConstraintBuilder::make(titleLabel, [&](ConstraintMaker& make) {
        make.leading().equalTo(panel).offset(margin);
        make.trailing().equalTo(panel).offset(-margin);
        make.top().equalTo(panel).offset(titleMargin);
        make.bottom().equalTo(ViewAttribute::bottom(underTitle)).offset(-titleMargin);
    });
    ConstraintBuilder::make(containerView, [&](ConstraintMaker& make) {
        make.leading().equalTo(panel).offset(margin);
        make.trailing().equalTo(panel).offset(-margin);
        make.top().equalTo(ViewAttribute::bottom(underTitle));
        make.height().equalTo(sheet->heightOfContainerView());
    });
    UIView* container = containerView.get();
    ConstraintBuilder::make(textView, [&](ConstraintMaker& make) {
        make.leading().equalTo(panel).offset(margin);
        make.trailing().equalTo(panel).offset(-margin);
        make.top().equalTo(ViewAttribute::bottom(container));
        make.height().equalTo(sheet->heightOfTextView());
    });
    ConstraintBuilder::make(placeholderLabelOfTextView, [&](ConstraintMaker& make) {
        make.leading().equalTo(panel).offset(sheet->leftMarginOfPlaceholderLabel() + margin);
        make.top().equalTo(ViewAttribute::bottom(container)).offset(sheet->topMarginOfPlaceholderLabel());
        make.width().equalTo(sheet->widthOfPlaceholderLabel());
    });
    UIView* text = textView.get();
    ConstraintBuilder::make(bottomLine, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(panel);
        make.top().equalTo(ViewAttribute::bottom(text)).offset(margin);
        make.height().equalTo(1);
    });
    UIView* overButtons = bottomLine.get();
    const CGFloat buttonHeight = sheet->heightOfButton();
    ConstraintBuilder::make(cancelButton, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(overButtons));
        make.leading().bottom().equalTo(panel);
        make.width().equalTo(ViewAttribute::width(panel)).multipliedBy(0.5);
        make.height().equalTo(buttonHeight);
    });
    UIView* cancel = cancelButton.get();
    ConstraintBuilder::make(buttonLine, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(overButtons));
        make.bottom().equalTo(panel);
        make.left().equalTo(ViewAttribute::right(cancel));
        make.width().equalTo(1);
    });
    UIView* between = buttonLine.get();
    ConstraintBuilder::make(sendButton, [&](ConstraintMaker& make) {
        make.bottom().equalTo(panel);
        make.left().equalTo(ViewAttribute::right(between));
        make.right().equalTo(panel);
        make.height().equalTo(buttonHeight);
    });
}

std::optional<std::string> ZUNShareContentViewController::titleText() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!targetUser || !targetUser->nickname) return std::nullopt;
    const bool recommend = shareData && shareData->fromText() == std::optional<std::string>(ZUNShareFromUserHomepage);
    return std::string(recommend ? "推荐给" : "分享给") + " " + *targetUser->nickname;
}

void ZUNShareContentViewController::updateUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto title = titleText()) titleLabel->setText(title);
    if (!card_) return;
    std::optional<NSURL> iconURL;
    if (shareData) {
        if (auto icon = shareData->iconText()) iconURL = NSURL::URLWithString(*icon);
    }
    card_->setContent(shareData ? shareData->titleText() : std::nullopt, iconURL);
}

void ZUNShareContentViewController::clickSendButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (zun_checkAndShowNetworkFailure()) return;
    auto& services = ZUNShareServices::shared();
    if (!services.sendChatMessage) {
        ZUNProgressHUD::showErrorWithStatus(std::string("分享失败"));
        if (completion) completion(ZUNShare::kFriendSNSType, 2, std::string(ZUNShareChatSendingNotAvailable));
        finish();
        return;
    }
    const auto entryData = shareData ? shareData->transferToWrenletMessageEntryDataModel() : nullptr;
    const std::string message = textView ? textView->text() : std::string();
    const std::string domain = services.chatDomainName ? services.chatDomainName() : std::string();
    const ZUNChatAddress address{targetUser ? targetUser->userId.value_or("") : "", domain};

    services.sendChatMessage(WrenletTextMessage_jsonTextWithEntryData(entryData, shareData ? shareData->brief : Json()),
                             address);
    if (!zun_isEmptyOrWhitespace(message))
        services.sendChatMessage(WrenletTextMessage_jsonTextWithText(message), address);

    if (completion) completion(ZUNShare::kFriendSNSType, 1, std::nullopt);
    if (isViewLoaded()) view()->endEditing(true);
    dismissViewControllerAnimated(true, [] {
        dispatch_async(dispatch_get_main_queue(),
                       [] { ZUNProgressHUD::showSuccessWithStatus(std::string("分享成功")); });
    });
}

void ZUNShareContentViewController::clickCancleButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (completion) completion(ZUNShare::kFriendSNSType, 3, std::nullopt);
    finish();
}

void ZUNShareContentViewController::finish() {
    if (isViewLoaded()) view()->endEditing(true);
    dismissViewControllerAnimated(true, nullptr);
}
