// The user centre's header: avatar, nickname, account name, points grade and
// their floating full texts.
#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenViewController.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

bool mavenHeaderHasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

void mavenHeaderLoad(const std::shared_ptr<UIImageView>& view, const std::optional<std::string>& url,
                     const char* placeholder) {
    const auto address = url && !url->empty() ? NSURL::URLWithString(*url) : std::nullopt;
    setImageWithURL(view, address, CorvaneCoinrailTheme::image(placeholder));
}

// Puts the grade image with its left edge on the label's right edge,
// vertically centred on it, and centres its touch area on it.
void mavenHeaderPlaceGrade(const std::shared_ptr<UILabel>& label, const std::shared_ptr<UIImageView>& grade,
                           const std::shared_ptr<UIControl>& area) {
    const CGRect text = label->frame();
    CGRect image = grade->frame();
    image.origin.x = text.origin.x + text.size.width;
    image.origin.y = text.origin.y + text.size.height / 2 - image.size.height / 2;
    grade->setFrame(image);
    area->setCenter(grade->center());
}

}  // namespace

void CorvaneCoinrailMavenViewController::prepareHeader() {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& avatarView : {avatarImageView, noEntryAvatarImageView}) {
        avatarView->layer()->setCornerRadius(avatarView->frame().size.width / 2);
        avatarView->setClipsToBounds(true);
    }
    gradeImageView->setHidden(true);
    gradeImageAreaView->setHidden(true);
    noEntryGradeImageView->setHidden(true);
    noEntryGradeImageAreaView->setHidden(true);
    avatarSettingUrl.reset();

    // One recogniser per view; what a tap does follows the header's state.
    const auto me = self<CorvaneCoinrailMavenViewController>();
    using Screen = CorvaneCoinrailMavenViewController;
    const auto avatarTap = [](Screen& screen, const std::shared_ptr<UIView>&) {
        if (screen.avatarSettingUrl) screen.handleAvatarSettingPress();
    };
    CorvaneCoinrailAddTap<Screen>(avatarImageView, me, avatarTap);
    CorvaneCoinrailAddTap<Screen>(noEntryAvatarImageView, me, avatarTap);
    avatarImageView->setUserInteractionEnabled(false);
    noEntryAvatarImageView->setUserInteractionEnabled(false);
    CorvaneCoinrailAddTap<Screen>(nickNameLabel, me, [](Screen& screen, const std::shared_ptr<UIView>&) {
        if (screen.nicknameTruncated_) screen.handleNicknameLablePress();
    });
    CorvaneCoinrailAddTap<Screen>(accountLabel, me, [](Screen& screen, const std::shared_ptr<UIView>&) {
        if (screen.accountTruncated_) screen.handleAccountLablePress();
    });
    accountLabel->setUserInteractionEnabled(false);
    const auto gradeTap = [](int Screen::*action) {
        return [action](Screen& screen, const std::shared_ptr<UIView>&) {
            if (screen.*action == 1) screen.handleJifenPress();
            if (screen.*action == 2) screen.handleMavenMaintainPress();
        };
    };
    CorvaneCoinrailAddTap<Screen>(gradeImageView, me, gradeTap(&Screen::gradeAction_));
    CorvaneCoinrailAddTap<Screen>(noEntryGradeImageView, me, gradeTap(&Screen::noEntryGradeAction_));
    const auto areaTap = [](int Screen::*action) {
        return [action](Screen& screen, const std::shared_ptr<UIView>&) {
            if (screen.*action == 1) screen.handleJifenPress();
        };
    };
    CorvaneCoinrailAddTap<Screen>(gradeImageAreaView, me, areaTap(&Screen::gradeAction_));
    CorvaneCoinrailAddTap<Screen>(noEntryGradeImageAreaView, me, areaTap(&Screen::noEntryGradeAction_));
}

void CorvaneCoinrailMavenViewController::fetchMavenData() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const Json info = model->getCurrentLoginUserInfo();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (const auto value = CorvaneCoinrail_text(info, "avatar")) avatar = value;
    if (const auto value = CorvaneCoinrail_text(info, "nickname")) nickname = value;
    setupAvatar();
    setupNoEntryAvatar();
    if (config->enableVIPPoints || config->enableAvatar) {
        std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
        model->getUserVIPInfo(
            CorvaneCoinrail_text(info, "username").value_or(""),
            [weak](const Json& vip) {
                const auto strong = weak.lock();
                if (!strong) return;
                strong->points = CorvaneCoinrail_integer(vip, "credit");
                strong->gradeImageURLString = CorvaneCoinrail_text(vip, "icon");
                strong->avatar = CorvaneCoinrail_text(vip, "avatar");
                strong->nickname = CorvaneCoinrail_text(vip, "nickname");
                strong->setupJifenView();
            },
            [](long, const std::string&) {});
    } else if (config->configStatusForItem("points") == 1) {
        avatar.reset();
        nickname.reset();
        setupJifenView();
    }
}

std::shared_ptr<UILabel> CorvaneCoinrailMavenViewController::makeFloatingLabel(
    const std::shared_ptr<UILabel>& truncated) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect frame = truncated->frame();
    auto floating = std::make_shared<UILabel>(CGRectMake(0, 0, frame.size.width + 60, 44));
    const CGFloat centreY = frame.origin.y + frame.size.height / 2;
    floating->setCenter(CGPointMake(view()->center().x, 2 * centreY + (frame.size.height + 44) / 2));
    floating->setHidden(true);
    return floating;
}

void CorvaneCoinrailMavenViewController::styleFloatingLabel(const std::shared_ptr<UILabel>& floating,
                                                            const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    floating->layer()->setCornerRadius(4);
    floating->setClipsToBounds(true);
    floating->setText(text);
    floating->setBackgroundColor(UIColor::colorWithWhite(0, 0.75));
    floating->setTextColor(UIColor::whiteColor());
    floating->setTextAlignment(NSTextAlignmentCenter);
    floating->setFont(UIFont::systemFontOfSize(14));
    if (CorvaneCoinrailTextWidth(text, UIFont::systemFontOfSize(14)) > floating->frame().size.width) {
        floating->setNumberOfLines(2);
        floating->setFont(UIFont::systemFontOfSize(12));
    } else {
        floating->setNumberOfLines(1);
    }
    if (!floating->superview()) view()->addSubview(floating);
}

void CorvaneCoinrailMavenViewController::renderAccountHud() {
    ZUN_ASSERT_MAIN_THREAD();
    if (accountHudLabel) styleFloatingLabel(accountHudLabel, accountLabel->text().value_or(""));
}

void CorvaneCoinrailMavenViewController::renderNicknameHud() {
    ZUN_ASSERT_MAIN_THREAD();
    if (nicknameHudLabel) styleFloatingLabel(nicknameHudLabel, nickNameLabel->text().value_or(""));
}

void CorvaneCoinrailMavenViewController::setupAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (!config->enableAvatar) return;
    if (mavenHeaderHasText(nickname)) {
        nickNameLabel->setHidden(false);
        nickNameLabel->setUserInteractionEnabled(true);
        nickNameLabel->setText(*nickname);
        const CGFloat available = mavenWrapperView->frame().size.width - 100;
        const CGFloat needed = CorvaneCoinrailTextWidth(*nickname, nickNameLabel->font()) + 5;
        nicknameTruncated_ = available < needed;
        if (nicknameTruncated_) {
            if (!nicknameHudLabel) nicknameHudLabel = makeFloatingLabel(nickNameLabel);
            renderNicknameHud();
        }
        CGRect label = nickNameLabel->frame();
        label.size.width = std::min(available, needed);
        nickNameLabel->setFrame(label);
        mavenHeaderPlaceGrade(nickNameLabel, gradeImageView, gradeImageAreaView);
        accountLabel->setCenter(CGPointMake(accountLabel->center().x, nickNameLabel->center().y + 25));
        gradeImageAreaView->setCenter(gradeImageView->center());
    }
    if (mavenHeaderHasText(avatar)) mavenHeaderLoad(avatarImageView, avatar, "CorvaneCoinrail.bundle/photo.png");
    avatarSettingUrl.reset();
    const Json setting =
        CorvaneCoinrail_member(CorvaneCoinrail_member(config->modules, "nickname_and_avatar"), "setting_url");
    if (setting.is_string() && !setting.get_ref<const std::string&>().empty()) {
        avatarSettingUrl = setting.get<std::string>();
        avatarImageView->setUserInteractionEnabled(true);
    }
}

void CorvaneCoinrailMavenViewController::setupNoEntryAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    if (!config->enableAvatar) return;
    if (mavenHeaderHasText(nickname)) {
        noEntryNickNameLabel->setHidden(false);
        noEntryNickNameLabel->setText(*nickname);
        const CGRect wrapper = noEntrymavenWrapperView->bounds();
        noEntryNickNameLabel->setCenter(CGPointMake(wrapper.size.width / 2, wrapper.size.height / 2 - 10));
        noEntryAccountLabel->setCenter(CGPointMake(wrapper.size.width / 2, noEntryNickNameLabel->center().y + 25));
        CorvaneCoinrailTheme::resizeLabelWithTextWidth(noEntryNickNameLabel, "C");
        mavenHeaderPlaceGrade(noEntryNickNameLabel, noEntryGradeImageView, noEntryGradeImageAreaView);
    }
    if (mavenHeaderHasText(avatar)) mavenHeaderLoad(noEntryAvatarImageView, avatar, "CorvaneCoinrail.bundle/photo.png");
    const Json setting =
        CorvaneCoinrail_member(CorvaneCoinrail_member(config->modules, "nickname_and_avatar"), "setting_url");
    if (setting.is_string() && !setting.get_ref<const std::string&>().empty()) {
        avatarSettingUrl = setting.get<std::string>();
        noEntryAvatarImageView->setUserInteractionEnabled(true);
    }
}

void CorvaneCoinrailMavenViewController::setupJifenView() {
    ZUN_ASSERT_MAIN_THREAD();
    mavenWrapperView->setBackgroundColor(UIColor::clearColor());
    const bool noEntries = entrys.empty();
    const auto image = noEntries ? noEntryGradeImageView : gradeImageView;
    const auto area = noEntries ? noEntryGradeImageAreaView : gradeImageAreaView;
    int& action = noEntries ? noEntryGradeAction_ : gradeAction_;
    switch (CorvaneCoinrailConfig::sharedInstance()->configStatusForItem("points")) {
        case 0:
            image->setHidden(false);
            area->setHidden(false);
            mavenHeaderLoad(image, gradeImageURLString, "CorvaneCoinrail.bundle/jifen-gray.png");
            image->setUserInteractionEnabled(true);
            area->setUserInteractionEnabled(true);
            action = 1;
            break;
        case 1:
            image->setHidden(false);
            image->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/maven-maintain.png"));
            image->setUserInteractionEnabled(true);
            action = 2;
            break;
        default:
            image->setHidden(true);
            action = 0;
            break;
    }
    if (!mavenHeaderHasText(nickname)) {
        placeGradeImageView();
        placeNoEntryGradeImageView();
    }
}

void CorvaneCoinrailMavenViewController::placeGradeImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string text = accountLabel->text().value_or("");
    const CGFloat needed = CorvaneCoinrailTextWidth(text, accountLabel->font()) + 5;
    CGRect label = accountLabel->frame();
    accountTruncated_ = needed > label.size.width;
    if (accountTruncated_) {
        accountLabel->setUserInteractionEnabled(true);
        if (!accountHudLabel) accountHudLabel = makeFloatingLabel(accountLabel);
        renderAccountHud();
    } else {
        label.size.width = needed;
        accountLabel->setFrame(label);
    }
    mavenHeaderPlaceGrade(accountLabel, gradeImageView, gradeImageAreaView);
}

void CorvaneCoinrailMavenViewController::placeNoEntryGradeImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(noEntryAccountLabel, "C");
    mavenHeaderPlaceGrade(noEntryAccountLabel, noEntryGradeImageView, noEntryGradeImageAreaView);
}

void CorvaneCoinrailMavenViewController::handleJifenPress() {
    ZUN_ASSERT_MAIN_THREAD();
    ActionForType("points");
}

void CorvaneCoinrailMavenViewController::handleMavenMaintainPress() {
    ZUN_ASSERT_MAIN_THREAD();
    showErrorMessage("弈星系统维护中", nullptr);
}

void CorvaneCoinrailMavenViewController::handleAvatarSettingPress() {
    ZUN_ASSERT_MAIN_THREAD();
    if (avatarSettingUrl) pushMavenWebViewControllerWithURLString(*avatarSettingUrl, std::nullopt, std::nullopt);
}

void CorvaneCoinrailMavenViewController::showFloatingLabel(const std::shared_ptr<UILabel>& floating) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!floating || !floating->isHidden()) return;
    floating->setHidden(false);
    std::weak_ptr<CorvaneCoinrailMavenViewController> weak = self<CorvaneCoinrailMavenViewController>();
    std::weak_ptr<UILabel> weakLabel = floating;
    NSTimer::scheduledTimerWithTimeInterval(2, false, [weak, weakLabel](NSTimer&) {
        const auto strong = weak.lock();
        if (strong) strong->dismissLable(weakLabel.lock());
    });
}

void CorvaneCoinrailMavenViewController::handleAccountLablePress() {
    ZUN_ASSERT_MAIN_THREAD();
    showFloatingLabel(accountHudLabel);
}

void CorvaneCoinrailMavenViewController::handleNicknameLablePress() {
    ZUN_ASSERT_MAIN_THREAD();
    showFloatingLabel(nicknameHudLabel);
}

void CorvaneCoinrailMavenViewController::dismissLable(const std::shared_ptr<UILabel>& label) {
    ZUN_ASSERT_MAIN_THREAD();
    if (label) label->setHidden(true);
}
