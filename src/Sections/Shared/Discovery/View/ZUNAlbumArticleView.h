#pragma once

#include <array>
#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;
class UILabel;

// The article view of the "album" style: the title on as many lines as it
// takes across the view (M inside its edges), three pictures of the article
// picture size under it (first M from the leading edge, third M from the
// trailing edge, second centred), and the detail row under the pictures with a
// bordered count box (the template icon "ic_img" and the number of the album's
// "images") before the label badge. Pictures beyond the album's covers are
// hidden. Height: round(2M + picture height + 2V + H4 size + the title's
// height at the width − 2M).
class ZUNAlbumArticleView : public ZUNArticleViewBase {
public:
    ZUNAlbumArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageCountIndicatorImageView() const { return imageCountIndicatorImageView_; }
    const std::shared_ptr<UIView>& imageCountContainerView() const { return imageCountContainerView_; }
    const std::shared_ptr<UILabel>& imageCountLabel() const { return imageCountLabel_; }
    const std::array<std::shared_ptr<UIImageView>, 3>& imageViews() const { return imageViews_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;
    void updateUI() override;

private:
    std::shared_ptr<UIImageView> imageCountIndicatorImageView_;
    std::shared_ptr<UIView> imageCountContainerView_;
    std::shared_ptr<UILabel> imageCountLabel_;
    std::array<std::shared_ptr<UIImageView>, 3> imageViews_;
};
