#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/Foundation/PassKey.h"

class RichTextLabel;
class RichTextLayout;
class UIImageView;
class UILabel;
class ZUNGameForumPost;
class ZUNGameForumPostModel;
class ZUNGameForumPostModelUploader;
class ZUNGameForumPostTagView;
class ZUNRetryRemoveToolbarView;
class ZUNUserHeaderControl;

// The row of one post in the forum lists: the author line with the like and
// comment counts at its right, the title (two rows at most), a row of up to
// three images (the third with "共%ld张" when the post has more), and the
// "精华" and reward badges at the top edge. A post still being sent (a
// ZUNGameForumPostModelUploader) shows veiled, without date, counts or
// featured badge; once its first run failed, the retry/remove bar shows at
// the right of the author line.
//
// The row height comes from the data alone (estimatedHeightWithWidth); the
// title's text layout is prepared in setData, never during layout. The four
// blocks are called only when set; the cell holds itself weakly in its
// handlers. Main thread only.
class ZUNGameForumPostTableViewCell : public ZUNUITableViewCell {
public:
    using Block = std::function<void()>;
    static constexpr std::size_t maximumImageCount = 3;

    // A cell with its parts built (tables register this as the factory).
    static std::shared_ptr<ZUNGameForumPostTableViewCell> initWithStyle(UITableViewCellStyle style,
                                                                        std::optional<std::string> reuseIdentifier);
    ZUNGameForumPostTableViewCell(PassKey<ZUNGameForumPostTableViewCell>, UITableViewCellStyle style,
                                  std::optional<std::string> reuseIdentifier);
    ~ZUNGameForumPostTableViewCell() override;

    // The row height for a post or pending post at this width.
    static CGFloat estimatedHeightWithWidth(CGFloat width, const std::shared_ptr<ZUNGameForumPost>& data);
    // The title as the cell shows it: H3, darker text, emoji tags as images,
    // at most two rows in a container width wide.
    static std::shared_ptr<const RichTextLayout> titleLayoutForPost(const ZUNGameForumPost& post, CGFloat width);

    // A post record goes to setModel, a pending post to setModelUploader;
    // anything else only asks for a new layout.
    void setData(const std::shared_ptr<ZUNGameForumPost>& data);
    void setModel(const std::shared_ptr<ZUNGameForumPostModel>& model);
    void setModelUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader);
    const std::shared_ptr<ZUNGameForumPost>& data() const { return data_; }

    // A resend failed / succeeded: the bar animates, then the constraints
    // follow. completion runs when the success animation is over.
    void failRetrying();
    void successRetrying(Block completion);

    // The visible image view under the point (cell coordinates): its frame,
    // or an empty rectangle at the origin; its index, or NSNotFound.
    CGRect imageViewFrameAtPoint(CGPoint point) const;
    NSInteger imageViewIndexAtPoint(CGPoint point) const;

    bool likeCommentCountViewHidden() const;
    void setLikeCommentCountViewHidden(bool hidden);

    void setTouchAvatarBlock(Block block) { touchAvatarBlock_ = std::move(block); }
    void setTouchAuthenticationIconBlock(Block block) { touchAuthenticationIconBlock_ = std::move(block); }
    void setTouchRetryButtonBlock(Block block) { touchRetryButtonBlock_ = std::move(block); }
    void setTouchRemoveButtonBlock(Block block) { touchRemoveButtonBlock_ = std::move(block); }
    const Block& touchAvatarBlock() const { return touchAvatarBlock_; }
    const Block& touchAuthenticationIconBlock() const { return touchAuthenticationIconBlock_; }
    const Block& touchRetryButtonBlock() const { return touchRetryButtonBlock_; }
    const Block& touchRemoveButtonBlock() const { return touchRemoveButtonBlock_; }

    const std::shared_ptr<ZUNUserHeaderControl>& headerControl() const { return headerControl_; }
    const std::shared_ptr<ZUNGameForumPostTagView>& featuredTagView() const { return featuredTagView_; }
    const std::shared_ptr<ZUNGameForumPostTagView>& rewardTagView() const { return rewardTagView_; }
    const std::shared_ptr<UIImageView>& likeCountImageView() const { return likeCountImageView_; }
    const std::shared_ptr<UILabel>& likeCountLabel() const { return likeCountLabel_; }
    const std::shared_ptr<UIImageView>& commentCountImageView() const { return commentCountImageView_; }
    const std::shared_ptr<UILabel>& commentCountLabel() const { return commentCountLabel_; }
    const std::shared_ptr<RichTextLabel>& titleLabel() const { return titleLabel_; }
    const std::array<std::shared_ptr<UIImageView>, maximumImageCount>& imageViews() const { return imageViews_; }
    const std::shared_ptr<UIView>& imageCountLabelContainerView() const { return imageCountLabelContainerView_; }
    const std::shared_ptr<UILabel>& imageCountLabel() const { return imageCountLabel_; }
    const std::shared_ptr<UIView>& bottomSeperatorLineView() const { return bottomSeperatorLineView_; }
    const std::shared_ptr<UIView>& loadingIndicatorView() const { return loadingIndicatorView_; }
    const std::shared_ptr<ZUNRetryRemoveToolbarView>& retryRemoveView() const { return retryRemoveView_; }

    void prepareForReuse() override;
    void layoutSubviews() override;
    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;

private:
    void createComponents();
    void setPost(const ZUNGameForumPost& post);
    void restoreBackgrounds();

    std::shared_ptr<ZUNGameForumPost> data_;
    Block touchAvatarBlock_;
    Block touchAuthenticationIconBlock_;
    Block touchRetryButtonBlock_;
    Block touchRemoveButtonBlock_;

    std::shared_ptr<UIView> topLineView_;
    std::shared_ptr<ZUNUserHeaderControl> headerControl_;
    std::shared_ptr<ZUNGameForumPostTagView> featuredTagView_;
    std::shared_ptr<ZUNGameForumPostTagView> rewardTagView_;
    std::shared_ptr<UIImageView> likeCountImageView_;
    std::shared_ptr<UILabel> likeCountLabel_;
    std::shared_ptr<UIImageView> commentCountImageView_;
    std::shared_ptr<UILabel> commentCountLabel_;
    std::shared_ptr<RichTextLabel> titleLabel_;
    std::array<std::shared_ptr<UIImageView>, maximumImageCount> imageViews_;
    std::shared_ptr<UIView> imageCountLabelContainerView_;
    std::shared_ptr<UILabel> imageCountLabel_;
    std::shared_ptr<UIView> bottomSeperatorLineView_;
    std::shared_ptr<UIView> bottomSeperatorInnerLine_;
    std::shared_ptr<UIView> loadingIndicatorView_;
    std::shared_ptr<ZUNRetryRemoveToolbarView> retryRemoveView_;
};
