#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;
class UILabel;
class ZUNTagIndicateView;

// The article view of the "encounter" style: the title and a two-line
// description on the left, the person's round avatar (behind
// "default_avatar") at the top right with the tag "求交往" hanging from its
// lower edge. It has no detail row (no view count, publish time or label
// badge). Height: 2M + the article picture's height.
class ZUNEncountedArticleView : public ZUNArticleViewBase {
public:
    ZUNEncountedArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZUNTagIndicateView>& tagIndicateView() const { return tagIndicateView_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<ZUNTagIndicateView> tagIndicateView_;
    std::shared_ptr<UILabel> detailLabel_;
};
