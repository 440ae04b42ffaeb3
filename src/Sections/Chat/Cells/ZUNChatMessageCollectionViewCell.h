#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class NSNotification;
class UIActivityIndicatorView;
class UIButton;
class UICollectionView;
class UIGestureRecognizer;
class UIImageView;
class UILongPressGestureRecognizer;
class ZUNForwardingActionTextView;
class ZUNChatMessageCellContentManagerBase;
class ZUNChatMessageModel;
class ZUNUserAvatarView;

// One chat message on the chat page: the sender's avatar at the bottom of
// the row (left for incoming, right for outgoing messages), the bubble
// beside it holding the content manager's view, and for outgoing messages
// the delivery state beside the bubble on the side away from the avatar (a
// spinner while sending, a failure button that asks for a resend).
//
// Cells are registered and reused per display type and side (the type
// followed by "left" or "right"), so a cell's content manager, made on its
// first fill, always fits the messages it is given.
//
// The bubble is drawn by three template pictures of a bubble whose tail
// points right ("bubble_right" as fill and pressed overlay, its outline
// "bubble_stroke_right"), tinted with the content manager's colours and
// mirrored for incoming messages; kinds that ask for it are clipped to the
// bubble's shape. A touch on the bubble presses it; a tap that opened
// something leaves it pressed for 0.2 s, then fades. A long press shows the
// edit menu with the content manager's actions and "删除"; while the
// composer's text view keeps the keyboard, the menu's actions reach the cell
// through it.
//
// Main thread only.
class ZUNChatMessageCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNChatMessageCollectionViewCell(CGRect frame);
    ~ZUNChatMessageCollectionViewCell() override;

    static void registerAllChatMessageCellTypesForCollectionView(UICollectionView& collectionView);
    static std::string reuseIdentifierForModel(const ZUNChatMessageModel& model);
    static std::shared_ptr<ZUNChatMessageCollectionViewCell> dequeueReusableCellFromCollectionView(
        UICollectionView& collectionView, NSIndexPath indexPath, const ZUNChatMessageModel& model);
    // The row height for the model at this cell width; never below the avatar.
    static double estimatedHeight(const ZUNChatMessageModel& model, double width);

    const std::shared_ptr<ZUNChatMessageCellContentManagerBase>& contentManager() const { return contentManager_; }
    const std::shared_ptr<UIButton>& headerButton() const { return headerButton_; }
    const std::shared_ptr<ZUNUserAvatarView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UIView>& contentContainerView() const { return contentContainerView_; }
    const std::shared_ptr<UIButton>& longPressControl() const { return longPressControl_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& longPressGestureRecognizer() const {
        return longPressGestureRecognizer_;
    }
    const std::shared_ptr<UIImageView>& contentBackgroundImageView() const { return contentBackgroundImageView_; }
    const std::shared_ptr<UIImageView>& contentBackgroundHighlightedImageView() const {
        return contentBackgroundHighlightedImageView_;
    }
    const std::shared_ptr<UIImageView>& contentBackgroundBorderImageView() const {
        return contentBackgroundBorderImageView_;
    }
    // The bubble's shape as the container's mask; in no view tree.
    const std::shared_ptr<UIImageView>& contentBackgroundMaskImageView() const {
        return contentBackgroundMaskImageView_;
    }
    const std::shared_ptr<UIButton>& failedButton() const { return failedButton_; }
    const std::shared_ptr<UIActivityIndicatorView>& uploadingIndicatorView() const { return uploadingIndicatorView_; }
    UIEdgeInsets contentInset() const { return contentInset_; }
    bool headerImageAtLeft() const { return headerImageAtLeft_; }
    void setHeaderImageAtLeft(bool atLeft);
    bool contentHighlighted() const { return contentHighlighted_; }
    void setContentHighlighted(bool highlighted);
    // The composer's text view, through which menu actions reach the cell
    // while it holds the keyboard (held weakly).
    std::shared_ptr<ZUNForwardingActionTextView> delegateTextView() const { return delegateTextView_.lock(); }
    void setDelegateTextView(const std::shared_ptr<ZUNForwardingActionTextView>& view) { delegateTextView_ = view; }

    std::function<void()> failedButtonTouchedBlock;
    std::function<void()> deleteBlock;
    std::function<void()> headerTouchedBlock;
    std::function<bool()> contentTouchedBlock;

    // updateData, then marks the cell for layout.
    void setData(const std::shared_ptr<ZUNChatMessageModel>& model);
    void updateData(const std::shared_ptr<ZUNChatMessageModel>& model);
    // The pop-in of a message just added: the bubble grows from its bottom
    // corner on the avatar side (animation key "popup").
    void popup();
    CATransform3D transformForScale(double scale) const;
    void deleteCellMessage();
    // Mirrors the bubble pictures for the avatar's side, then recolours them.
    void updateUI();
    // The content manager's colours and the pressed overlay on the bubble.
    void updateContentBackground();
    // The flash after a tap that opened something: pressed now, cleared with
    // a 0.45 s fade 0.2 s later.
    void playContentHighlightedTransition();
    void contentLongPressed(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void failedButtonTouched();
    void menuControllerWillHideNotification(const NSNotification& notification);

    bool canBecomeFirstResponder() const override { return true; }
    // The content manager's actions and "deleteCellMessage:".
    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) override;

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void build();
    // The frames of the avatar, the bubble and its parts, the failed button.
    void layoutParts();
    bool isContentManagerAction(const std::string& action) const;

    std::shared_ptr<ZUNChatMessageCellContentManagerBase> contentManager_;
    std::shared_ptr<UIButton> headerButton_;
    std::shared_ptr<ZUNUserAvatarView> avatarView_;
    std::shared_ptr<UIView> contentContainerView_;
    std::shared_ptr<UIButton> longPressControl_;
    std::shared_ptr<UILongPressGestureRecognizer> longPressGestureRecognizer_;
    std::shared_ptr<UIImageView> contentBackgroundImageView_;
    std::shared_ptr<UIImageView> contentBackgroundHighlightedImageView_;
    std::shared_ptr<UIImageView> contentBackgroundBorderImageView_;
    std::shared_ptr<UIImageView> contentBackgroundMaskImageView_;
    std::weak_ptr<ZUNForwardingActionTextView> delegateTextView_;
    bool observesMenu_ = false;
    std::shared_ptr<UIButton> failedButton_;
    std::shared_ptr<UIActivityIndicatorView> uploadingIndicatorView_;
    UIEdgeInsets contentInset_{};
    bool headerImageAtLeft_ = false;
    bool contentHighlighted_ = false;
};
