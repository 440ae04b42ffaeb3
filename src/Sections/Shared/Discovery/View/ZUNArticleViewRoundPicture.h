#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIImageView;
class UILabel;
class ZUNArticleViewBase;
class ZUNTagIndicateView;

// The right-hand part shared by the article views that show a person or an
// expert (M the page margin, f the 720-point design scaling):
// - a round picture, side f(160), M inside the view's top and trailing edges,
//   border f(4) in colorOfLessLightText, clipped;
// - the blue tag of tagSize (already scaled) under it, horizontally centred on
//   the picture, its bottom lengthOfVerticalSpacing4 below the picture's;
// - the title at M from the leading and top edges, itemHorizontalInnerMargin
//   before the picture, wrapping at the screen width − 2M − the article
//   picture's width − itemHorizontalInnerMargin;
// - the description (H4, colorOfLessDarkText, at most 2 lines) on the title's
//   leading edge, lengthOfVerticalSpacing3 under it, lengthOfVerticalSpacing4
//   before the picture.
struct ZUNArticleViewRoundPicture {
    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<ZUNTagIndicateView> tagIndicateView;
    std::shared_ptr<UILabel> detailLabel;
};

// Builds the parts into the view (from its createComponents). Main thread.
ZUNArticleViewRoundPicture ZUNArticleViewAddRoundPicture(ZUNArticleViewBase& view, CGSize tagSize,
                                                         const std::string& tagName);
