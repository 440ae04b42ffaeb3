#pragma once

#include <memory>

class UIView;

// Parts that the discovery feed's banner cells share (banner, treasure, game
// banner and activity entry cells). Main thread only.

// Places a banner in a cell's content view: the page margin inside both
// sides, the sheet's itemVerticalInnerMargin below `below` (the content
// view's top when null), and a height that follows from the width through the
// sheet's bannerImageViewWidthHeightRatio.
void zun_placeDiscoveryBanner(const std::shared_ptr<UIView>& banner, UIView* contentView, UIView* below = nullptr);

// The grey mask over a banner while its cell is highlighted or selected:
// hidden, added to the content view above the banner and pinned to its edges.
std::shared_ptr<UIView> zun_addDiscoveryBannerMask(UIView* contentView, const std::shared_ptr<UIView>& banner);
