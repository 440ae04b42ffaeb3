#include "General/Web/Share/ZUNShareContentViewController.h"

#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Web/Share/WrenletTextMessage+ZUNEntry.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "General/Web/Share/ZUNWrenletMessageEntryData.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

void zunShareCardFill(const std::shared_ptr<UIView>& card, const std::shared_ptr<UIView>& container) {
    if (!container) return;
    container->addSubview(card);
    card->setFrame(container->bounds());
}

}  // namespace

std::shared_ptr<ZUNShareCircleStyleView> ZUNShareCircleStyleView::initWithContainerView(
    const std::shared_ptr<UIView>& container) {
    auto card = std::make_shared<ZUNShareCircleStyleView>(PassKey<ZUNShareCircleStyleView>());
    card->avartaImageView = std::make_shared<UIImageView>();
    card->nicknameLabel = std::make_shared<UILabel>();
    card->nicknameLabel->setTextAlignment(NSTextAlignmentCenter);
    card->addSubview(card->avartaImageView);
    card->addSubview(card->nicknameLabel);
    zunShareCardFill(card, container);
    return card;
}

void ZUNShareCircleStyleView::setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) {
    nicknameLabel->setText(text);
    setImageWithURL(avartaImageView, iconURL);
}

std::shared_ptr<ZUNShareSquareStyleView> ZUNShareSquareStyleView::initWithContainerView(
    const std::shared_ptr<UIView>& container) {
    auto card = std::make_shared<ZUNShareSquareStyleView>(PassKey<ZUNShareSquareStyleView>());
    card->iconImageView = std::make_shared<UIImageView>();
    card->titleLabel = std::make_shared<UILabel>();
    card->titleLabel->setNumberOfLines(3);
    card->addSubview(card->iconImageView);
    card->addSubview(card->titleLabel);
    zunShareCardFill(card, container);
    return card;
}

void ZUNShareSquareStyleView::setContent(const std::optional<std::string>& text, const std::optional<NSURL>& iconURL) {
    titleLabel->setText(text);
    if (iconURL) {
        setImageWithURL(iconImageView, iconURL);
    } else {
        iconImageView->setImage(UIImage::imageNamed("icon_about"));
    }
}

ZUNShareContentViewController::ZUNShareContentViewController(std::shared_ptr<ZUNShareWebPageModel> shareData,
                                                             std::shared_ptr<ZUNUserInfoModel> targetUser,
                                                             ZUNShareCompletion completion)
    : completion(std::move(completion)), targetUser(std::move(targetUser)), shareData(std::move(shareData)) {}

void ZUNShareContentViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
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
    contentView = std::make_shared<UIView>();
    view()->addSubview(contentView);
    titleLabel = std::make_shared<UILabel>();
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
    contentView->addSubview(textView);
    placeholderLabelOfTextView = std::make_shared<UILabel>();
    placeholderLabelOfTextView->setText(std::string("给好友留言... ..."));
    contentView->addSubview(placeholderLabelOfTextView);

    auto weakSelf = std::weak_ptr<ZUNShareContentViewController>(self<ZUNShareContentViewController>());
    cancelButton = UIButton::buttonWithType(UIButtonTypeCustom);
    cancelButton->setTitle(std::string("取消"), UIControlStateNormal);
    cancelButton->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto strong = weakSelf.lock()) strong->clickCancleButton();
        },
        UIControlEventTouchUpInside);
    contentView->addSubview(cancelButton);
    sendButton = UIButton::buttonWithType(UIButtonTypeCustom);
    sendButton->setTitle(std::string("发送"), UIControlStateNormal);
    sendButton->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto strong = weakSelf.lock()) strong->clickSendButton();
        },
        UIControlEventTouchUpInside);
    contentView->addSubview(sendButton);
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
