#include "Sections/Chat/Cells/ZUNChatMessageCollectionViewCell.h"

#include <algorithm>
#include <cmath>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNForwardingActionTextView.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Chat/Cells/ZUNChatMessageCellContentManagerBase.h"
#include "Sections/Chat/Model/ZUNChatMessageModel.h"
#include "Sections/Shared/Emoji/View/ZUNChatStyleSheet.h"
#include "Wrenlet/Messages/WrenletMessage.h"

namespace {

constexpr const char* kChatCellDeleteAction = "deleteCellMessage:";

bool chatCellInsetsEqual(const UIEdgeInsets& a, const UIEdgeInsets& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The bubble pictures stretched between their corners and tail (the caps
// scripts/make-chat-artwork draws them for).
std::shared_ptr<UIImage> chatCellBubbleImage(const char* name, bool asTemplate) {
    auto image = UIImage::imageNamed(name);
    if (!image) return nullptr;
    image = image->resizableImageWithCapInsets(UIEdgeInsetsMake(12, 10, 12, 16));
    return asTemplate ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : image;
}

}  // namespace

ZUNChatMessageCollectionViewCell::ZUNChatMessageCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    build();
}

ZUNChatMessageCollectionViewCell::~ZUNChatMessageCollectionViewCell() {
    if (observesMenu_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNChatMessageCollectionViewCell::build() {
    headerButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    avatarView_ = std::make_shared<ZUNUserAvatarView>(CGRectZero);
    // The controls belong to the cell and never outlive it.
    headerButton_->addTarget(
        nullptr, [this](const auto&) { avatarView_->setHighlighted(true); },
        UIControlEventTouchDown | UIControlEventTouchDragEnter);
    headerButton_->addTarget(
        nullptr, [this](const auto&) { avatarView_->setHighlighted(false); },
        UIControlEventTouchDragExit | UIControlEventTouchCancel);
    headerButton_->addTarget(
        nullptr,
        [this](const auto&) {
            if (headerTouchedBlock) headerTouchedBlock();
            avatarView_->setHighlighted(false);
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(avatarView_);
    contentView()->addSubview(headerButton_);

    contentContainerView_ = std::make_shared<UIView>(CGRectZero);
    contentContainerView_->setClipsToBounds(true);
    contentView()->addSubview(contentContainerView_);
    contentBackgroundImageView_ = std::make_shared<UIImageView>(chatCellBubbleImage("bubble_right", true));
    contentBackgroundHighlightedImageView_ = std::make_shared<UIImageView>(chatCellBubbleImage("bubble_right", true));
    contentBackgroundHighlightedImageView_->setHidden(true);
    contentBackgroundBorderImageView_ = std::make_shared<UIImageView>(chatCellBubbleImage("bubble_stroke_right", true));
    contentBackgroundMaskImageView_ = std::make_shared<UIImageView>(chatCellBubbleImage("bubble_right", false));
    contentContainerView_->addSubview(contentBackgroundImageView_);
    contentContainerView_->addSubview(contentBackgroundHighlightedImageView_);
    contentContainerView_->addSubview(contentBackgroundBorderImageView_);

    longPressControl_ = UIButton::buttonWithType(UIButtonTypeCustom);
    contentContainerView_->addSubview(longPressControl_);
    longPressGestureRecognizer_ = std::make_shared<UILongPressGestureRecognizer>(
        nullptr, [this](const std::shared_ptr<UIGestureRecognizer>& recognizer) { contentLongPressed(recognizer); });
    longPressControl_->addGestureRecognizer(longPressGestureRecognizer_);
    longPressControl_->addTarget(
        nullptr, [this](const auto&) { setContentHighlighted(true); },
        UIControlEventTouchDown | UIControlEventTouchDragEnter);
    longPressControl_->addTarget(
        nullptr,
        [this](const auto&) {
            // Once the long press has begun its menu keeps the bubble pressed
            // (the touch is taken from the control as the press is
            // recognised, or as it ends).
            const auto state = longPressGestureRecognizer_->state();
            if (state != UIGestureRecognizerStateBegan && state != UIGestureRecognizerStateChanged &&
                state != UIGestureRecognizerStateEnded) {
                setContentHighlighted(false);
            }
        },
        UIControlEventTouchDragExit | UIControlEventTouchCancel);
    longPressControl_->addTarget(
        nullptr,
        [this](const auto&) {
            const bool opened = contentTouchedBlock ? contentTouchedBlock() : false;
            if (opened) {
                playContentHighlightedTransition();
            } else {
                setContentHighlighted(false);
            }
        },
        UIControlEventTouchUpInside);

    failedButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    failedButton_->setHidden(true);
    failedButton_->setImage(UIImage::imageNamed("ic_prompt_unable_big"), UIControlStateNormal);
    failedButton_->setImage(UIImage::imageNamed("ic_prompt_unable_pressed_big"), UIControlStateHighlighted);
    failedButton_->addTarget(
        nullptr, [this](const auto&) { failedButtonTouched(); }, UIControlEventTouchUpInside);
    uploadingIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    uploadingIndicatorView_->setHidesWhenStopped(true);
    contentView()->addSubview(failedButton_);
    contentView()->addSubview(uploadingIndicatorView_);

    updateUI();
    contentView()->layer()->setShouldRasterize(true);
    contentView()->layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNChatMessageCollectionViewCell::registerAllChatMessageCellTypesForCollectionView(
    UICollectionView& collectionView) {
    for (const auto& [type, kind] : ZUNChatMessageCellContentManagerBase::classesForTypes()) {
        for (const char* side : {"left", "right"}) {
            collectionView.registerClass<ZUNChatMessageCollectionViewCell>(type + side);
        }
    }
}

std::string ZUNChatMessageCollectionViewCell::reuseIdentifierForModel(const ZUNChatMessageModel& model) {
    const bool outgoing = model.message() && model.message()->outgoing();
    return ZUNChatMessageCellContentManagerBase::messageTypeForModel(model) + (outgoing ? "right" : "left");
}

std::shared_ptr<ZUNChatMessageCollectionViewCell>
ZUNChatMessageCollectionViewCell::dequeueReusableCellFromCollectionView(UICollectionView& collectionView,
                                                                        NSIndexPath indexPath,
                                                                        const ZUNChatMessageModel& model) {
    return std::dynamic_pointer_cast<ZUNChatMessageCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(reuseIdentifierForModel(model), indexPath));
}

double ZUNChatMessageCollectionViewCell::estimatedHeight(const ZUNChatMessageModel& model, double width) {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const auto& kind = ZUNChatMessageCellContentManagerBase::classForModel(model);
    const UIEdgeInsets inset = kind.leftContentInsetForModelInternal(model);
    const double available = width - (sheet->lengthOfGlobalLeftRightMargin() + sheet->headerImageViewSize() +
                                      sheet->contentHeaderImageInnerMargin() + inset.left + inset.right +
                                      sheet->itemMinimumTrailingMargin());
    const double content = kind.estimatedHeightInternal(model, available);
    const double height = std::ceil(inset.top + inset.bottom + content);
    return std::max<double>(height, sheet->headerImageViewSize());
}

void ZUNChatMessageCollectionViewCell::setHeaderImageAtLeft(bool atLeft) {
    ZUN_ASSERT_MAIN_THREAD();
    if (atLeft == headerImageAtLeft_) return;
    headerImageAtLeft_ = atLeft;
    updateUI();
    setNeedsUpdateConstraints();
    setNeedsLayout();
}

void ZUNChatMessageCollectionViewCell::updateUI() {
    ZUN_ASSERT_MAIN_THREAD();
    // The pictures' tail points right: incoming bubbles mirror them.
    const CGAffineTransform transform =
        headerImageAtLeft_ ? CGAffineTransformMakeScale(-1, 1) : CGAffineTransformIdentity;
    for (const auto& view : {contentBackgroundImageView_, contentBackgroundHighlightedImageView_,
                             contentBackgroundBorderImageView_, contentBackgroundMaskImageView_}) {
        view->setTransform(transform);
    }
    updateContentBackground();
}

void ZUNChatMessageCollectionViewCell::updateContentBackground() {
    ZUN_ASSERT_MAIN_THREAD();
    if (contentManager_) {
        const auto& m = *contentManager_;
        contentBackgroundImageView_->setTintColor(headerImageAtLeft_ ? m.messageBubbleLeftColor
                                                                     : m.messageBubbleRightColor);
        contentBackgroundBorderImageView_->setTintColor(headerImageAtLeft_ ? m.messageBubbleLeftBorderColor
                                                                           : m.messageBubbleRightBorderColor);
        contentBackgroundHighlightedImageView_->setTintColor(m.messageBubbleHighlightedColor);
    }
    contentBackgroundHighlightedImageView_->setHidden(!contentHighlighted_);
}

void ZUNChatMessageCollectionViewCell::setContentHighlighted(bool highlighted) {
    ZUN_ASSERT_MAIN_THREAD();
    contentHighlighted_ = highlighted;
    updateContentBackground();
}

void ZUNChatMessageCollectionViewCell::playContentHighlightedTransition() {
    ZUN_ASSERT_MAIN_THREAD();
    setContentHighlighted(true);
    // The cell stays alive until the pressed look is gone.
    auto cell = self<ZUNChatMessageCollectionViewCell>();
    dispatch_async(dispatch_get_main_queue(), [cell] {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.2 * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [cell] {
                           cell->setContentHighlighted(false);
                           auto fade = CATransition::animation();
                           fade->type = kCATransitionFade;
                           fade->duration = 0.45;
                           cell->contentContainerView_->layer()->addAnimation(fade, kCATransition);
                       });
    });
}

void ZUNChatMessageCollectionViewCell::setData(const std::shared_ptr<ZUNChatMessageModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    updateData(model);
    setNeedsLayout();
}

void ZUNChatMessageCollectionViewCell::updateData(const std::shared_ptr<ZUNChatMessageModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model) return;
    if (!observesMenu_) {
        observesMenu_ = true;
        std::weak_ptr<ZUNChatMessageCollectionViewCell> weakSelf = self<ZUNChatMessageCollectionViewCell>();
        NSNotificationCenter::defaultCenter()->addObserver(
            std::weak_ptr<NSObject>(weakSelf),
            bindWeak(weakSelf, &ZUNChatMessageCollectionViewCell::menuControllerWillHideNotification),
            UIMenuControllerWillHideMenuNotification);
    }
    if (!contentManager_) {
        contentManager_ = ZUNChatMessageCellContentManagerBase::managerForModel(*model);
        contentManager_->ownerCell = self<ZUNChatMessageCollectionViewCell>();
        if (auto view = contentManager_->contentView()) {
            contentContainerView_->insertSubviewBelowSubview(view, contentBackgroundHighlightedImageView_);
        }
        updateUI();
    }
    contentManager_->currentModel = model;
    contentManager_->setData();
    contentContainerView_->layer()->setMask(contentManager_->usingBubbleMask ? contentBackgroundMaskImageView_->layer()
                                                                             : nullptr);
    const UIEdgeInsets inset = ZUNChatMessageCellContentManagerBase::leftContentInsetForModel(*model);
    if (!chatCellInsetsEqual(inset, contentInset_)) {
        contentInset_ = inset;
        setNeedsLayout();
    }
    const auto& message = model->message();
    setHeaderImageAtLeft(!(message && message->outgoing()));
    if (model->chatUser()) avatarView_->setupUIForUserInfoModel(*model->chatUser());
    switch (message ? message->status() : 1) {
        case 0:
            uploadingIndicatorView_->startAnimating();
            failedButton_->setHidden(true);
            break;
        case 1:
            uploadingIndicatorView_->stopAnimating();
            failedButton_->setHidden(true);
            break;
        case 2:
            uploadingIndicatorView_->stopAnimating();
            failedButton_->setHidden(false);
            break;
        default:
            break;
    }
}

void ZUNChatMessageCollectionViewCell::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::layoutSubviews();
    // The parts jump to their places, also inside an animation block. Not an
    // explicit transaction: committing one that is outermost (a layout asked
    // for outside the run loop's turn, as the new message's pop-up does)
    // would lay out every pending layer of the window there and then.
    UIView::performWithoutAnimation([this] { layoutParts(); });
}

void ZUNChatMessageCollectionViewCell::layoutParts() {
    const auto& sheet = ZUNChatStyleSheet::currentStyleSheet();
    const CGFloat W = bounds().size.width;
    const CGFloat H = bounds().size.height;
    const CGFloat M = sheet->lengthOfGlobalLeftRightMargin();
    const CGFloat A = sheet->headerImageViewSize();
    const CGFloat G = sheet->contentHeaderImageInnerMargin();
    const CGFloat T = sheet->itemMinimumTrailingMargin();
    const UIEdgeInsets in = contentInset_;
    const double available = W - (M + A + T + G + in.left + in.right);
    const CGSize content = contentManager_ ? contentManager_->currentSizeForWidth(available) : CGSizeZero;
    const CGFloat bw = in.left + content.width + in.right;
    const CGFloat bh = in.top + content.height + in.bottom;
    const double screenWidth = UIScreen::mainScreen()->bounds().size.width;
    const double failedGap = std::round(screenWidth * 14 / 720) + 8;
    CGRect container;
    if (headerImageAtLeft_) {
        headerButton_->setFrame(CGRectMake(M, H - A, A, A));
        container = CGRectMake(CGRectGetMaxX(headerButton_->frame()) + G, H - bh, bw, bh);
    } else {
        headerButton_->setFrame(CGRectMake(W - M - A, H - A, A, A));
        container = CGRectMake(CGRectGetMinX(headerButton_->frame()) - G - bw, H - bh, bw, bh);
    }
    contentContainerView_->setFrame(container);
    if (contentManager_) {
        if (auto view = contentManager_->contentView()) {
            const CGRect inside = contentContainerView_->bounds();
            const UIEdgeInsets applied =
                headerImageAtLeft_ ? in : UIEdgeInsetsMake(in.top, in.right, in.bottom, in.left);
            view->setFrame(UIEdgeInsetsInsetRect(inside, applied));
        }
    }
    failedButton_->setBounds(CGRectMake(0, 0, 44, 44));
    const CGFloat failedX =
        headerImageAtLeft_ ? CGRectGetMaxX(container) + failedGap : CGRectGetMinX(container) - failedGap;
    failedButton_->setCenter(CGPointMake(failedX, CGRectGetMidY(container)));
    avatarView_->setFrame(headerButton_->frame());
    longPressControl_->setFrame(contentContainerView_->bounds());
    contentBackgroundImageView_->setFrame(contentContainerView_->bounds());
    contentBackgroundHighlightedImageView_->setFrame(contentBackgroundImageView_->frame());
    contentBackgroundBorderImageView_->setFrame(contentBackgroundImageView_->frame());
    contentBackgroundMaskImageView_->setFrame(
        contentBackgroundImageView_->convertRect(contentBackgroundImageView_->bounds(), contentContainerView_));
    uploadingIndicatorView_->sizeToFit();
    uploadingIndicatorView_->setCenter(failedButton_->center());
}

CATransform3D ZUNChatMessageCollectionViewCell::transformForScale(double scale) const {
    const CGSize size = contentContainerView_->bounds().size;
    const CGFloat cx = headerImageAtLeft_ ? -size.width / 2 : size.width / 2;
    const CGFloat cy = size.height / 2;
    // p ↦ c + s (p − c): move c to the origin, scale, move back.
    CATransform3D t = CATransform3DMakeTranslation(-cx, -cy, 0);
    t = CATransform3DConcat(t, CATransform3DMakeScale(scale, scale, 1));
    return CATransform3DConcat(t, CATransform3DMakeTranslation(cx, cy, 0));
}

void ZUNChatMessageCollectionViewCell::popup() {
    ZUN_ASSERT_MAIN_THREAD();
    layoutIfNeeded();
    auto animation = CAKeyframeAnimation::animationWithKeyPath("transform");
    animation->values = {PlatformAnimationValue(transformForScale(0.2)),
                         PlatformAnimationValue(transformForScale(1.05)),
                         PlatformAnimationValue(CATransform3DIdentity)};
    animation->keyTimes = {0, 0.9, 1};
    // The curves hold nothing that changes: every pop-up shares the same two.
    static const std::vector<std::shared_ptr<CAMediaTimingFunction>> curves = {
        CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut),
        CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut)};
    animation->timingFunctions = curves;
    animation->duration = 0.35;
    contentContainerView_->layer()->setSpeed(1);
    contentView()->layer()->setSpeed(1);
    contentContainerView_->layer()->addAnimation(animation, "popup");
}

void ZUNChatMessageCollectionViewCell::deleteCellMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    if (deleteBlock) deleteBlock();
}

void ZUNChatMessageCollectionViewCell::failedButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (failedButtonTouchedBlock) failedButtonTouchedBlock();
}

void ZUNChatMessageCollectionViewCell::contentLongPressed(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!recognizer || recognizer->state() != UIGestureRecognizerStateBegan) return;
    auto me = self<ZUNChatMessageCollectionViewCell>();
    // With the keyboard up the text view stays first responder and hands the
    // menu's actions on to this cell.
    const auto textView = delegateTextView();
    if (textView) textView->setForwardingResponder(me);
    if (!(textView && textView->isFirstResponder()) && !becomeFirstResponder()) return;
    auto menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(contentBackgroundImageView_->bounds(), contentBackgroundImageView_);
    std::vector<UIMenuItem> items;
    if (contentManager_) {
        for (const auto& [title, action] : contentManager_->actions()) items.push_back(UIMenuItem{title, action});
    }
    items.push_back(UIMenuItem{"删除", kChatCellDeleteAction});
    menu->setMenuItems(std::move(items));
    menu->setMenuVisible(true, true);
    setContentHighlighted(true);
}

void ZUNChatMessageCollectionViewCell::menuControllerWillHideNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    UIMenuController::sharedMenuController()->setMenuItems({});
    if (isFirstResponder()) setContentHighlighted(false);
    const auto textView = delegateTextView();
    if (textView && textView->forwardingResponder().get() == this) {
        setContentHighlighted(false);
        // The chosen item's action goes out as the menu closes and reaches
        // this cell through the text view: let go of it on the next turn.
        std::weak_ptr<ZUNForwardingActionTextView> weakTextView = textView;
        std::weak_ptr<ZUNChatMessageCollectionViewCell> weakSelf = self<ZUNChatMessageCollectionViewCell>();
        dispatch_async(dispatch_get_main_queue(), [weakTextView, weakSelf] {
            const auto view = weakTextView.lock();
            const auto cell = weakSelf.lock();
            if (view && cell && view->forwardingResponder() == cell) view->setForwardingResponder(nullptr);
        });
    }
}

bool ZUNChatMessageCollectionViewCell::isContentManagerAction(const std::string& action) const {
    if (!contentManager_) return false;
    for (const auto& [title, name] : contentManager_->actions()) {
        if (name == action) return true;
    }
    return false;
}

bool ZUNChatMessageCollectionViewCell::canPerformAction(const std::string& action,
                                                        const std::shared_ptr<NSObject>& sender) const {
    if (action == kChatCellDeleteAction || isContentManagerAction(action)) return true;
    return UICollectionViewCell::canPerformAction(action, sender);
}

bool ZUNChatMessageCollectionViewCell::performAction(const std::string& action,
                                                     const std::shared_ptr<NSObject>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    if (action == kChatCellDeleteAction) {
        deleteCellMessage();
        return true;
    }
    // The content manager's actions run on the manager.
    if (isContentManagerAction(action)) return contentManager_->performAction(action);
    return UICollectionViewCell::performAction(action, sender);
}

void ZUNChatMessageCollectionViewCell::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    UICollectionViewCell::prepareForReuse();
    contentContainerView_->layer()->removeAllAnimations();
}
