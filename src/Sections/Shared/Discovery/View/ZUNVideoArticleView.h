#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;
class UILabel;

// The article view of the "video" style: the graphic layout (cover at the top
// right, title and detail row to its left) with a dark band along the cover's
// bottom carrying the play icon at its left and the length ("m:ss", "h:mm:ss"
// from an hour on; 00:00 without one) at its right. Height: 2M + the cover's
// height, whatever the title.
class ZUNVideoArticleView : public ZUNArticleViewBase {
public:
    ZUNVideoArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& playIconImageView() const { return playIconImageView_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> playIconImageView_;
    std::shared_ptr<UILabel> durationLabel_;
};
