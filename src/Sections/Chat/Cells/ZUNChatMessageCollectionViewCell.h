#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class UIActivityIndicatorView;
class UIButton;
class UICollectionView;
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
    const std::shared_ptr<UIButton>& failedButton() const { return failedButton_; }
    const std::shared_ptr<UIActivityIndicatorView>& uploadingIndicatorView() const { return uploadingIndicatorView_; }
    UIEdgeInsets contentInset() const { return contentInset_; }
    bool headerImageAtLeft() const { return headerImageAtLeft_; }
    void setHeaderImageAtLeft(bool atLeft);
    bool contentHighlighted() const { return contentHighlighted_; }
    void setContentHighlighted(bool highlighted) { contentHighlighted_ = highlighted; }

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

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<ZUNChatMessageCellContentManagerBase> contentManager_;
    std::shared_ptr<UIButton> headerButton_;
    std::shared_ptr<ZUNUserAvatarView> avatarView_;
    std::shared_ptr<UIView> contentContainerView_;
    std::shared_ptr<UIButton> longPressControl_;
    std::shared_ptr<UIButton> failedButton_;
    std::shared_ptr<UIActivityIndicatorView> uploadingIndicatorView_;
    UIEdgeInsets contentInset_{};
    bool headerImageAtLeft_ = false;
    bool contentHighlighted_ = false;
};
