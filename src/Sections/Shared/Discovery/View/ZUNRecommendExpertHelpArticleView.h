#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;
class UILabel;
class ZUNTagIndicateView;

// The article view of the "recommended-expert-help" and "tab-expert-help"
// styles: the round picture of the item's banner (the expert's avatar for the
// tab kind) behind "default_avatar", the tag "大神帮帮忙" under it, the title and
// the description (2 lines) to its left, the detail row under the description
// without the publish time. Height: 2M + the article picture's height.
class ZUNRecommendExpertHelpArticleView : public ZUNArticleViewBase {
public:
    ZUNRecommendExpertHelpArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ZUNTagIndicateView>& tagIndicateView() const { return tagIndicateView_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<ZUNTagIndicateView> tagIndicateView_;
};
