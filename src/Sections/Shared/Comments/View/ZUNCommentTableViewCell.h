#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Shared/Comments/View/ZUNCommentDecoratorView.h"
#include "Sections/Shared/Comments/View/ZUNExpandableUserLabelView.h"

class NSAttributedString;
class NSNotification;
class UIButton;
class UICollectionView;
class UIGestureRecognizer;
class UILabel;
class ZUNLikeButton;
class ZUNRetryRemoveToolbarView;
class ZUNUserHeaderControl;
class ZUNHTTPInterfaceResponseObject;

// The row of every comment list: one posted comment (commentModel) or one
// comment on its way (commentModelUploader). It decides nothing about the
// data: the data manager fills its parts, the comment table hands it text
// layouts computed ahead (the class operations below, from the data and the
// width alone) and reacts to its blocks.
//
// Use per row: width set to the screen's; the filler sets the data and the
// parts and ends with setNeedsUpdateConstraints; the four layouts go to the
// two label views; setExpanded / setParentExpanded from the row's stored
// flags; the blocks; isFirst / isLast, then setNeedsDisplay.
//
// Taps: a tap that hits no control, image or the parent bubble acts on the
// reply button behind everything; one on the bubble on the reply-parent
// button. The current user's own comment (with canDelete) opens the menu
// "回复" "删除" instead of replying at once. A long press offers "复制" and
// "举报". Make it with initWithStyle. Main thread only.
class ZUNCommentTableViewCell : public UITableViewCell, public ZUNCommentDecoratorOwner {
public:
    using Block = std::function<void()>;
    using FlagBlock = std::function<void(bool self)>;
    using LikeCompletion =
        std::function<void(bool liked, bool success, const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response)>;

    static std::shared_ptr<ZUNCommentTableViewCell> initWithStyle(UITableViewCellStyle style,
                                                                  std::optional<std::string> reuseIdentifier);
    ZUNCommentTableViewCell(PassKey<ZUNCommentTableViewCell>, UITableViewCellStyle style,
                            std::optional<std::string> reuseIdentifier);
    ~ZUNCommentTableViewCell() override;

    // Builds the parts; initWithStyle runs it.
    void createComponents();

    // Class operations: text, widths, layouts and heights without a cell.
    // data is a ZUNCommentModel or a ZUNCommentModelUploader; anything else
    // has an empty text.
    static NSAttributeDictionary commentTextAttributes();
    static std::shared_ptr<NSAttributedString> textForData(const std::shared_ptr<NSObject>& data, bool parent);
    static CGFloat contentWidthForData(const std::shared_ptr<NSObject>& data, bool parent, CGFloat width);
    // The same: the width depends only on which of the row's texts it is.
    static CGFloat contentWidthForParent(bool parent, CGFloat width);
    static ZUNUserTextLayout layoutForData(const std::shared_ptr<NSObject>& data, bool parent, CGFloat width);
    static ZUNUserTextLayout collapsedLayoutForData(const std::shared_ptr<NSObject>& data, bool parent, CGFloat width,
                                                    const ZUNUserTextLayout& layout);
    // The textBoundingSize of layoutForData's layout (full) and of
    // collapsedLayoutForData's for it (collapsed), and whether the text is not
    // empty: measured without making a layout. Row heights come from these
    // alone; the layouts are for the label views.
    struct TextSizes {
        CGSize full = CGSizeZero;
        CGSize collapsed = CGSizeZero;
        bool hasText = false;
    };
    static TextSizes textSizesForData(const std::shared_ptr<NSObject>& data, bool parent, CGFloat width);
    // The same for the text a row shows (its own or its quoted parent's).
    static TextSizes textSizesForText(std::string_view content, bool parent, CGFloat width);
    // The row height from the displayed texts' heights (collapsed unless
    // expanded) and whether they have text.
    static CGFloat estimateHeightForCommentTextHeights(CGFloat commentHeight, bool commentHasText, CGFloat parentHeight,
                                                       bool parentHasText, bool hasImage, bool hasParentImage);
    static std::shared_ptr<UICollectionView> createImagesCollectionView();

    // ZUNCommentDecoratorOwner
    bool isFirst() const override { return isFirst_; }
    bool isLast() const override { return isLast_; }
    std::shared_ptr<ZUNCommentModel> commentModel() const override { return commentModel_; }
    std::shared_ptr<ZUNCommentModelUploader> commentModelUploader() const override { return commentModelUploader_; }
    std::shared_ptr<UIView> parentCommentContainerView() const override { return parentCommentContainerView_; }

    void setIsFirst(bool first) { isFirst_ = first; }
    void setIsLast(bool last) { isLast_ = last; }
    void setCommentModel(std::shared_ptr<ZUNCommentModel> model) { commentModel_ = std::move(model); }
    void setCommentModelUploader(std::shared_ptr<ZUNCommentModelUploader> uploader) {
        commentModelUploader_ = std::move(uploader);
    }
    bool canDelete() const { return canDelete_; }
    void setCanDelete(bool can) { canDelete_ = can; }
    bool canDeleteParent() const { return canDeleteParent_; }
    void setCanDeleteParent(bool can) { canDeleteParent_ = can; }

    void setExpandedChangeBlock(Block block) { expandedChangeBlock_ = std::move(block); }
    void setTouchLikeButtonBlock(Block block) { touchLikeButtonBlock_ = std::move(block); }
    void setTouchRetryButtonBlock(Block block) { touchRetryButtonBlock_ = std::move(block); }
    void setTouchRemoveButtonBlock(Block block) { touchRemoveButtonBlock_ = std::move(block); }
    void setReplyBlock(FlagBlock block) { replyBlock_ = std::move(block); }
    void setDeleteBlock(FlagBlock block) { deleteBlock_ = std::move(block); }
    void setReportBlock(FlagBlock block) { reportBlock_ = std::move(block); }
    void setTouchHeaderControlBlock(Block block) { touchHeaderControlBlock_ = std::move(block); }
    void setTouchAuthenticationIconBlock(Block block) { touchAuthenticationIconBlock_ = std::move(block); }

    const std::shared_ptr<ZUNLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZUNRetryRemoveToolbarView>& toolbarView() const { return toolbarView_; }
    const std::shared_ptr<ZUNExpandableUserLabelView>& commentLabelView() const { return commentLabelView_; }
    const std::shared_ptr<ZUNCommentDecoratorView>& decoratorView() const { return decoratorView_; }
    const std::shared_ptr<ZUNUserHeaderControl>& headerView() const { return headerView_; }
    const std::shared_ptr<UILabel>& parentCommentHeaderLabel() const { return parentCommentHeaderLabel_; }
    const std::shared_ptr<ZUNExpandableUserLabelView>& parentCommentLabelView() const {
        return parentCommentLabelView_;
    }
    const std::shared_ptr<UIButton>& replyButton() const { return replyButton_; }
    const std::shared_ptr<UIButton>& replyParentButton() const { return replyParentButton_; }
    const std::shared_ptr<UICollectionView>& imagesCollectionView() const { return imagesCollectionView_; }
    const std::shared_ptr<UICollectionView>& parentImagesCollectionView() const { return parentImagesCollectionView_; }

    bool expanded() const;
    void setExpanded(bool expanded);
    bool parentExpanded() const;
    void setParentExpanded(bool expanded);

    // Likes or unlikes through the like button (the animation drawn in
    // container), then copies the button's state into the comment and moves
    // its count by one when the state changed. Answers the button's state.
    bool toggleLiked(const std::shared_ptr<UIView>& container, LikeCompletion completion);
    // The like button's state without animation, then its reset.
    void setLiked(bool liked);
    void failRetrying();
    void successRetrying(Block completion);
    // The parent bubble with its pointer, in cell coordinates.
    CGRect rectForParent();
    // Also redraws the decorator.
    void setNeedsDisplay();

    bool isSelfModel(const std::shared_ptr<ZUNCommentModel>& model) const;
    bool showCopyTextMenuItemForComment(const std::shared_ptr<ZUNCommentModel>& model) const;
    bool showReportMenuItemForComment(const std::shared_ptr<ZUNCommentModel>& model) const;

    void beginReply();
    void beginDelete();
    void reportComment();
    void beginReplyParent();
    void beginDeleteParent();
    void reportParentComment();
    void copyComment();
    void copyParentComment();
    void commentLongPressed(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void parentCommentLongPressed(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void menuViewControllerDidDisappearNotification(const NSNotification& notification);

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) override;
    void updateConstraints() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void prepareForReuse() override;

protected:
    // For subclasses, whose factories run createComponents.
    ZUNCommentTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

private:
    void touchReplyButton();
    void touchReplyParentButton();
    void setupUIForReplyParentButton();
    void showMenu(std::vector<std::pair<std::string, std::string>> items, const std::shared_ptr<UIView>& target);
    std::shared_ptr<ZUNCommentModel> shownParent() const;
    static void runFlagBlock(const FlagBlock& block, bool value) {
        if (block) block(value);
    }

    bool isFirst_ = false;
    bool isLast_ = false;
    bool canDelete_ = true;
    bool canDeleteParent_ = true;
    Block expandedChangeBlock_;
    Block touchLikeButtonBlock_;
    Block touchRetryButtonBlock_;
    Block touchRemoveButtonBlock_;
    FlagBlock replyBlock_;
    FlagBlock deleteBlock_;
    FlagBlock reportBlock_;
    Block touchHeaderControlBlock_;
    Block touchAuthenticationIconBlock_;
    std::shared_ptr<ZUNCommentModel> commentModel_;
    std::shared_ptr<ZUNCommentModelUploader> commentModelUploader_;

    std::shared_ptr<ZUNLikeButton> likeButton_;
    std::shared_ptr<ZUNRetryRemoveToolbarView> toolbarView_;
    std::shared_ptr<ZUNExpandableUserLabelView> commentLabelView_;
    std::shared_ptr<ZUNCommentDecoratorView> decoratorView_;
    std::shared_ptr<ZUNUserHeaderControl> headerView_;
    std::shared_ptr<UIView> parentCommentContainerView_;
    std::shared_ptr<UILabel> parentCommentHeaderLabel_;
    std::shared_ptr<ZUNExpandableUserLabelView> parentCommentLabelView_;
    std::shared_ptr<UIButton> replyButton_;
    std::shared_ptr<UIButton> replyParentButton_;
    std::shared_ptr<UICollectionView> imagesCollectionView_;
    std::shared_ptr<UICollectionView> parentImagesCollectionView_;
};
