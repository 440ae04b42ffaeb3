#include "Sections/Zones/Page/ZUNSAHeaderGameCollectionViewCellController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/CALayer+ZUNShake.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNIconImageView.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Sections/Zones/Page/ZUNSAPageNotifications.h"
#include "Sections/Zones/Page/ZUNSAPageSupport.h"
#include "Sections/Zones/SingleGame/ZUNSAHeaderEntranceButton.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

bool loggedIn() {
    return ZUNLoginManager::manager()->currentUser() != nullptr;
}

// The transform that carries view from onto view to: a scale, then the move
// from one centre to the other.
CGAffineTransform transformCarrying(const UIView& from, const UIView& to, bool scale) {
    const CGRect a = from.frame();
    const CGRect b = to.frame();
    const CGFloat factor = scale && a.size.height > 0 ? b.size.height / a.size.height : 1;
    CGAffineTransform transform =
        CGAffineTransformMakeTranslation(CGRectGetMidX(b) - CGRectGetMidX(a), CGRectGetMidY(b) - CGRectGetMidY(a));
    return CGAffineTransformScale(transform, factor, factor);
}

}  // namespace

// ---- Role cell ----

ZUNSARoleCollectionViewCell::ZUNSARoleCollectionViewCell(CGRect frame) : ZUNBaseCollectionViewCell(frame) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    iconImageView_ = std::make_shared<ZUNIconImageView>();
    iconImageView_->setBorderWidth(1);
    setSyncFromDisk(*iconImageView_->contentImageView(), true);
    nameLabel_ = std::make_shared<UILabel>();
    levelLabel_ = std::make_shared<UILabel>();
    for (const auto& label : {nameLabel_, levelLabel_}) {
        label->setFont(css->fontOfH4());
        label->setTextColor(css->colorOfLighterText());
    }
    auto content = contentView();
    content->addSubview(iconImageView_);
    content->addSubview(nameLabel_);
    content->addSubview(levelLabel_);
    const CGFloat side = ZUNStyleSheet::designLength(120);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(content);
        make.top().equalTo(content).offset(ZUNStyleSheet::designLength(20));
        make.width().height().equalTo(side);
    });
    ConstraintBuilder::make(nameLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(content);
        make.top().equalTo(ViewAttribute::bottom(iconImageView_)).offset(ZUNStyleSheet::designLength(12));
    });
    ConstraintBuilder::make(levelLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(content);
        make.top().equalTo(ViewAttribute::bottom(nameLabel_)).offset(ZUNStyleSheet::designLength(4));
    });
}

void ZUNSARoleCollectionViewCell::updateCellInfoForData(const std::shared_ptr<NSObject>& data) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNBaseCollectionViewCell::updateCellInfoForData(data);
    auto role = std::dynamic_pointer_cast<ZUNSARoleModel>(data);
    if (!role) return;
    role_ = role;
    nameLabel_->setText(role->name);
    levelLabel_->setText(role->levelString);
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_->contentImageView(), zun_URLOfText(role->icon),
                                                   ZUNDefaultPlaceholderSize(2));
}

// ---- Panel ----

ZUNSAHeaderGameCollectionViewCellController::ZUNSAHeaderGameCollectionViewCellController(
    PassKey<ZUNSAHeaderGameCollectionViewCellController>) {}
ZUNSAHeaderGameCollectionViewCellController::~ZUNSAHeaderGameCollectionViewCellController() = default;

std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController> ZUNSAHeaderGameCollectionViewCellController::init() {
    ZUN_ASSERT_MAIN_THREAD();
    auto panel = std::make_shared<ZUNSAHeaderGameCollectionViewCellController>(
        PassKey<ZUNSAHeaderGameCollectionViewCellController>());
    panel->view();
    return panel;
}

void ZUNSAHeaderGameCollectionViewCellController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNContainerViewController::viewDidLoad();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak =
        self<ZUNSAHeaderGameCollectionViewCellController>();

    gameTitleLabel_ = std::make_shared<UILabel>();
    gameTitleLabel_->setTextColor(css->colorOfLighterText());
    gameTitleLabel_->setFont(css->fontOfBoldH2());
    root->addSubview(gameTitleLabel_);
    ConstraintBuilder::make(gameTitleLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(root).offset(ZUNStyleSheet::designLength(66));
        make.centerX().equalTo(root);
    });

    iconImageView_ = std::make_shared<ZUNIconImageView>();
    iconImageView_->setUserInteractionEnabled(true);
    iconImageView_->layer()->setSpeed(2);  // the press and release springs run twice as fast
    setSyncFromDisk(*iconImageView_->contentImageView(), true);
    root->addSubview(iconImageView_);
    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(ZUNStyleSheet::designLength(292));
        make.top().equalTo(ViewAttribute::bottom(gameTitleLabel_)).offset(ZUNStyleSheet::designLength(35));
        make.centerX().equalTo(ViewAttribute::centerX(gameTitleLabel_));
    });
    iconPress_ = std::make_shared<UILongPressGestureRecognizer>();
    iconPress_->setMinimumPressDuration(0);
    iconPress_->addTarget(nullptr, bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::pressOnIconImageView));
    iconImageView_->addGestureRecognizer(iconPress_);

    tipLabel_ = std::make_shared<UILabel>();
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setTextAlignment(NSTextAlignmentCenter);
    tipLabel_->setTextColor(css->colorOfLighterText());
    tipLabel_->setFont(css->fontOfH5());
    root->addSubview(tipLabel_);
    ConstraintBuilder::make(tipLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(iconImageView_)).offset(ZUNStyleSheet::designLength(35));
        make.centerX().equalTo(ViewAttribute::centerX(iconImageView_));
    });
    loginButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyleWithTintColor(*loginButton_, *UIColor::whiteColor());
    zun_addTransitionToNormalStateBehavior(*loginButton_);
    loginButton_->setTitle("登录", UIControlStateNormal);
    loginButton_->titleLabel()->setFont(css->fontOfH5());
    loginButton_->addTarget(nullptr, bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::tapLoginButton),
                            UIControlEventTouchUpInside);
    root->addSubview(loginButton_);
    ConstraintBuilder::make(loginButton_, [&](ConstraintMaker& make) {
        make.width().equalTo(ZUNStyleSheet::designLength(102));
        make.height().equalTo(ZUNStyleSheet::designLength(48));
        make.top().equalTo(ViewAttribute::bottom(tipLabel_)).offset(ZUNStyleSheet::designLength(6));
        make.centerX().equalTo(ViewAttribute::centerX(tipLabel_));
    });

    roleNameLabel_ = std::make_shared<UILabel>();
    levelLabel_ = std::make_shared<UILabel>();
    for (const auto& label : {roleNameLabel_, levelLabel_}) {
        label->setTextColor(css->colorOfLighterText());
        label->setFont(css->fontOfH4());
        label->setUserInteractionEnabled(true);
        auto press = std::make_shared<UILongPressGestureRecognizer>();
        press->setMinimumPressDuration(0);
        press->addTarget(nullptr, bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::pressOnRoleInfoLabel));
        label->addGestureRecognizer(press);
        root->addSubview(label);
    }
    ConstraintBuilder::make(roleNameLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(iconImageView_)).offset(ZUNStyleSheet::designLength(35));
        make.centerX().equalTo(ViewAttribute::centerX(iconImageView_));
    });
    ConstraintBuilder::make(levelLabel_, [&](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(roleNameLabel_)).offset(ZUNStyleSheet::designLength(16));
        make.centerX().equalTo(ViewAttribute::centerX(roleNameLabel_));
    });
    changeRoleButton_ = std::make_shared<ZUNDropdownButton>();
    changeRoleButton_->setBackgroundColor(UIColor::clearColor());
    changeRoleButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    changeRoleButton_->setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
    changeRoleButton_->setShowsTouchWhenHighlighted(true);
    changeRoleButton_->setDropdownImage(UIImage::imageNamed("zun_icon_arrowdown"));
    changeRoleButton_->setDirection(2);
    changeRoleButton_->addTarget(nullptr, bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::switchShowRoles),
                                 UIControlEventTouchUpInside);
    root->addSubview(changeRoleButton_);
    ConstraintBuilder::make(changeRoleButton_, [&](ConstraintMaker& make) {
        make.width().height().equalTo(ZUNStyleSheet::designLength(44));
        make.centerY().equalTo(ViewAttribute::centerY(roleNameLabel_));
        make.left().equalTo(ViewAttribute::right(roleNameLabel_)).offset(ZUNStyleSheet::designLength(10));
    });

    entrancesContainerView_ = std::make_shared<ZUNSAArcMenuView>(root->bounds());
    entrancesContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    entrancesContainerView_->setDelegate(self<ZUNSAHeaderGameCollectionViewCellController>());
    root->addSubview(entrancesContainerView_);

    setShowRoles(false);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setSectionInset(UIEdgeInsetsZero);
    rolesCollectionView_ = UICollectionView::initWithFrame(
        CGRectMake(0, ZUNStyleSheet::designLength(644), ZUNSAPageScreenWidth(), ZUNStyleSheet::designLength(250)),
        layout);
    rolesCollectionView_->setPagingEnabled(true);
    rolesCollectionView_->setShowsHorizontalScrollIndicator(false);
    rolesCollectionView_->setClipsToBounds(false);
    rolesCollectionView_->setBackgroundColor(UIColor::clearColor());
    rolesCollectionView_->setHidden(true);
    rolesCollectionView_->registerClass<ZUNSARoleCollectionViewCell>(ZUNSARoleCollectionViewCell::kReuseIdentifier);
    rolesCollectionView_->setDataSource(self<ZUNSAHeaderGameCollectionViewCellController>());
    rolesCollectionView_->setDelegate(self<ZUNSAHeaderGameCollectionViewCellController>());
    root->addSubview(rolesCollectionView_);

    pageControl_ = std::make_shared<UIPageControl>();
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setHidesForSinglePage(false);
    pageControl_->setHidden(true);
    root->addSubview(pageControl_);
    ConstraintBuilder::make(pageControl_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.centerY().equalTo(ViewAttribute::bottom(root)).offset(-ZUNStyleSheet::designLength(40));
    });
    registerPeek();
}

void ZUNSAHeaderGameCollectionViewCellController::registerPeek() {
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return;
    previewingContext_ = registerForPreviewingWithDelegate(self<ZUNSAHeaderGameCollectionViewCellController>(), view());
}

void ZUNSAHeaderGameCollectionViewCellController::setShowRoles(bool show) {
    showRoles_ = show;
    if (showRolesChanged) showRolesChanged(show);
}

void ZUNSAHeaderGameCollectionViewCellController::setGame(const std::shared_ptr<ZUNSAGameModel>& game) {
    ZUN_ASSERT_MAIN_THREAD();
    view();
    game_ = game;
    filterRoles_.reset();
    gameTitleLabel_->setText(game ? game->name : std::nullopt);
    updateIconImage();
    updateTipLabelAndLoginButton();
    updateRoleInfoViews();
    entrancesContainerView_->reloadData();
    updateChangeRolesViews();
}

void ZUNSAHeaderGameCollectionViewCellController::updateIconImage() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!game_) return;
    std::optional<std::string> url = game_->defaultAvatar;
    if (!game_->roles.empty()) {
        if (auto role = ZUNCurrentPlayerManager::manager()->roleForGameCode(game_->code)) url = role->icon;
    }
    zun_setImageWithLightDefaultPlaceholderWithURL(iconImageView_->contentImageView(), zun_URLOfText(url),
                                                   ZUNDefaultPlaceholderSize(0));
}

void ZUNSAHeaderGameCollectionViewCellController::updateTipLabelAndLoginButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool hasRoles = game_ && !game_->roles.empty();
    if (!loggedIn()) {
        tipLabel_->setHidden(false);
        tipLabel_->setText(std::string(kLoginTip));
        loginButton_->setHidden(false);
        return;
    }
    loginButton_->setHidden(true);
    tipLabel_->setHidden(hasRoles);
    if (!hasRoles) tipLabel_->setText(std::string(game_ && game_->supportRole ? kGoPlayTip : kNoDataTip));
}

void ZUNSAHeaderGameCollectionViewCellController::updateRoleInfoViews() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool shown = loggedIn() && game_ && !game_->roles.empty();
    roleNameLabel_->setHidden(!shown);
    levelLabel_->setHidden(!shown);
    changeRoleButton_->setHidden(!shown || game_->roles.size() < 2);
    if (!shown) return;
    auto role = ZUNCurrentPlayerManager::manager()->roleForGameCode(game_->code);
    roleNameLabel_->setText(role ? role->name : std::nullopt);
    levelLabel_->setText(role ? role->levelString : std::nullopt);
}

void ZUNSAHeaderGameCollectionViewCellController::updateChangeRolesViews() {
    ZUN_ASSERT_MAIN_THREAD();
    const long roles = game_ ? static_cast<long>(game_->roles.size()) : 0;
    pageControl_->setNumberOfPages((roles + 1) / 3);
    rolesCollectionView_->reloadData();
}

void ZUNSAHeaderGameCollectionViewCellController::tapLoginButton() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<ZUNSAHeaderGameCollectionViewCellController>(), nullptr, nullptr);
}

void ZUNSAHeaderGameCollectionViewCellController::selectRole() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!loggedIn()) {
        tapLoginButton();
        return;
    }
    auto role = game_ ? ZUNCurrentPlayerManager::manager()->roleForGameCode(game_->code) : nullptr;
    if (!role) {
        zun_inflexibleShake(tipLabel_->layer());
        return;
    }
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak =
        self<ZUNSAHeaderGameCollectionViewCellController>();
    const Json entry = role->entry;
    dispatch_async(dispatch_get_main_queue(), [weak, entry] {
        if (auto panel = weak.lock()) ZUNEntryHandler::handler()->processEntry(entry, panel);
    });
}

void ZUNSAHeaderGameCollectionViewCellController::switchShowRoles() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!game_ || game_->roles.size() <= 1) return;
    if (showRoles_) {
        playHideRolesAnimation();
    } else {
        playShowRolesAnimation();
    }
}

std::shared_ptr<UIImageView> ZUNSAHeaderGameCollectionViewCellController::copyFromView(
    const std::shared_ptr<UIView>& source) {
    ZUN_ASSERT_MAIN_THREAD();
    auto snapshot = std::make_shared<UIImageView>(imageWithView(source));
    const auto image = snapshot->image();
    snapshot->setFrame(image && source ? view()->convertRectFrom(source->bounds(), source) : CGRectZero);
    snapshot->setBackgroundColor(UIColor::clearColor());
    return snapshot;
}

void ZUNSAHeaderGameCollectionViewCellController::playShowRolesAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    setShowRoles(true);
    changeRoleButton_->setDirection(0, true);
    if (pageControl_->numberOfPages() >= 2) pageControl_->setHidden(false);
    auto root = view();
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    auto arcSnapshot = copyFromView(entrancesContainerView_);
    root->addSubview(arcSnapshot);
    entrancesContainerView_->setHidden(true);
    UIView::animateWithDuration(
        0.5,
        [arcSnapshot, height] {
            CGPoint centre = arcSnapshot->center();
            arcSnapshot->setCenter(CGPointMake(centre.x, centre.y + height));
        },
        [arcSnapshot](bool) { arcSnapshot->removeFromSuperview(); });
    rolesCollectionView_->layoutIfNeeded();
    const auto cells = rolesCollectionView_->visibleCells();
    if (cells.empty()) {
        rolesCollectionView_->setHidden(false);
        return;
    }
    auto remaining = std::make_shared<size_t>(cells.size());
    std::weak_ptr<UICollectionView> list = rolesCollectionView_;
    for (const auto& cell : cells) {
        auto snapshot = copyFromView(cell);
        snapshot->setAlpha(0);
        root->addSubview(snapshot);
        UIView::animateWithDuration(
            0.5, [snapshot] { snapshot->setAlpha(1); },
            [snapshot, remaining, list](bool) {
                snapshot->removeFromSuperview();
                if (--*remaining == 0) {
                    if (auto rolesList = list.lock()) rolesList->setHidden(false);
                }
            });
    }
}

void ZUNSAHeaderGameCollectionViewCellController::playHideRolesAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    setShowRoles(false);
    changeRoleButton_->setDirection(2, true);
    pageControl_->setHidden(true);
    entrancesContainerView_->setHidden(false);
    auto root = view();
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    for (long i = 0; i < entrancesContainerView_->numberOfMenuButtons(); ++i) {
        std::vector<std::shared_ptr<UIView>> views;
        if (auto button = entrancesContainerView_->menuButtonAtIndex(i)) views.push_back(button);
        if (auto label = entrancesContainerView_->menuTitleLabelAtIndex(i)) views.push_back(label);
        for (const auto& item : views) {
            item->setHidden(true);
            auto snapshot = copyFromView(item);
            const CGRect target = snapshot->frame();
            CGRect start = target;
            start.origin.y += height;
            snapshot->setFrame(start);
            root->addSubview(snapshot);
            CGRect overshoot = target;
            overshoot.origin.y -= ZUNStyleSheet::designLength(30);
            UIView::animateWithDuration(
                0.5, (i + 1) * 0.1, UIViewAnimationOptionCurveEaseOut,
                [snapshot, overshoot] { snapshot->setFrame(overshoot); },
                [snapshot, target, item](bool) {
                    UIView::animateWithDuration(
                        0.1, [snapshot, target] { snapshot->setFrame(target); },
                        [snapshot, item](bool) {
                            item->setHidden(false);
                            snapshot->removeFromSuperview();
                        });
                });
        }
    }
    const auto cells = rolesCollectionView_->visibleCells();
    rolesCollectionView_->setHidden(true);
    for (const auto& cell : cells) {
        auto snapshot = copyFromView(cell);
        root->addSubview(snapshot);
        UIView::animateWithDuration(
            0.5,
            [snapshot] {
                snapshot->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
                snapshot->setAlpha(0);
            },
            [snapshot](bool) { snapshot->removeFromSuperview(); });
    }
}

void ZUNSAHeaderGameCollectionViewCellController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNContainerViewController::viewDidDisappear(animated);
    if (showRoles_) switchShowRoles();
}

void ZUNSAHeaderGameCollectionViewCellController::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    filterRoles_.reset();
}

// ---- Icon and role line presses ----

void ZUNSAHeaderGameCollectionViewCellController::pressOnIconImageView(
    const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recognizer) return;
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak =
        self<ZUNSAHeaderGameCollectionViewCellController>();
    switch (recognizer->state()) {
        case UIGestureRecognizerStateBegan:
            playIconImageViewScaleToLargeAnimationWithCompletion(nullptr);
            break;
        case UIGestureRecognizerStateEnded:
            playIconImageViewScaleNormalizeAnimationWithCompletion(
                bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::selectRole));
            break;
        case UIGestureRecognizerStateCancelled:
            playIconImageViewScaleNormalizeAnimationWithCompletion(nullptr);
            break;
        default:
            break;
    }
}

void ZUNSAHeaderGameCollectionViewCellController::playIconImageViewScaleToLargeAnimationWithCompletion(
    std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto spring = SpringPropertyAnimation::animation();
    spring->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
    spring->toValue = CGPointMake(1.1, 1.1);
    spring->setBounciness(10);
    spring->setSpeed(20);
    if (completion) {
        spring->completionBlock = [completion](const std::shared_ptr<PropertyAnimation>&, bool) { completion(); };
    }
    addPropertyAnimation(iconImageView_->layer(), spring, kScaleAnimationKey);
}

void ZUNSAHeaderGameCollectionViewCellController::playIconImageViewScaleNormalizeAnimationWithCompletion(
    std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto application = UIApplication::sharedApplication();
    application->beginIgnoringInteractionEvents();
    const auto shown = iconImageView_->layer()->presentationLayer();
    const double scale = shown ? shown->transform().m11 : iconImageView_->layer()->transform().m11;
    auto grow = BasicPropertyAnimation::animation();
    grow->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
    grow->toValue = CGPointMake(static_cast<float>(1.1), static_cast<float>(1.1));
    grow->duration = std::max(0.0, (1.2 - scale) * 0.1 / 0.2);
    std::weak_ptr<CALayer> layer = iconImageView_->layer();
    grow->completionBlock = [layer, completion](const std::shared_ptr<PropertyAnimation>&, bool) {
        auto settle = SpringPropertyAnimation::animation();
        settle->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
        settle->toValue = CGPointMake(1.0, 1.0);
        settle->setBounciness(4);
        settle->setSpeed(20);
        settle->completionBlock = [completion](const std::shared_ptr<PropertyAnimation>&, bool) {
            UIApplication::sharedApplication()->endIgnoringInteractionEvents();
            if (completion) completion();
        };
        if (auto target = layer.lock()) {
            addPropertyAnimation(target, settle, kScaleAnimationKey);
        } else {
            settle->completionBlock(settle, false);
        }
    };
    addPropertyAnimation(iconImageView_->layer(), grow, kScaleAnimationKey);
}

void ZUNSAHeaderGameCollectionViewCellController::pressOnRoleInfoLabel(
    const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recognizer) return;
    switch (recognizer->state()) {
        case UIGestureRecognizerStateBegan:
            changeRoleButton_->setHighlighted(true);
            break;
        case UIGestureRecognizerStateCancelled:
            changeRoleButton_->setHighlighted(false);
            break;
        case UIGestureRecognizerStateEnded:
            changeRoleButton_->setHighlighted(false);
            switchShowRoles();
            break;
        default:
            break;
    }
}

// ---- Entrances ----

std::vector<std::shared_ptr<ZUNSAHeaderEntranceItemModel>> ZUNSAHeaderGameCollectionViewCellController::entranceItems()
    const {
    if (!game_) return {};
    auto role = ZUNCurrentPlayerManager::manager()->roleForGameCode(game_->code);
    if (!role) role = game_->common;
    if (!role || !role->entrances) return {};
    return role->entrances->entranceItems;
}

long ZUNSAHeaderGameCollectionViewCellController::numberOfMenuButtonsInArcMenuView(ZUNSAArcMenuView&) {
    return static_cast<long>(entranceItems().size());
}

std::shared_ptr<UIView> ZUNSAHeaderGameCollectionViewCellController::arcMenuViewMenuButtonAtIndex(ZUNSAArcMenuView&,
                                                                                                  long index) {
    const auto items = entranceItems();
    auto button = std::make_shared<ZUNSAHeaderEntranceButton>(
        CGRectMake(0, 0, ZUNStyleSheet::designLength(95), ZUNStyleSheet::designLength(95)));
    if (index < 0 || index >= static_cast<long>(items.size())) return button;
    std::weak_ptr<ZUNSAHeaderEntranceButton> weakButton = button;
    zun_setImageWithDefaultPlaceholderWithURL(
        std::static_pointer_cast<UIButton>(button), zun_URLOfText(items[index]->iconURL), UIControlStateNormal,
        [weakButton](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) {
            auto target = weakButton.lock();
            if (!target || !image) return;
            target->setImage(
                highlightedImageWithHighlightBackgroundImage(image, UIImage::imageNamed("btn_pressed_layer")),
                UIControlStateHighlighted);
        },
        ZUNDefaultPlaceholderType(0), ZUNDefaultPlaceholderSize(1), false);
    zun_addTransitionToNormalStateBehavior(*button);
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak =
        self<ZUNSAHeaderGameCollectionViewCellController>();
    button->addTarget(nullptr,
                      bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::selectEntranceAtIndex, index),
                      UIControlEventTouchUpInside);
    return button;
}

double ZUNSAHeaderGameCollectionViewCellController::menuButtonDiameterInArcMenuView(ZUNSAArcMenuView&) {
    return ZUNStyleSheet::designLength(90);
}

double ZUNSAHeaderGameCollectionViewCellController::menuButtonSectorAngleInArcMenuView(ZUNSAArcMenuView&) {
    return 2 * M_PI / 3;
}

std::shared_ptr<UILabel> ZUNSAHeaderGameCollectionViewCellController::arcMenuViewMenuTitleLabelAtIndex(
    ZUNSAArcMenuView&, long index) {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    auto label = std::make_shared<UILabel>();
    const auto items = entranceItems();
    if (index >= 0 && index < static_cast<long>(items.size())) label->setText(items[index]->name);
    label->setTextColor(css->colorOfLighterText());
    label->setFont(css->fontOfH5());
    return label;
}

CGPoint ZUNSAHeaderGameCollectionViewCellController::orbitCenterPointInArcMenuView(ZUNSAArcMenuView&) {
    return iconImageView_->center();
}

double ZUNSAHeaderGameCollectionViewCellController::menuButtonOrbitRadiusInArcMenuView(ZUNSAArcMenuView& arc) {
    return arc.frame().size.width / 2;
}

bool ZUNSAHeaderGameCollectionViewCellController::entranceItemNeedLogin(long index) const {
    const auto items = entranceItems();
    if (index < 0 || index >= static_cast<long>(items.size())) return false;
    return items[index]->identifier == std::optional<std::string>(kEncounterIdentifier);
}

void ZUNSAHeaderGameCollectionViewCellController::logEntranceEventForIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto items = entranceItems();
    if (index < 0 || index >= static_cast<long>(items.size())) return;
    const auto& identifier = items[index]->identifier;
    if (!identifier || identifier->empty()) return;
    const Json parameters{{"game_code", game_ && game_->code ? Json(*game_->code) : Json(nullptr)}};
    FlurryWrapper::logEntranceEvent(*identifier, parameters);
    GaugewellWrapper::logEntranceEvent(*identifier, parameters);
}

void ZUNSAHeaderGameCollectionViewCellController::selectEntranceAtIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto items = entranceItems();
    if (index < 0 || index >= static_cast<long>(items.size())) return;
    logEntranceEventForIndex(index);
    const Json entry = items[index]->entry;
    auto self = this->self<ZUNSAHeaderGameCollectionViewCellController>();
    if (!loggedIn() && entranceItemNeedLogin(index)) {
        std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak = self;
        ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
            self,
            [weak, entry](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>&) {
                if (auto panel = weak.lock()) ZUNEntryHandler::handler()->processEntry(entry, panel);
            },
            nullptr);
        return;
    }
    ZUNEntryHandler::handler()->processEntry(entry, self);
}

std::shared_ptr<UIViewController> ZUNSAHeaderGameCollectionViewCellController::viewControllerForEntranceAtIndex(
    long index) {
    const auto items = entranceItems();
    if (index < 0 || index >= static_cast<long>(items.size())) return nullptr;
    return ZUNEntryHandler::handler()->getViewControllerWithEntry(items[index]->entry);
}

std::shared_ptr<UIViewController>
ZUNSAHeaderGameCollectionViewCellController::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context) return nullptr;
    auto root = view();
    for (long i = 0; i < entrancesContainerView_->numberOfMenuButtons(); ++i) {
        CGRect area = CGRectNull;
        if (auto button = entrancesContainerView_->menuButtonAtIndex(i))
            area = CGRectUnion(area, root->convertRectFrom(button->bounds(), button));
        if (auto label = entrancesContainerView_->menuTitleLabelAtIndex(i))
            area = CGRectUnion(area, root->convertRectFrom(label->bounds(), label));
        if (CGRectIsNull(area) || !CGRectContainsPoint(area, location)) continue;
        context->setSourceRect(CGRectInset(area, -4, -4));
        logEntranceEventForIndex(i);
        auto screen = viewControllerForEntranceAtIndex(i);
        if (screen) {
            FlurryWrapper::logPeekEventInSpecialAreaWithVCTitle(screen->title());
            GaugewellWrapper::logPeekEventInSpecialAreaWithVCTitle(screen->title());
        }
        return screen;
    }
    return nullptr;
}

void ZUNSAHeaderGameCollectionViewCellController::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller) return;
    if (auto navigation = navigationController()) {
        navigation->showViewController(controller, self<ZUNSAHeaderGameCollectionViewCellController>());
    }
}

// ---- Role list ----

const std::vector<std::shared_ptr<ZUNSARoleModel>>& ZUNSAHeaderGameCollectionViewCellController::filterRoles() {
    if (!filterRoles_) {
        filterRoles_.emplace();
        if (game_) {
            auto chosen = ZUNCurrentPlayerManager::manager()->roleForGameCode(game_->code);
            for (const auto& role : game_->roles) {
                if (role != chosen) filterRoles_->push_back(role);
            }
        }
    }
    return *filterRoles_;
}

NSInteger ZUNSAHeaderGameCollectionViewCellController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(filterRoles().size());
}

std::shared_ptr<UICollectionViewCell> ZUNSAHeaderGameCollectionViewCellController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell =
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNSARoleCollectionViewCell::kReuseIdentifier, indexPath);
    const auto& roles = filterRoles();
    if (auto roleCell = std::dynamic_pointer_cast<ZUNSARoleCollectionViewCell>(cell);
        roleCell && indexPath.item() >= 0 && indexPath.item() < static_cast<NSInteger>(roles.size())) {
        roleCell->updateCellInfoForData(roles[indexPath.item()]);
    }
    return cell;
}

std::optional<CGSize> ZUNSAHeaderGameCollectionViewCellController::sizeForItemAtIndexPath(UICollectionView&,
                                                                                          UICollectionViewLayout&,
                                                                                          NSIndexPath indexPath) {
    const NSInteger count = static_cast<NSInteger>(filterRoles().size());
    const NSInteger item = indexPath.item();
    const NSInteger rest = count - (item - item % 3);
    const CGFloat width = ZUNSAPageScreenWidth();
    const CGFloat cellWidth = rest > 3 ? width / 3 : width / std::max<NSInteger>(rest, 1);
    return CGSizeMake(cellWidth, std::round(width * 240 / 720));
}

void ZUNSAHeaderGameCollectionViewCellController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView != rolesCollectionView_.get()) return;
    const CGFloat width = scrollView.frame().size.width;
    if (width <= 0) return;
    const long pages = pageControl_->numberOfPages();
    long page = static_cast<long>(std::round(scrollView.contentOffset().x / width));
    page = std::clamp(page, 0L, std::max(0L, pages - 1));
    pageControl_->setCurrentPage(page);
}

void ZUNSAHeaderGameCollectionViewCellController::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& roles = filterRoles();
    if (indexPath.item() < 0 || indexPath.item() >= static_cast<NSInteger>(roles.size())) return;
    auto selected = roles[indexPath.item()];
    auto cell = collectionView.cellForItemAtIndexPath(indexPath);
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak =
        self<ZUNSAHeaderGameCollectionViewCellController>();
    playChangeRoleAnimationWithRelpaceCell(
        cell, bindWeak(weak, &ZUNSAHeaderGameCollectionViewCellController::finishRoleChange, selected));
}

void ZUNSAHeaderGameCollectionViewCellController::finishRoleChange(const std::shared_ptr<ZUNSARoleModel>& selected) {
    auto manager = ZUNCurrentPlayerManager::manager();
    if (!game_) return;
    auto chosen = manager->roleForGameCode(game_->code);
    if (chosen && filterRoles_) {
        for (auto& role : *filterRoles_) {
            if (role == selected) role = chosen;
        }
    }
    manager->setRoleId(selected->identifier, game_->code);
    updateIconImage();
    updateRoleInfoViews();
    rolesCollectionView_->reloadData();
    std::weak_ptr<ZUNSAHeaderGameCollectionViewCellController> weak =
        self<ZUNSAHeaderGameCollectionViewCellController>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto panel = weak.lock();
        if (!panel) return;
        panel->rolesCollectionView_->layoutIfNeeded();
        panel->playHideRolesAnimation();
        panel->filterRoles_.reset();
        panel->rolesCollectionView_->reloadData();
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNSAShouldReloadArticleNotification, nullptr,
                                                                    nullptr);
    });
}

void ZUNSAHeaderGameCollectionViewCellController::playChangeRoleAnimationWithRelpaceCell(
    const std::shared_ptr<UICollectionViewCell>& cell, std::function<void()> completion) {
    auto roleCell = std::dynamic_pointer_cast<ZUNSARoleCollectionViewCell>(cell);
    if (!roleCell) {
        if (completion) completion();
        return;
    }
    auto root = view();
    const std::vector<std::tuple<std::shared_ptr<UIView>, std::shared_ptr<UIView>, bool>> pairs{
        {roleCell->iconImageView(), iconImageView_, true},
        {roleCell->nameLabel(), roleNameLabel_, false},
        {roleCell->levelLabel(), levelLabel_, false},
    };
    auto remaining = std::make_shared<size_t>(pairs.size());
    for (const auto& [a, b, scale] : pairs) {
        auto snapshotA = copyFromView(a);
        auto snapshotB = copyFromView(b);
        root->addSubview(snapshotA);
        root->insertSubview(snapshotB, 0);
        a->setHidden(true);
        b->setHidden(true);
        const CGAffineTransform aToB = transformCarrying(*snapshotA, *snapshotB, scale);
        const CGAffineTransform bToA = transformCarrying(*snapshotB, *snapshotA, scale);
        UIView::animateWithDuration(
            0.5,
            [snapshotA, snapshotB, aToB, bToA] {
                snapshotA->setTransform(aToB);
                snapshotB->setTransform(bToA);
            },
            [snapshotA, snapshotB, a = a, b = b, remaining, completion](bool) {
                snapshotA->removeFromSuperview();
                snapshotB->removeFromSuperview();
                a->setHidden(false);
                b->setHidden(false);
                if (--*remaining == 0 && completion) completion();
            });
    }
}
