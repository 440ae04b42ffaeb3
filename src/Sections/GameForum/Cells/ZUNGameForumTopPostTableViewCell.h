#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "Platform/Foundation/PassKey.h"

class RichTextLabel;
class UILabel;
class ZUNFlowLayoutContainerView;
class ZUNGameForumPostModel;

// The compact one-line row of a pinned post: the square one-character tags
// "顶", "精", "赏" (each shown only when the post is pinned, featured or still
// rewarding; hidden tags take no room) and the title on one row. Rows of the
// pinned block share separators: the first row shows no top line, only the
// last shows the bottom bar. The list gives the row its height
// (heightForFirst:last: below, from style values alone). Main thread only.
class ZUNGameForumTopPostTableViewCell : public ZUNUITableViewCell {
public:
    // A cell with its parts built (tables register this as the factory).
    static std::shared_ptr<ZUNGameForumTopPostTableViewCell> initWithStyle(UITableViewCellStyle style,
                                                                           std::optional<std::string> reuseIdentifier);
    ZUNGameForumTopPostTableViewCell(PassKey<ZUNGameForumTopPostTableViewCell>, UITableViewCellStyle style,
                                     std::optional<std::string> reuseIdentifier);
    ~ZUNGameForumTopPostTableViewCell() override;

    // 2 × topPostCellTitleTopMargin + the H3 line height rounded up + 1; the
    // last row of a block adds lengthOfVerticalSpacing1 + 1.
    static CGFloat heightForLast(bool last);

    void setData(const std::shared_ptr<ZUNGameForumPostModel>& post, bool first, bool last);
    const std::shared_ptr<ZUNGameForumPostModel>& post() const { return post_; }
    bool isFirst() const { return first_; }
    bool isLast() const { return last_; }

    // The separators of the row's place in the block.
    void setSeperatorForFirst(bool first, bool last);
    // The top line's alpha: 1 or 0.
    void setTopSeperatorLineVisible(bool visible);

    const std::shared_ptr<ZUNFlowLayoutContainerView>& containerView() const { return containerView_; }
    const std::shared_ptr<UILabel>& topLabel() const { return tagLabels_[0]; }
    const std::shared_ptr<UILabel>& featuredLabel() const { return tagLabels_[1]; }
    const std::shared_ptr<UILabel>& rewardLabel() const { return tagLabels_[2]; }
    const std::shared_ptr<RichTextLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIView>& topSeperatorLine() const { return topSeperatorLine_; }
    const std::shared_ptr<UIView>& bottomSeperatorBar() const { return bottomSeperatorBar_; }

    void prepareForReuse() override;
    void layoutSubviews() override;
    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;

private:
    void createComponents();
    void restoreBottomBarColor();

    std::shared_ptr<ZUNGameForumPostModel> post_;
    bool first_ = false;
    bool last_ = false;
    std::shared_ptr<ZUNFlowLayoutContainerView> containerView_;
    std::shared_ptr<UILabel> tagLabels_[3];
    std::shared_ptr<RichTextLabel> titleLabel_;
    std::shared_ptr<UIView> topSeperatorLine_;
    std::shared_ptr<UIView> bottomSeperatorBar_;
    std::shared_ptr<UIView> bottomSeperatorBarLine_;
};
