#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/UIKit/UIControl.h"

class CALayer;
class CATextLayer;
class UIColor;
class UIFont;
class UIImage;

// A row of equal-width segments drawn as layers: text segments (or image
// segments with a selected image each), an optional selection box or stripe,
// vertical separators between neighbours, a touch highlight and a change
// block.
//
// Selection: a tap on a segment other than the selected one selects it
// (animated when shouldAnimateUserSelection), then sends ValueChanged and
// calls indexChangeBlock with the new index. A tap on the selected segment
// does the same only with shouldSendDuplicateEvents. Setting the index from
// code sends nothing. Touches do nothing while touchEnabled is off.
//
// Layout (layoutSubviews): segment i covers x = i × w … (i + 1) × w of the
// bounds, w = width / count; its title (or image) is centred in it, inset by
// segmentEdgeInset; separators (when separatorColor is set and separatorWidth
// > 0) sit on the boundaries between segments, inset by separatorInsets top
// and bottom. Main thread only.
class LayerSegmentedControl : public UIControl {
public:
    enum class SelectionStyle : long { TextWidthStripe = 0, FullWidthStripe = 1, Box = 2, Arrow = 3 };
    enum class SelectionIndicatorLocation : long { Up = 0, Down = 1, None = 2 };
    static constexpr long kNoSegment = -1;

    LayerSegmentedControl();
    explicit LayerSegmentedControl(CGRect frame);
    explicit LayerSegmentedControl(std::vector<std::string> sectionTitles);
    LayerSegmentedControl(std::vector<std::shared_ptr<UIImage>> sectionImages,
                          std::vector<std::shared_ptr<UIImage>> sectionSelectedImages);
    ~LayerSegmentedControl() override;

    const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
    void setSectionTitles(std::vector<std::string> titles);
    const std::vector<std::shared_ptr<UIImage>>& sectionImages() const { return sectionImages_; }
    const std::vector<std::shared_ptr<UIImage>>& sectionSelectedImages() const { return sectionSelectedImages_; }
    size_t numberOfSegments() const;

    long selectedSegmentIndex() const { return selectedSegmentIndex_; }
    void setSelectedSegmentIndex(long index) { setSelectedSegmentIndex(index, false); }
    // kNoSegment or an index below the number of segments; others are ignored.
    void setSelectedSegmentIndex(long index, bool animated);

    std::function<void(long)> indexChangeBlock;
    bool shouldAnimateUserSelection = true;
    bool shouldSendDuplicateEvents = false;
    bool touchEnabled = true;
    bool userDraggable = true;

    // NSFontAttributeName and NSForegroundColorAttributeName are used; the
    // selected attributes fall back on the plain ones, these on the system
    // font of 19 in black.
    const NSAttributeDictionary& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(NSAttributeDictionary attributes);
    const NSAttributeDictionary& selectedTitleTextAttributes() const { return selectedTitleTextAttributes_; }
    void setSelectedTitleTextAttributes(NSAttributeDictionary attributes);
    // The font and colour a title is drawn with.
    std::shared_ptr<UIFont> titleFont(bool selected) const;
    std::shared_ptr<UIColor> titleColor(bool selected) const;

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    // None also sets the indicator height to 0.
    SelectionIndicatorLocation selectionIndicatorLocation() const { return selectionIndicatorLocation_; }
    void setSelectionIndicatorLocation(SelectionIndicatorLocation location);
    CGFloat selectionIndicatorHeight() const { return selectionIndicatorHeight_; }
    void setSelectionIndicatorHeight(CGFloat height);
    CGFloat selectionIndicatorBoxOpacity() const { return selectionIndicatorBoxOpacity_; }
    void setSelectionIndicatorBoxOpacity(CGFloat opacity);
    const std::shared_ptr<UIColor>& selectionIndicatorColor() const { return selectionIndicatorColor_; }
    void setSelectionIndicatorColor(std::shared_ptr<UIColor> color);
    // The mask over a touched segment while the finger is down; null: none.
    const std::shared_ptr<UIColor>& touchHighlightColor() const { return touchHighlightColor_; }
    void setTouchHighlightColor(std::shared_ptr<UIColor> color);

    const std::shared_ptr<UIColor>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::shared_ptr<UIColor> color);
    CGFloat separatorWidth() const { return separatorWidth_; }
    void setSeparatorWidth(CGFloat width);
    UIEdgeInsets separatorInsets() const { return separatorInsets_; }
    void setSeparatorInsets(UIEdgeInsets insets);
    // Default: 5 points left and right.
    UIEdgeInsets segmentEdgeInset() const { return segmentEdgeInset_; }
    void setSegmentEdgeInset(UIEdgeInsets insets);

    // The drawn parts, after a layout pass (for inspection).
    const std::vector<std::shared_ptr<CALayer>>& segmentLayers() const { return segmentLayers_; }
    const std::vector<std::shared_ptr<CALayer>>& separatorLayers() const { return separatorLayers_; }
    const std::shared_ptr<CALayer>& selectionBoxLayer() const { return selectionBoxLayer_; }
    const std::shared_ptr<CALayer>& selectionStripeLayer() const { return selectionStripeLayer_; }
    const std::shared_ptr<CALayer>& touchHighlightLayer() const { return touchHighlightLayer_; }
    // The segment under a point of the bounds (kNoSegment outside).
    long segmentIndexAtPoint(CGPoint point) const;

    void layoutSubviews() override;
    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void cancelTrackingWithEvent() override;
    std::string descriptionDetails() const override;

private:
    void commonInit();
    void markLayersDirty();
    CGRect segmentFrame(size_t index) const;
    void rebuildLayers();
    void removeTouchHighlight();

    std::vector<std::string> sectionTitles_;
    std::vector<std::shared_ptr<UIImage>> sectionImages_;
    std::vector<std::shared_ptr<UIImage>> sectionSelectedImages_;
    long selectedSegmentIndex_ = 0;
    NSAttributeDictionary titleTextAttributes_;
    NSAttributeDictionary selectedTitleTextAttributes_;
    SelectionStyle selectionStyle_ = SelectionStyle::TextWidthStripe;
    SelectionIndicatorLocation selectionIndicatorLocation_ = SelectionIndicatorLocation::Up;
    CGFloat selectionIndicatorHeight_ = 5;
    CGFloat selectionIndicatorBoxOpacity_ = 0.2;
    std::shared_ptr<UIColor> selectionIndicatorColor_;
    std::shared_ptr<UIColor> touchHighlightColor_;
    std::shared_ptr<UIColor> separatorColor_;
    CGFloat separatorWidth_ = 1;
    UIEdgeInsets separatorInsets_{};
    UIEdgeInsets segmentEdgeInset_{0, 5, 0, 5};

    std::vector<std::shared_ptr<CALayer>> segmentLayers_;
    std::vector<std::shared_ptr<CALayer>> separatorLayers_;
    std::shared_ptr<CALayer> selectionBoxLayer_;
    std::shared_ptr<CALayer> selectionStripeLayer_;
    std::shared_ptr<CALayer> touchHighlightLayer_;
    bool layersDirty_ = true;
    CGRect laidOutBounds_{};
};
