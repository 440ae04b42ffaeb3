/*
 * Draws one account row from a JSON entry. The constructor creates all subviews once,
 * renderCellWithInfo fills them on each use, and placeLabels sets the label frames, called both
 * after a fill and from layoutSubviews. The two paths share hasNickname_, which chooses between a
 * three-line and a two-line arrangement. Because rows are recycled, a fill has to set every
 * changing part again, including hiding what the previous entry showed.
 */
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListCell.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

constexpr const char* kAccountListCellPlaceholder = "CorvaneCoinrail.bundle/icon_none.png";
constexpr CGFloat kAccountListCellLabelX = 75;

// Takes colour parts on the 0 to 255 scale and divides them: 160 becomes about 0.627.
std::shared_ptr<UILabel> accountListCellLabel(CGFloat size, double red, double green, double blue) {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1));
    return label;
}

// Puts the label's vertical centre dy points below the centre line y.
void accountListCellCentre(const std::shared_ptr<UILabel>& label, CGFloat width, CGFloat height, CGFloat centre,
                           CGFloat dy) {
    // In a content view 90 high the centre is 45, so the nickname (height 20, dy -18) starts at 45
    // - 18 - 10 = 17 and ends at 37.
    label->setFrame(CGRectMake(kAccountListCellLabelX, centre + dy - height / 2, width, height));
}

}  // namespace

CorvaneCoinrailAccountListCell::CorvaneCoinrailAccountListCell(UITableViewCellStyle style,
                                                               std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    userImageView_ = std::make_shared<UIImageView>(CGRectMake(15, 20, 50, 50));
    // Half of the 50-point side makes a circle, and clipping is what cuts the picture to it. The
    // frame is fixed: 20 + 25 = 45 is the middle of a 90-point row.
    userImageView_->layer()->setCornerRadius(25);
    userImageView_->setClipsToBounds(true);
    content->addSubview(userImageView_);
    usernameLabel_ = accountListCellLabel(16, 35, 40, 43);
    accountLabel_ = accountListCellLabel(12, 160, 164, 166);
    typeLabel_ = accountListCellLabel(12, 160, 164, 166);
    content->addSubview(usernameLabel_);
    content->addSubview(accountLabel_);
    content->addSubview(typeLabel_);
    deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    deleteButton_->setTitle(std::string("删除"), UIControlStateNormal);
    deleteButton_->setTitleColor(UIColor::colorWithRed(0.986, 0, 0.091, 1), UIControlStateNormal);
    deleteButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    deleteButton_->setHidden(true);
    content->addSubview(deleteButton_);
    indicator_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 20, 20));
    // The theme is read once, at construction; an existing cell keeps this image if the theme's
    // setting changes later.
    indicator_->setImage(
        CorvaneCoinrailTheme::image(CorvaneCoinrailTheme::sharedInstance()->themeConfig()->currentUserIndicatorImage));
    indicator_->setHidden(true);
    content->addSubview(indicator_);
    lineView_ = std::make_shared<UIView>();
    lineView_->setBackgroundColor(UIColor::colorWithWhite(0.855, 1));
    // Added to the cell itself, not the content view, which is why layoutSubviews places it by the
    // cell's own bounds.
    addSubview(lineView_);
    activityView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    activityView_->setHidden(true);
    content->addSubview(activityView_);
}

std::string CorvaneCoinrailAccountListCell::displayNameForType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type == "mobile") return "手机帐号";
    if (type == "corvane") return "澜庭邮箱";
    if (type == "sinaweibo") return "新浪微博";
    return "";
}

void CorvaneCoinrailAccountListCell::renderCellWithInfo(const Json& info) {
    ZUN_ASSERT_MAIN_THREAD();
    // Anything but an object leaves the row as it was, so a recycled cell would still show its
    // previous account.
    if (!info.is_object()) return;
    const std::string nickname = CorvaneCoinrail_text(info, "nickname").value_or("");
    usernameLabel_->setText(nickname);
    hasNickname_ = !nickname.empty();

    const std::string avatar = CorvaneCoinrail_text(info, "avatar").value_or("");
    const auto placeholder = CorvaneCoinrailTheme::image(kAccountListCellPlaceholder);
    if (!avatar.empty())
        setImageWithURL(userImageView_, NSURL::URLWithString(avatar), placeholder);
    else {
        // A recycled cell may still be loading the previous account's avatar, which would replace
        // the placeholder when it arrived.
        cancelCurrentImageLoad(*userImageView_);
        userImageView_->setImage(placeholder);
    }

    const std::string type = CorvaneCoinrail_text(info, "type").value_or("");
    const auto username = CorvaneCoinrail_text(info, "username");
    accountLabel_->setText(type == "mobile" ? CorvaneCoinrailUtils::phoneNumberFromYdAccount(username) : username);
    typeLabel_->setText(displayNameForType(type));
    deleteButton_->setHidden(!CorvaneCoinrail_bool(info, "manageMode"));

    // The spinner and the mark occupy the same spot, so only one may show; a login in progress
    // wins.
    if (CorvaneCoinrail_bool(info, "loginMode")) {
        activityView_->setHidden(false);
        activityView_->startAnimating();
        indicator_->setHidden(true);
    } else {
        activityView_->stopAnimating();
        activityView_->setHidden(true);
        // The mark needs both the entry's flag and a live login in the model: a current account
        // that is logged out goes unmarked.
        indicator_->setHidden(
            !(CorvaneCoinrail_bool(info, "isCurrentUser") && CorvaneCoinrailLoginModel::sharedModel()->isInLogin()));
    }
    // A fill can change hasNickname_ without changing the cell's size, so the labels are placed
    // here rather than left to a later layout.
    placeLabels();
}

void CorvaneCoinrailAccountListCell::placeLabels() {
    const CGRect content = contentView()->bounds();
    const CGFloat centre = content.size.height / 2;
    // The labels start at 75 and stop 70 short of the right edge, 5 points before the delete
    // button: a width of 320 leaves 175. The floor of 0 covers content narrower than 145.
    const CGFloat width = std::max<CGFloat>(0, content.size.width - kAccountListCellLabelX - 70);
    if (hasNickname_) {
        accountLabel_->setHidden(false);
        usernameLabel_->setHidden(false);
        accountListCellCentre(accountLabel_, width, 16, centre, 0);
        accountListCellCentre(usernameLabel_, width, 20, centre, -18);
        accountListCellCentre(typeLabel_, width, 16, centre, 18);
    } else {
        // The account text moves up into the name label. accountLabel_ keeps its text while
        // hidden, so repeated calls give the same result, but renderCellWithInfo must set it
        // before calling here.
        usernameLabel_->setText(accountLabel_->text());
        accountLabel_->setHidden(true);
        accountListCellCentre(usernameLabel_, width, 20, centre, -12);
        accountListCellCentre(typeLabel_, width, 16, centre, 10);
    }
}

void CorvaneCoinrailAccountListCell::layoutSubviews() {
    // The base runs first, since the frames below are computed from the content view's bounds.
    UITableViewCell::layoutSubviews();
    const CGRect b = bounds();
    const CGRect content = contentView()->bounds();
    lineView_->setFrame(CGRectMake(10, b.size.height - 0.5, b.size.width - 20, 0.5));
    deleteButton_->setFrame(CGRectMake(content.size.width - 65, (content.size.height - 40) / 2, 50, 40));
    indicator_->setFrame(CGRectMake(content.size.width - 40, (content.size.height - 20) / 2, 20, 20));
    // Follows the mark's frame, so it must come after that is set.
    activityView_->setCenter(indicator_->center());
    placeLabels();
}
