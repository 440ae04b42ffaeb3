#pragma once
#include <memory>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class UILabel;
class ZUNCycleLikeButton;
class ZUNViewCountView;

// The header of the video page's comment list: the title (any number of
// lines), the source line with the publication time and, at its right, the
// play count, and under them the round like button (60 × 60 points,
// centred, its bottom W × 56 / 720 above the header's bottom). Built in code
// with the lengths of the 720-point design (W the screen width). The page
// sizes the header and fills the labels. Main thread.
class ZUNVideoDetailInfoView : public UIView {
public:
    static std::shared_ptr<ZUNVideoDetailInfoView> initWithFrame(CGRect frame);
    ZUNVideoDetailInfoView(PassKey<ZUNVideoDetailInfoView>, CGRect frame);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& sourceLabel() const { return sourceLabel_; }
    const std::shared_ptr<ZUNViewCountView>& viewCountView() const { return viewCountView_; }
    const std::shared_ptr<ZUNCycleLikeButton>& likeButton() const { return likeButton_; }

private:
    void createComponents();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> sourceLabel_;
    std::shared_ptr<ZUNViewCountView> viewCountView_;
    std::shared_ptr<ZUNCycleLikeButton> likeButton_;
};
