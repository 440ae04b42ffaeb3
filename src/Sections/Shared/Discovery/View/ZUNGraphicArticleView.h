#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;

// The article view of the "graphic" style: the thumbnail (the discovery
// sheet's article image size) one page margin M inside the top and trailing
// edges, the title (at most 3 lines) to its left, the detail row under the
// title. The thumbnail loads behind the light placeholder on a light
// background, the dark one otherwise; a missing or malformed address leaves
// the placeholder. Height: 2M + the thumbnail's height, whatever the title.
class ZUNGraphicArticleView : public ZUNArticleViewBase {
public:
    ZUNGraphicArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;

private:
    std::shared_ptr<UIImageView> imageView_;
};
