#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNGraphicArticleView.h"

class UILabel;

// The article view of the "forum-thread-graphic" style: the graphic view with
// the post's forum name at the end of the detail row and, when the post has
// at least 2 pictures, the badge "共%ld张" in the thumbnail's lower-right corner
// (only its top-left corner shows rounded: the thumbnail clips it). It shows
// no read state (suppressVisitedState is set when built; an owner may set it
// again). Height: the graphic view's.
class ZUNGameForumPostBookmarkGraphicArticleView : public ZUNGraphicArticleView {
public:
    ZUNGameForumPostBookmarkGraphicArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UILabel>& imageCountLabel() const { return imageCountLabel_; }
    const std::shared_ptr<UIView>& imageCountLabelContainerView() const { return imageCountLabelContainerView_; }
    const std::shared_ptr<UILabel>& descLabel() const { return descLabel_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;

protected:
    void createComponents() override;

private:
    std::shared_ptr<UILabel> imageCountLabel_;
    std::shared_ptr<UIView> imageCountLabelContainerView_;
    std::shared_ptr<UILabel> descLabel_;
};
