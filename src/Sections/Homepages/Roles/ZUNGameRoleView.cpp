#include "Sections/Homepages/Roles/ZUNGameRoleView.h"

#include <cmath>
#include <numbers>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAAnimationGroup.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouch.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"

namespace {

constexpr double kRoleTurnDuration = 0.5;
constexpr CGFloat kTopCardScale = 1.3;
constexpr const char* kDefaultFirstColor = "#57D9B8";
constexpr const char* kDefaultSecondColor = "#41C8D3";

CGFloat roleUnits(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720.0;
}

CGColor roleCGColor(const std::shared_ptr<UIColor>& color) {
    return color ? color->CGColor() : UIColor::clearColor()->CGColor();
}

CGPoint roleCentre(CGRect rect) {
    return CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect));
}

}  // namespace

std::shared_ptr<ZUNGameRoleView> ZUNGameRoleView::create(CGRect frame) {
    auto view = std::make_shared<ZUNGameRoleView>(PassKey<ZUNGameRoleView>(), frame);
    view->setup();
    return view;
}

ZUNGameRoleView::ZUNGameRoleView(PassKey<ZUNGameRoleView>, CGRect frame) : UIView(frame) {}

ZUNGameRoleView::~ZUNGameRoleView() = default;

void ZUNGameRoleView::setup() {
    css_ = ZUNStyleSheet::currentStyleSheet();
    currentSelect_ = -1;
    setupBackgroundLevel();
    setupIdentifiers();
    roleBackgroundView_ = std::make_shared<UIView>();
    roleBackgroundView_->setUserInteractionEnabled(false);
    addSubview(roleBackgroundView_);
    ConstraintBuilder::make(roleBackgroundView_, [&](ConstraintMaker& make) { make.edges().equalTo(this); });
    setupRoles();
}

void ZUNGameRoleView::setupBackgroundLevel() {
    const auto disc = [](const std::shared_ptr<CALayer>& layer, CGFloat diameter) {
        layer->setBounds(CGRectMake(0, 0, diameter, diameter));
        layer->setCornerRadius(diameter / 2);
        layer->setMasksToBounds(true);
    };
    backgroundLevel1_ = CALayer::layer();
    disc(backgroundLevel1_, roleUnits(520));
    backgroundLevel1_->setFrame(CGRectMake(0, 0, roleUnits(520), roleUnits(520)));
    backgroundLevel1_->setBackgroundColor(roleCGColor(colorWithHexString(kDefaultSecondColor, 0.1)));
    backgroundLevel2_ = std::make_shared<CAGradientLayer>();
    disc(backgroundLevel2_, roleUnits(364));
    backgroundLevel2_->setStartPoint(CGPointMake(0.5, 0));
    backgroundLevel2_->setEndPoint(CGPointMake(0.5, 1));
    backgroundLevel2_->setColors(
        {roleCGColor(colorWithHexString(kDefaultFirstColor)), roleCGColor(colorWithHexString(kDefaultSecondColor))});
    backgroundLevel3_ = CALayer::layer();
    disc(backgroundLevel3_, roleUnits(248));
    backgroundLevel3_->setBackgroundColor(roleCGColor(UIColor::colorWithWhite(0, 0.04)));
    const CGPoint centre = roleCentre(backgroundLevel1_->frame());
    backgroundLevel2_->setPosition(centre);
    backgroundLevel3_->setPosition(centre);
    layer()->addSublayer(backgroundLevel1_);
    layer()->addSublayer(backgroundLevel2_);
    layer()->addSublayer(backgroundLevel3_);
}

void ZUNGameRoleView::setupIdentifiers() {
    const auto label = [](const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color) {
        auto made = std::make_shared<UILabel>();
        made->setFont(font);
        made->setTextColor(color);
        made->setTextAlignment(NSTextAlignmentCenter);
        return made;
    };
    serverAreaLabel_ = label(css_->fontOfH4(), css_->colorOfLighterText());
    levelLabel_ = label(css_->fontOfH4(), css_->colorOfLighterText());
    nicknameLabel_ = label(css_->fontOfBoldH2(), css_->colorOfLighterText());

    upBangTextField_ = std::make_shared<UITextField>();
    upBangTextField_->setText(std::string("榜上有名"));
    upBangTextField_->setFont(css_->fontOfH4());
    upBangTextField_->setTextColor(css_->colorOfLighterText());
    upBangTextField_->setHidden(true);
    upBangTextField_->setDelegate(self<ZUNGameRoleView>());
    upBangTextField_->layer()->setCornerRadius(roleUnits(22));
    upBangTextField_->setClipsToBounds(true);
    upBangTextField_->setBackgroundColor(UIColor::colorWithWhite(0, 0.05));
    auto badge = std::make_shared<UIImageView>(UIImage::imageNamed("ic_badge_onboard"));
    badge->setFrame(CGRectMake(0, 0, roleUnits(55), roleUnits(45)));
    badge->setContentMode(UIViewContentModeCenter);
    upBangTextField_->setLeftView(badge);
    upBangTextField_->setLeftViewMode(UITextFieldViewMode::Always);

    addSubview(serverAreaLabel_);
    addSubview(levelLabel_);
    addSubview(upBangTextField_);
    addSubview(nicknameLabel_);

    const CGFloat badgeTextWidth =
        boundingRectWithSize("榜上有名", CGSizeMake(std::numeric_limits<CGFloat>::max(), roleUnits(28)),
                             NSStringDrawingUsesLineFragmentOrigin, {{NSFontAttributeName, css_->fontOfH4()}})
            .size.width;
    ConstraintBuilder::make(serverAreaLabel_, [&](ConstraintMaker& make) { make.center().equalTo(this); });
    ConstraintBuilder::make(levelLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.bottom().equalTo(ViewAttribute::top(serverAreaLabel_)).offset(-roleUnits(8));
    });
    ConstraintBuilder::make(nicknameLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.bottom().equalTo(ViewAttribute::top(levelLabel_)).offset(-roleUnits(4));
    });
    ConstraintBuilder::make(upBangTextField_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(this);
        make.top().equalTo(ViewAttribute::bottom(serverAreaLabel_)).offset(roleUnits(17));
        make.height().equalTo(roleUnits(45));
        make.width().equalTo(badgeTextWidth + roleUnits(55) + roleUnits(20));
    });
}

void ZUNGameRoleView::setupRoles() {
    const CGFloat side = roleUnits(96);
    const auto placeholder = zun_defaultPlaceholderImageWithColor(css_->defaultPlaceholderLightForegroundColor(),
                                                                  CGSizeMake(roleUnits(70), roleUnits(70)));
    for (int i = 0; i < 4; ++i) {
        auto card = CALayer::layer();
        card->setBounds(CGRectMake(0, 0, side, side));
        card->setCornerRadius(side / 2);
        card->setMasksToBounds(true);
        card->setBorderWidth(roleUnits(5));
        card->setBorderColor(roleCGColor(colorWithHexString("#f9f9f9")));
        card->setContentsScale(UIScreen::mainScreen()->scale());
        card->setContentsGravity(kCAGravityResizeAspectFill);
        if (placeholder) card->setContentsImage(placeholder->CGImage());
        auto mask = CALayer::layer();
        mask->setFrame(CGRectMake(0, 0, side, side));
        mask->setBackgroundColor(roleCGColor(css_->colorOfHighlightedMaskOnLightBackground()));
        mask->setHidden(true);
        card->addSublayer(mask);
        card->setName(std::to_string(i));
        if (i == 0) card->setTransform(CATransform3DMakeScale(kTopCardScale, kTopCardScale, 1));
        roleBackgroundView_->layer()->addSublayer(card);
        roleLayers_.push_back(card);
    }
}

const std::vector<std::vector<ZUNGameRoleView::Slot>>& ZUNGameRoleView::roles() {
    if (!roles_.empty()) return roles_;
    constexpr double pi = std::numbers::pi;
    const std::vector<std::vector<double>> angles = {
        {3 * pi / 2},
        {3 * pi / 2, pi / 2},
        {3 * pi / 2, 3 * pi / 4, pi / 4},
        {3 * pi / 2, 3 * pi / 4, pi / 2, pi / 4},
    };
    for (const auto& list : angles) {
        std::vector<Slot> slots;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Slot slot;
            slot.role = roleLayers_[i];
            slot.angle = list[i];
            const auto index = static_cast<std::size_t>(maxIndexForValidateRoleInfo(static_cast<NSInteger>(i)));
            if (index < rolesInfo_.size()) slot.info = rolesInfo_[index];
            slots.push_back(std::move(slot));
        }
        roles_.push_back(std::move(slots));
    }
    return roles_;
}

std::vector<ZUNGameRoleView::Slot>& ZUNGameRoleView::slotsInUse() {
    roles();
    const NSInteger k = std::clamp<NSInteger>(roleCount_, 1, 4);
    return roles_[static_cast<std::size_t>(k - 1)];
}

NSInteger ZUNGameRoleView::maxIndexForValidateRoleInfo(NSInteger index) const {
    return index >= 0 && index < roleCount_ ? index : 0;
}

std::vector<ZUNGameRoleView::Slot>& ZUNGameRoleView::shiftArrayWithOne(std::vector<Slot>& array) {
    if (array.empty()) return array;
    Slot last = std::move(array.back());
    array.pop_back();
    array.insert(array.begin(), std::move(last));
    return array;
}

void ZUNGameRoleView::setRoleCount(NSInteger count) {
    roleCount_ = count;
    for (std::size_t i = 0; i < roleLayers_.size(); ++i) roleLayers_[i]->setHidden(static_cast<NSInteger>(i) >= count);
    setupRolePosition();
}

void ZUNGameRoleView::setupRolePosition() {
    if (roleCount_ <= 0) return;
    const CGRect middle = backgroundLevel2_->frame();
    const CGPoint c = roleCentre(middle);
    const CGFloat r = middle.size.width / 2;
    const CGFloat side = roleUnits(96);
    for (const Slot& slot : slotsInUse()) {
        slot.role->setPosition(CGPointMake(c.x + r * std::cos(slot.angle), c.y + r * std::sin(slot.angle)));
        if (!slot.role->sublayers().empty()) slot.role->sublayers().front()->setFrame(CGRectMake(0, 0, side, side));
    }
}

void ZUNGameRoleView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGPoint centre = roleCentre(bounds());
    backgroundLevel1_->setPosition(centre);
    backgroundLevel2_->setPosition(centre);
    backgroundLevel3_->setPosition(centre);
    setupRolePosition();
}

void ZUNGameRoleView::updateTextInfo(const std::optional<ZUNGameRoleViewRole>& info) {
    if (!info || !info->role) return;
    const ZUNBaseRoleModel& role = *info->role;
    nicknameLabel_->setText(role.name);
    levelLabel_->setText(role.levelString);
    serverAreaLabel_->setText(role.server);
    upBangTextField_->setHidden(!info->onBoard);
}

void ZUNGameRoleView::setRolesInfo(std::vector<ZUNGameRoleViewRole> roles) {
    ZUN_ASSERT_MAIN_THREAD();
    rolesInfo_ = std::move(roles);
    setRoleCount(rolesInfo_.size() > 3 ? 4 : static_cast<NSInteger>(rolesInfo_.size()));
    if (rolesInfo_.empty()) return;
    updateTextInfo(rolesInfo_.front());
    std::weak_ptr<ZUNGameRoleView> weak = self<ZUNGameRoleView>();
    for (NSInteger i = 0; i < roleCount_; ++i) {
        const auto& card = roleLayers_[static_cast<std::size_t>(i)];
        if (i == roleCount_ - 1 && roleCount_ == 4) {
            card->setContentsGravity(kCAGravityCenter);
            const auto more = UIImage::imageNamed("btn_charactar_more");
            card->setContentsImage(more ? more->CGImage() : CGImageRef());
            continue;
        }
        const auto& role = rolesInfo_[static_cast<std::size_t>(i)].role;
        if (!role || !role->icon) continue;
        const auto url = NSURL::URLWithString(*role->icon);
        if (!url) continue;
        ZUNWebImageManager::sharedManager()->downloadImageWithURL(
            url, 0, nullptr,
            [weak, i](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, bool finished,
                      const std::optional<NSURL>&) {
                auto view = weak.lock();
                if (!view || !image || !finished) return;
                const auto& layer = view->roleLayers_[static_cast<std::size_t>(i)];
                layer->setContentsGravity(kCAGravityResizeAspectFill);
                if (auto upright = fixOrientation(image)) layer->setContentsImage(upright->CGImage());
            });
    }
}

void ZUNGameRoleView::setGradientColors(const std::vector<std::string>& colors) {
    if (colors.size() < 2) return;
    const auto c0 = colorWithHexString(colors[0]);
    const auto c1 = colorWithHexString(colors[1]);
    backgroundLevel1_->setBackgroundColor(roleCGColor(c1 ? c1->colorWithAlphaComponent(0.1) : nullptr));
    backgroundLevel2_->setColors({roleCGColor(c0), roleCGColor(c1)});
    if (roleCount_ == 4) roleLayers_[3]->setBackgroundColor(roleCGColor(c1));
}

void ZUNGameRoleView::roleAnimateWithCount(NSInteger count, NSInteger currentSelectIndex,
                                           std::function<void()> completeBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    if (count <= 0 || count > 4 || currentSelectIndex < 0 || currentSelectIndex >= count) {
        if (completeBlock) completeBlock();
        return;
    }
    roles();
    const auto n = static_cast<std::size_t>(count);
    const auto s = static_cast<std::size_t>(currentSelectIndex);
    std::vector<Slot>& slots = roles_[n - 1];
    std::vector<double> angles;
    for (const Slot& slot : slots) angles.push_back(slot.angle);

    const CGRect middle = backgroundLevel2_->frame();
    const CGPoint c = roleCentre(middle);
    const CGFloat r = middle.size.width / 2;
    std::vector<CGPath> paths;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + n - s) % n;
        CGPath path;
        // Decreasing angles: counter-clockwise on screen for every card.
        path.addArc(c, r, angles[i], angles[j], true);
        paths.push_back(std::move(path));
        slots[i].angle = angles[j];
    }

    rotating_ = true;
    const auto scaled = CATransform3DMakeScale(kTopCardScale, kTopCardScale, 1);
    std::weak_ptr<ZUNGameRoleView> weak = self<ZUNGameRoleView>();
    CATransaction::begin();
    CATransaction::setCompletionBlock([weak, n, s, completeBlock] {
        auto view = weak.lock();
        if (!view) return;
        std::vector<Slot>& list = view->roles_[n - 1];
        CATransaction::begin();
        CATransaction::setDisableActions(true);
        view->setupRolePosition();
        for (std::size_t i = 0; i < n; ++i) {
            list[i].role->setTransform(i == s ? CATransform3DMakeScale(kTopCardScale, kTopCardScale, 1)
                                              : CATransform3DIdentity);
        }
        CATransaction::commit();
        if (n > s) {
            for (std::size_t k = 0; k < n - s; ++k) shiftArrayWithOne(list);
        }
        view->rotating_ = false;
        if (completeBlock) completeBlock();
    });
    for (std::size_t i = 0; i < n; ++i) {
        auto position = CAKeyframeAnimation::animationWithKeyPath("position");
        position->path = paths[i];
        position->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
        auto transform = CAKeyframeAnimation::animationWithKeyPath("transform");
        if (i == 0) {
            transform->values = {scaled, CATransform3DIdentity};
        } else if (i == s) {
            transform->values = {CATransform3DIdentity, scaled};
        } else {
            transform->values = {CATransform3DIdentity, CATransform3DIdentity};
        }
        transform->keyTimes = {0, 1};
        transform->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
        auto group = std::make_shared<CAAnimationGroup>();
        group->duration = kRoleTurnDuration;
        group->animations = {position, transform};
        slots[i].role->addAnimation(group);
    }
    CATransaction::commit();
}

CGRect ZUNGameRoleView::moreRoleLayerRect() {
    for (const Slot& slot : slotsInUse()) {
        if (slot.role->name() == "3") return slot.role->frame();
    }
    return CGRectZero;
}

NSInteger ZUNGameRoleView::slotForTouches(const Touches& touches) {
    if (touches.empty()) return -1;
    const CGPoint point = touches.front()->locationInView(self<ZUNGameRoleView>());
    const auto superlayer = layer()->superlayer();
    const CGPoint inSuper = superlayer ? layer()->convertPoint(point, superlayer.get()) : point;
    const auto hit = layer()->hitTest(inSuper);
    if (!hit) return -1;
    const auto& slots = slotsInUse();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& card = slots[i].role;
        if (card == hit || (!card->sublayers().empty() && card->sublayers().front() == hit)) {
            return static_cast<NSInteger>(i);
        }
    }
    return -1;
}

void ZUNGameRoleView::hideMaskOfSlot(NSInteger slot) {
    const auto& slots = slotsInUse();
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return;
    const auto& card = slots[static_cast<std::size_t>(slot)].role;
    if (!card->sublayers().empty()) card->sublayers().front()->setHidden(true);
}

void ZUNGameRoleView::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (roleCount_ <= 0) {
        UIView::touchesBegan(touches, event);
        return;
    }
    if (rotating_) return;
    const NSInteger slot = slotForTouches(touches);
    if (slot <= 0) return;
    currentSelect_ = slot;
    const auto& card = slotsInUse()[static_cast<std::size_t>(slot)].role;
    if (!card->sublayers().empty()) card->sublayers().front()->setHidden(false);
}

void ZUNGameRoleView::touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (roleCount_ <= 0) {
        UIView::touchesEnded(touches, event);
        return;
    }
    if (currentSelect_ >= 1 && currentSelect_ <= 3) hideMaskOfSlot(currentSelect_);
    const NSInteger slot = rotating_ ? -1 : slotForTouches(touches);
    if (slot > 0 && slot == currentSelect_) {
        currentSelect_ = -1;
        const Slot& tapped = slotsInUse()[static_cast<std::size_t>(slot)];
        if (tapped.role->name() == "3") {
            if (showMoreAction) showMoreAction();
            return;
        }
        const std::optional<ZUNGameRoleViewRole> info = tapped.info;
        std::weak_ptr<ZUNGameRoleView> weak = self<ZUNGameRoleView>();
        roleAnimateWithCount(roleCount_, slot, bindWeak(weak, &ZUNGameRoleView::updateTextInfo, info));
        return;
    }
    UIView::touchesEnded(touches, event);
}

void ZUNGameRoleView::touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    UIView::touchesCancelled(touches, event);
    if (currentSelect_ >= 1 && currentSelect_ <= 3) hideMaskOfSlot(currentSelect_);
    currentSelect_ = -1;
}
