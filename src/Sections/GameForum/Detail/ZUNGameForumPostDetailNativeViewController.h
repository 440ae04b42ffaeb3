#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"

class RichTextLabel;
class RichTextLayout;
class UIColor;
class UIFont;
class UIImageView;
class UILabel;
class ZUNBookmarkButton;
class ZUNCommentViewController;
class ZUNCycleLikeButton;
class ZUNGameForumPostDetailMoreMenuManager;
class ZUNGameForumPostDetailModel;
class ZUNGameForumPostTagView;
class ZUNMediaEntryControl;
class ZUNUserHeaderControl;

// The native page of one forum post ("forum-thread"): the post detail record
// loaded by id (the permanent URL cache's answer first, then the server's),
// shown as the header of the post's comment area: the author band, tags,
// title, flower-reward tip, content, images (a "长图" mark on clipped ones)
// and the like and bookmark buttons. The bar carries the share button and,
// when the user may use it, the more menu. Likes and new comments reach the
// post lists through the post notifications.
//
// An image without a size entry in the record (widths or heights shorter
// than images) counts as 0 × 0: it takes no height.
//
// Main thread only, but for the local view count at creation (a global
// queue). Blocks handed to the comment area, buttons, login manager and more
// menu hold the page weakly.
class ZUNGameForumPostDetailNativeViewController : public ZUNUIViewController,
                                                   public ZUNLoadingViewDelegate,
                                                   public ZUNImageZoomTransitionSource {
public:
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kObjectType = "forum-thread";
    static constexpr const char* kScreenName = "ZUNGameForumPostDetailNativeViewController";
    static constexpr const char* kRewardEndedText = "悬赏结束";
    static constexpr const char* kLongImageText = "长图";

    static std::shared_ptr<ZUNGameForumPostDetailNativeViewController> initWithPostId(const std::string& postId);
    // "thread_id", a non-empty text; null otherwise.
    static std::shared_ptr<ZUNGameForumPostDetailNativeViewController> initWithEntryParams(const Json& params);
    static void registerScreen();
    ZUNGameForumPostDetailNativeViewController(PassKey<ZUNGameForumPostDetailNativeViewController>, std::string postId);
    ~ZUNGameForumPostDetailNativeViewController() override;

    const std::string& postId() const { return postId_; }
    const std::shared_ptr<ZUNGameForumPostDetailModel>& model() const { return model_; }
    const std::shared_ptr<ZUNGameForumPostDetailMoreMenuManager>& moreMenuManager() const { return moreMenuManager_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<ZUNUserHeaderControl>& headerControl() const { return headerControl_; }
    const std::shared_ptr<RichTextLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<RichTextLabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UIImageView>& rewardIconImageView() const { return rewardIconImageView_; }
    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::vector<std::shared_ptr<ZUNGameForumPostTagView>>& tagViews() const { return tagViews_; }
    const std::vector<std::shared_ptr<ZUNMediaEntryControl>>& imageControls() const { return imageControls_; }
    const std::vector<std::shared_ptr<UIView>>& clipTagViews() const { return clipTagViews_; }
    const std::shared_ptr<ZUNCycleLikeButton>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZUNBookmarkButton>& bookmarkButton() const { return bookmarkButton_; }
    const std::shared_ptr<ZUNCommentViewController>& commentViewController() const { return commentViewController_; }
    std::int64_t presentingSourceIndex() const { return presentingSourceIndex_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void loadData();
    void loadUI();
    void updateUI();
    // Lays the body out; answers its height.
    CGFloat updateLayout();
    void updateRewardTip();
    // The text after the flower count of an open reward, at the current time.
    std::string rewardFinishIntervalTip() const;
    void createTagViews();
    void updateImageViews();
    void updateLikeButton();
    void updateBookmarkButton();
    void loadNavigationItem();
    void updateTagsView();
    void loadCommentWithContentHeader(const std::shared_ptr<UIView>& header);
    void commentCountChanged();
    void likeButtonTouched();
    void bookmarkButtonTouched();
    void loadLiked();
    void loadBookmarked();
    void imageTouched(std::int64_t index);

    // A whole text laid out for the text width (emoji tags as emoji).
    static std::shared_ptr<const RichTextLayout> layoutForText(const std::string& text,
                                                               const std::shared_ptr<UIColor>& color,
                                                               const std::shared_ptr<UIFont>& font);
    // The shown size of an image of that size: the text width, the height by
    // the ratio clamped to the sheet's limits (clipped: the ratio was
    // clamped); zero, unclipped, when a side is 0.
    static CGSize viewSizeForImageSize(CGSize size, bool* clipped);

    void loadingViewDidTap(ZUNLoadingView& loadingView) override;

    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override;
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentMode() override;
    std::optional<UIViewContentMode> imageZoomTransitionSourceContentModeForContext(const Json& context) override;
    std::shared_ptr<UIView> imageZoomTransitionSourceView() override;
    std::shared_ptr<UIView> imageZoomTransitionSourceViewForContext(const Json& context) override;

private:
    void createFixedViews();
    void showLoadingViewFailedIfNeeded();
    void resetBodyHeight(CGFloat height);
    std::shared_ptr<ZUNMediaEntryControl> imageControlAt(std::int64_t index) const;
    static std::int64_t indexOfContext(const Json& context);

    std::string postId_;
    std::shared_ptr<ZUNGameForumPostDetailModel> model_;
    std::shared_ptr<ZUNGameForumPostDetailMoreMenuManager> moreMenuManager_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIView> headerControlBackgroundView_;
    std::shared_ptr<UIView> headerSeparatorView_;
    std::shared_ptr<ZUNUserHeaderControl> headerControl_;
    std::shared_ptr<RichTextLabel> titleLabel_;
    std::shared_ptr<RichTextLabel> contentLabel_;
    std::shared_ptr<UIImageView> rewardIconImageView_;
    std::shared_ptr<UILabel> tipLabel_;
    std::vector<std::shared_ptr<ZUNGameForumPostTagView>> tagViews_;
    std::vector<std::shared_ptr<ZUNMediaEntryControl>> imageControls_;
    std::vector<std::shared_ptr<UIView>> clipTagViews_;
    std::shared_ptr<ZUNCycleLikeButton> likeButton_;
    std::shared_ptr<ZUNBookmarkButton> bookmarkButton_;
    std::shared_ptr<ZUNCommentViewController> commentViewController_;
    std::int64_t presentingSourceIndex_ = 0;
};
