#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;
class ZUNArticleViewBaseLabelView;

// The article view of the "topic" style: the title (at most 3 lines) across
// the view, the banner V under it on the title's width, scaled 154 high, the
// detail row V under the banner with the "话题" tag for topics (isTopic).
// Height: round(2M + 3 × bold H3 + H4 + 2V + banner), the title counted as
// three lines whatever it holds.
class ZUNTopicArticleView : public ZUNArticleViewBase {
public:
    ZUNTopicArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<ZUNArticleViewBaseLabelView>& topicLabelView() const { return topicLabelView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;
    void updateUI() override;

private:
    std::shared_ptr<ZUNArticleViewBaseLabelView> topicLabelView_;
    std::shared_ptr<UIImageView> imageView_;
};
