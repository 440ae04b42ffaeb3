/*
 * Lays out an avatar with a name row and a time row beside it, using computed frames rather than
 * constraints. Setters store or forward their value, and those that can change a row's width go
 * through contentChanged, which asks for a new intrinsic size and a new layout. layoutSubviews and
 * intrinsicContentSize both work from visibleDecoratorViews and the same style sheet lengths, so a
 * change to one usually needs the same change in the other.
 */
#include "General/Controls/ZUNUserHeaderControl.h"

#include <algorithm>
#include <cmath>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace {
constexpr CGFloat kUserHeaderBadgeHitSide = 44;
const char* const kUserHeaderBlank = " ";
}  // namespace

ZUNUserHeaderControl::ZUNUserHeaderControl() {
    createComponents();
}

ZUNUserHeaderControl::ZUNUserHeaderControl(CGRect frame) : UIControl(frame) {
    createComponents();
}

void ZUNUserHeaderControl::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    avatarView_ = std::make_shared<ZUNUserAvatarView>();
    addSubview(avatarView_);
    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setFont(UIFont::systemFontOfSize(13));
    nameLabel_->setTextColor(sheet->colorOfDarkerText());
    // One below a label's default of 750, so under tight constraints the name is cut before
    // neighbours that keep the default.
    nameLabel_->setContentCompressionResistancePriority(749, UILayoutConstraintAxisHorizontal);
    addSubview(nameLabel_);
    authenticatedButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    authenticatedButton_->setImage(UIImage::imageNamed("icn_badge_real"), UIControlStateNormal);
    // The handler finds the header through the button's superview instead of capturing it. The
    // button must therefore stay a direct subview of the header, or the tap does nothing.
    authenticatedButton_->addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) {
            if (auto header = std::dynamic_pointer_cast<ZUNUserHeaderControl>(sender->superview())) {
                header->authenticatedButtonTouched();
            }
        },
        UIControlEventTouchUpInside, "authenticatedButtonTouched");
    addSubview(authenticatedButton_);
    decoratorViews_.push_back(authenticatedButton_);
    publishDateLabel_ = std::make_shared<UILabel>();
    publishDateLabel_->setFont(UIFont::systemFontOfSize(12));
    publishDateLabel_->setTextColor(sheet->colorOfDarkText());
    addSubview(publishDateLabel_);
    // Has to follow the creation of publishDateLabel_, which it writes to.
    setDate(0);
}

// Two requests, because surrounding constraints read the intrinsic size while this view's own
// subviews are placed by hand in layoutSubviews.
void ZUNUserHeaderControl::contentChanged() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

// Hidden decorators are left out, so they take neither width nor a gap. The order is that of
// adding, which is also left to right on screen.
std::vector<std::shared_ptr<UIView>> ZUNUserHeaderControl::visibleDecoratorViews() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<UIView>> visible;
    for (const auto& view : decoratorViews_) {
        if (!view->isHidden()) visible.push_back(view);
    }
    return visible;
}

// The picture, tag and ring live in avatarView_ alone; these accessors only forward. None of the
// setters asks for a layout, because the avatar's size is fixed by the style sheet.
std::optional<NSURL> ZUNUserHeaderControl::avatar() const {
    ZUN_ASSERT_MAIN_THREAD();
    return avatarView_->avatar();
}
void ZUNUserHeaderControl::setAvatar(std::optional<NSURL> avatar) {
    ZUN_ASSERT_MAIN_THREAD();
    avatarView_->setAvatar(std::move(avatar));
}
std::optional<std::string> ZUNUserHeaderControl::userTag() const {
    ZUN_ASSERT_MAIN_THREAD();
    return avatarView_->userTag();
}
void ZUNUserHeaderControl::setUserTag(std::optional<std::string> tag) {
    ZUN_ASSERT_MAIN_THREAD();
    avatarView_->setUserTag(std::move(tag));
}
std::shared_ptr<UIImage> ZUNUserHeaderControl::userTagImage() const {
    ZUN_ASSERT_MAIN_THREAD();
    return avatarView_->userTagImage();
}
void ZUNUserHeaderControl::setUserTagImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    avatarView_->setUserTagImage(std::move(image));
}
std::shared_ptr<UIColor> ZUNUserHeaderControl::userHeaderBoarderColor() const {
    ZUN_ASSERT_MAIN_THREAD();
    return avatarView_->userHeaderBoarderColor();
}
void ZUNUserHeaderControl::setUserHeaderBoarderColor(const std::shared_ptr<UIColor>& color) {
    ZUN_ASSERT_MAIN_THREAD();
    avatarView_->setUserHeaderBoarderColor(color);
}

void ZUNUserHeaderControl::setNickname(std::optional<std::string> nickname) {
    ZUN_ASSERT_MAIN_THREAD();
    nickname_ = std::move(nickname);
    nameLabel_->setText(nickname_);
    contentChanged();
}

void ZUNUserHeaderControl::setDate(double date) {
    ZUN_ASSERT_MAIN_THREAD();
    date_ = date;
    // Fractions of a second are dropped: 12.9 is formatted as 12. NaN fails this test too and
    // hides the time. An empty formatted string is replaced by the blank, so the label still has a
    // line to measure.
    if (date > 0) {
        std::string text = ZUNDateManager::manager()->serverTimeToDetailDisplayString(
            static_cast<std::int64_t>(std::trunc(date)), true);
        publishDateLabel_->setText(text.empty() ? std::string(kUserHeaderBlank) : text);
        publishDateLabel_->setHidden(false);
    } else {
        publishDateLabel_->setText(std::string(kUserHeaderBlank));
        publishDateLabel_->setHidden(true);
    }
    contentChanged();
}

bool ZUNUserHeaderControl::authenticated() const {
    ZUN_ASSERT_MAIN_THREAD();
    return !authenticatedButton_->isHidden();
}

void ZUNUserHeaderControl::setAuthenticated(bool authenticated) {
    ZUN_ASSERT_MAIN_THREAD();
    // The button's visibility is the state itself. Leaving early spares a reused header a needless
    // layout.
    if (authenticated == this->authenticated()) return;
    authenticatedButton_->setHidden(!authenticated);
    contentChanged();
}

void ZUNUserHeaderControl::authenticatedButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (authenticatedButtonTouchedBlock_) authenticatedButtonTouchedBlock_();
}

void ZUNUserHeaderControl::addDecoratorView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    // Duplicates are found by pointer, so two separate views that look alike are both kept.
    if (!view || std::find(decoratorViews_.begin(), decoratorViews_.end(), view) != decoratorViews_.end()) return;
    decoratorViews_.push_back(view);
    addSubview(view);
    contentChanged();
}

void ZUNUserHeaderControl::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    avatarView_->setHighlighted(highlighted);
}

std::shared_ptr<UIView> ZUNUserHeaderControl::viewForBaselineLayout() const {
    ZUN_ASSERT_MAIN_THREAD();
    return nameLabel_;
}

// Tests the badge's enlarged square before the normal search, so a tap near the badge goes to it
// rather than to the header. A badge centred at (100, 10) takes x from 78 up to 122 and y from -12
// up to 32, and the square isn't clipped to the header's bounds. A hidden, disabled or almost
// transparent badge gets no square.
std::shared_ptr<UIView> ZUNUserHeaderControl::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (!authenticatedButton_->isHidden() && authenticatedButton_->isUserInteractionEnabled() &&
        authenticatedButton_->alpha() >= 0.01) {
        const CGRect badge = authenticatedButton_->convertRect(authenticatedButton_->bounds(), self<UIView>());
        const CGRect square = CGRectMake(CGRectGetMidX(badge) - kUserHeaderBadgeHitSide / 2,
                                         CGRectGetMidY(badge) - kUserHeaderBadgeHitSide / 2, kUserHeaderBadgeHitSide,
                                         kUserHeaderBadgeHitSide);
        if (CGRectContainsPoint(square, point) && isUserInteractionEnabled() && !isHidden()) {
            return authenticatedButton_;
        }
    }
    return UIControl::hitTest(point, event);
}

void ZUNUserHeaderControl::layoutSubviews() {
    UIControl::layoutSubviews();
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat A = sheet->userHeaderImageViewSize();
    const CGFloat R = sheet->userHeaderImageViewRightMargin();
    const CGFloat M = sheet->userHeaderImageViewInnerMargin();
    const CGFloat g = sheet->lengthOfHorizontalSpacing4();
    const CGFloat W = bounds().size.width;
    avatarView_->setFrame(CGRectMake(0, 0, A, A));
    const auto visible = visibleDecoratorViews();
    // The width left for the name once the avatar and decorators have theirs. With W 200, A 36, R
    // 8, g 4 and one 14-point badge it is 200 - 36 - 8 - 18 = 138. A view without an intrinsic
    // width reports -1, which counts as 0.
    CGFloat limit = W - A - R;
    for (const auto& view : visible) limit -= std::max<CGFloat>(view->intrinsicContentSize().width, 0) + g;
    const CGSize name = nameLabel_->sizeThatFits(CGSizeMake(0, 0));
    // Centres both text rows and the gap M on the avatar's height: with A 36, line heights 16 and
    // 15 and M 3, y is 1. The time's line counts even while it is hidden, so the name doesn't move
    // when a time appears.
    const CGFloat y =
        (A - std::ceil(nameLabel_->font()->lineHeight()) - std::ceil(publishDateLabel_->font()->lineHeight()) - M) / 2;
    // A short name keeps its natural width, so the decorators follow it closely; a long one is cut
    // at the limit. The outer max keeps the width from going negative in a very narrow header.
    nameLabel_->setFrame(CGRectMake(A + R, y, std::max<CGFloat>(std::min(limit, name.width), 0), name.height));
    CGFloat right = CGRectGetMaxX(nameLabel_->frame());
    // Each view starts g after the previous one and is centred on the name's middle. Its fitted
    // width should match the intrinsic width subtracted above, or the row won't end where the
    // limit assumed.
    for (const auto& view : visible) {
        view->sizeToFit();
        const CGSize size = view->frame().size;
        view->setFrame(
            CGRectMake(right + g, CGRectGetMidY(nameLabel_->frame()) - size.height / 2, size.width, size.height));
        right = CGRectGetMaxX(view->frame());
    }
    const CGSize time = publishDateLabel_->sizeThatFits(CGSizeMake(0, 0));
    publishDateLabel_->setFrame(CGRectMake(A + R, CGRectGetMaxY(nameLabel_->frame()) + M, W - (A + R), time.height));
}

CGSize ZUNUserHeaderControl::intrinsicContentSize() const {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat A = sheet->userHeaderImageViewSize();
    const CGFloat g = sheet->lengthOfHorizontalSpacing4();
    // Takes the wider row and adds the decorators to it, which leaves room for both rows. With
    // name 60, time 90, A 36, right margin 8, g 4 and a 14-point badge it gives 90 + 44 + 18 =
    // 152.
    CGFloat width =
        std::max(nameLabel_->intrinsicContentSize().width, publishDateLabel_->intrinsicContentSize().width) + A +
        sheet->userHeaderImageViewRightMargin();
    for (const auto& view : visibleDecoratorViews()) {
        width += std::max<CGFloat>(view->intrinsicContentSize().width, 0) + g;
    }
    return CGSizeMake(width, A);
}

void ZUNUserHeaderControl::setupUIForCurrentUserWithoutDate() {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = ZUNUserInfoManager::manager()->userInfo();
    // Without a record every field is cleared, so a reused header doesn't go on showing the
    // previous user.
    if (!record) {
        setAvatar(std::nullopt);
        setNickname(std::nullopt);
        setDate(0);
        setUserTag(std::nullopt);
        setAuthenticated(false);
        return;
    }
    setAvatar(record->avatarURL());
    setNickname(record->nickname);
    setDate(0);
    setUserTag(record->tag);
    setAuthenticated(record->personAuthenticationStatus == std::string("pass"));
}

// Leaves the date alone, unlike the current-user variant; a reused header keeps its old time until
// setDate is called.
void ZUNUserHeaderControl::setupUIForUserInfoModel(const ZUNUserInfoModel& model) {
    ZUN_ASSERT_MAIN_THREAD();
    setAvatar(model.avatarURL());
    setNickname(model.nickname);
    setUserTag(model.tag);
    setAuthenticated(model.personAuthenticationStatus == std::string("pass"));
}
