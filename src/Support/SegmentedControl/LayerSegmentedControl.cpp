/*
 * Draws a row of equally wide segments, as titles or images, with plain layers, and turns touches
 * into selection changes. Setters for what the layers show store the value and call
 * markLayersDirty; the next layoutSubviews then rebuilds those layers from the stored state.
 * Drawing and hit testing both divide the width by numberOfSegments. A touch shows a highlight
 * when it begins, and the segment under the finger at its end becomes the selection, which is then
 * reported to the control's targets and to indexChangeBlock. Setting the index from code reports
 * nothing.
 */
#include "Support/SegmentedControl/LayerSegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITouch.h"

LayerSegmentedControl::LayerSegmentedControl() : UIControl() {
    commonInit();
}

LayerSegmentedControl::LayerSegmentedControl(CGRect frame) : UIControl(frame) {
    commonInit();
}

LayerSegmentedControl::LayerSegmentedControl(std::vector<std::string> sectionTitles)
    : UIControl(), sectionTitles_(std::move(sectionTitles)) {
    commonInit();
}

LayerSegmentedControl::LayerSegmentedControl(std::vector<std::shared_ptr<UIImage>> sectionImages,
                                             std::vector<std::shared_ptr<UIImage>> sectionSelectedImages)
    : UIControl(), sectionImages_(std::move(sectionImages)), sectionSelectedImages_(std::move(sectionSelectedImages)) {
    commonInit();
}

LayerSegmentedControl::~LayerSegmentedControl() = default;

// Shared by all constructors; it runs in their bodies, after the titles or images are in place.
void LayerSegmentedControl::commonInit() {
    setOpaque(false);
    selectionIndicatorColor_ = UIColor::colorWithRed(52.0 / 255, 181.0 / 255, 229.0 / 255, 1);
    separatorColor_ = UIColor::blackColor();
    // Redraw mode asks for new content on a size change instead of stretching the old.
    setContentMode(UIViewContentModeRedraw);
}

void LayerSegmentedControl::setSectionTitles(std::vector<std::string> titles) {
    ZUN_ASSERT_MAIN_THREAD();
    sectionTitles_ = std::move(titles);
    markLayersDirty();
}

size_t LayerSegmentedControl::numberOfSegments() const {
    ZUN_ASSERT_MAIN_THREAD();
    // Images win: if there are any, they set the count and the titles are not drawn.
    return sectionImages_.empty() ? sectionTitles_.size() : sectionImages_.size();
}

void LayerSegmentedControl::setSelectedSegmentIndex(long index, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    (void)animated;  // the layers move without an animation of their own
    // An index out of range is ignored and the old selection stays; kNoSegment passes and clears
    // the selection.
    if (index != kNoSegment && (index < 0 || static_cast<size_t>(index) >= numberOfSegments())) return;
    selectedSegmentIndex_ = index;
    markLayersDirty();
}

void LayerSegmentedControl::setTitleTextAttributes(NSAttributeDictionary attributes) {
    ZUN_ASSERT_MAIN_THREAD();
    titleTextAttributes_ = std::move(attributes);
    markLayersDirty();
}

void LayerSegmentedControl::setSelectedTitleTextAttributes(NSAttributeDictionary attributes) {
    ZUN_ASSERT_MAIN_THREAD();
    selectedTitleTextAttributes_ = std::move(attributes);
    markLayersDirty();
}

// Looks in the selected attributes first, then the normal ones, then falls back to the system font
// at 19 points.
std::shared_ptr<UIFont> LayerSegmentedControl::titleFont(bool selected) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (selected) {
        if (auto font = NSAttributeValueForName(selectedTitleTextAttributes_, NSFontAttributeName).object<UIFont>()) {
            return font;
        }
    }
    if (auto font = NSAttributeValueForName(titleTextAttributes_, NSFontAttributeName).object<UIFont>()) return font;
    return UIFont::systemFontOfSize(19);
}

// Falls back separately from the font, so selected attributes holding only a colour change the
// colour and keep the normal title font.
std::shared_ptr<UIColor> LayerSegmentedControl::titleColor(bool selected) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (selected) {
        if (auto color = NSAttributeValueForName(selectedTitleTextAttributes_, NSForegroundColorAttributeName)
                             .object<UIColor>()) {
            return color;
        }
    }
    if (auto color = NSAttributeValueForName(titleTextAttributes_, NSForegroundColorAttributeName).object<UIColor>()) {
        return color;
    }
    return UIColor::blackColor();
}

void LayerSegmentedControl::setSelectionStyle(SelectionStyle style) {
    ZUN_ASSERT_MAIN_THREAD();
    selectionStyle_ = style;
    markLayersDirty();
}

void LayerSegmentedControl::setSelectionIndicatorLocation(SelectionIndicatorLocation location) {
    ZUN_ASSERT_MAIN_THREAD();
    selectionIndicatorLocation_ = location;
    // The height is lost here: after None, going back to Up or another place shows no stripe until
    // setSelectionIndicatorHeight gives it a height above 0.
    if (location == SelectionIndicatorLocation::None) selectionIndicatorHeight_ = 0;
    markLayersDirty();
}

void LayerSegmentedControl::setSelectionIndicatorHeight(CGFloat height) {
    ZUN_ASSERT_MAIN_THREAD();
    selectionIndicatorHeight_ = height;
    markLayersDirty();
}

void LayerSegmentedControl::setSelectionIndicatorBoxOpacity(CGFloat opacity) {
    ZUN_ASSERT_MAIN_THREAD();
    selectionIndicatorBoxOpacity_ = opacity;
    markLayersDirty();
}

void LayerSegmentedControl::setSelectionIndicatorColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    selectionIndicatorColor_ = std::move(color);
    markLayersDirty();
}

void LayerSegmentedControl::setTouchHighlightColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    // No rebuild is needed, since the colour is read only when a touch begins.
    touchHighlightColor_ = std::move(color);
}

void LayerSegmentedControl::setSeparatorColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    separatorColor_ = std::move(color);
    markLayersDirty();
}

void LayerSegmentedControl::setSeparatorWidth(CGFloat width) {
    ZUN_ASSERT_MAIN_THREAD();
    separatorWidth_ = width;
    markLayersDirty();
}

void LayerSegmentedControl::setSeparatorInsets(UIEdgeInsets insets) {
    ZUN_ASSERT_MAIN_THREAD();
    separatorInsets_ = insets;
    markLayersDirty();
}

void LayerSegmentedControl::setSegmentEdgeInset(UIEdgeInsets insets) {
    ZUN_ASSERT_MAIN_THREAD();
    segmentEdgeInset_ = insets;
    markLayersDirty();
}

// With a width of 300 and 3 segments each is 100 wide and index 2 starts at 200. No segments give
// width 0 rather than a division by zero.
CGRect LayerSegmentedControl::segmentFrame(size_t index) const {
    const CGRect b = bounds();
    const size_t count = numberOfSegments();
    const CGFloat width = count ? b.size.width / static_cast<CGFloat>(count) : 0;
    return CGRectMake(width * static_cast<CGFloat>(index), 0, width, b.size.height);
}

long LayerSegmentedControl::segmentIndexAtPoint(CGPoint point) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect b = bounds();
    const size_t count = numberOfSegments();
    // These checks also protect the division below from a zero count or width.
    if (count == 0 || b.size.width <= 0 || !CGRectContainsPoint(b, point)) return kNoSegment;
    // With a width of 300 and 3 segments, a point 250 from the left edge gives 250 / 100, so index
    // 2.
    const auto index = static_cast<long>(std::floor((point.x - b.origin.x) / (b.size.width / count)));
    // Rounding in the division can carry a point at the far right edge up to count, which would be
    // no valid index.
    return std::clamp(index, 0L, static_cast<long>(count) - 1);
}

// Only asks for layout, so several setters called in a row cost one rebuild.
void LayerSegmentedControl::markLayersDirty() {
    layersDirty_ = true;
    setNeedsLayout();
}

// Adding and removing layers asks for another layout pass: rebuild only when
// something shown changed, so layout settles.
void LayerSegmentedControl::layoutSubviews() {
    UIControl::layoutSubviews();
    // The bounds are compared too, because a resize changes every segment's frame without any
    // setter marking the layers dirty.
    if (!layersDirty_ && bounds() == laidOutBounds_) return;
    // The flag and the bounds are stored before the rebuild, so the further pass it asks for finds
    // nothing changed and stops.
    layersDirty_ = false;
    laidOutBounds_ = bounds();
    rebuildLayers();
}

// Fresh layers each pass (no implicit animations: they have no old values).
void LayerSegmentedControl::rebuildLayers() {
    // Old layers must leave the tree before their references go, or they would stay visible under
    // the new ones. The touch highlight is not in these groups, so a rebuild during a touch leaves
    // it alone.
    for (auto* group : {&segmentLayers_, &separatorLayers_}) {
        for (auto& layer : *group) layer->removeFromSuperlayer();
        group->clear();
    }
    for (auto* single : {&selectionBoxLayer_, &selectionStripeLayer_}) {
        if (*single) (*single)->removeFromSuperlayer();
        single->reset();
    }

    const size_t count = numberOfSegments();
    for (size_t i = 0; i < count; ++i) {
        const bool selected = static_cast<long>(i) == selectedSegmentIndex_;
        // The edge inset moves and narrows only the title or image; separators, box and stripe use
        // the full segment frame.
        const CGRect cell = UIEdgeInsetsInsetRect(segmentFrame(i), segmentEdgeInset_);
        if (!sectionImages_.empty()) {
            // The selected image is optional per segment: a shorter list or a null entry falls
            // back to the normal image.
            auto image = selected && i < sectionSelectedImages_.size() && sectionSelectedImages_[i]
                             ? sectionSelectedImages_[i]
                             : sectionImages_[i];
            auto layer = CALayer::layer();
            // A null image still gets a layer, of zero size, so segmentLayers_ keeps one entry per
            // segment.
            const CGSize size = image ? image->size() : CGSizeZero;
            // Centred at the image's own size, neither scaled nor cut to the cell.
            layer->setFrame(CGRectMake(CGRectGetMidX(cell) - size.width / 2, CGRectGetMidY(cell) - size.height / 2,
                                       size.width, size.height));
            if (image) layer->setContentsImage(image->CGImage());
            this->layer()->addSublayer(layer);
            segmentLayers_.push_back(layer);
            continue;
        }
        auto font = titleFont(selected);
        const std::string& title = sectionTitles_[i];
        // Only the font is passed for measuring, as the colour does not change the size.
        NSAttributeDictionary attributes{{NSFontAttributeName, font}};
        const CGSize size = sizeWithAttributes(title, attributes);
        // Capped at the cell, so a title 140 wide in a cell of 100 gets a layer 100 wide and is
        // truncated at its end.
        const CGFloat width = std::min(size.width, cell.size.width);
        auto text = CATextLayer::layer();
        text->setString(title);
        text->setFontName(font->fontName());
        text->setFontSize(font->pointSize());
        text->setForegroundColor(titleColor(selected)->CGColor());
        text->setAlignmentMode("center");
        text->setTruncationMode("end");
        text->setFrame(
            CGRectMake(CGRectGetMidX(cell) - width / 2, CGRectGetMidY(cell) - size.height / 2, width, size.height));
        this->layer()->addSublayer(text);
        segmentLayers_.push_back(text);
    }

    if (separatorColor_ && separatorWidth_ > 0) {
        const CGFloat height = bounds().size.height - separatorInsets_.top - separatorInsets_.bottom;
        // Starts at 1 because separators stand only between segments: 3 segments have 2.
        for (size_t i = 1; i < count; ++i) {
            auto separator = CALayer::layer();
            // Centred on the boundary: with a width of 2 and a boundary at 100 the line covers 99
            // to 101.
            const CGFloat x = segmentFrame(i).origin.x;
            separator->setFrame(CGRectMake(x - separatorWidth_ / 2, separatorInsets_.top, separatorWidth_,
                                           std::max<CGFloat>(height, 0)));
            separator->setBackgroundColor(separatorColor_->CGColor());
            this->layer()->addSublayer(separator);
            separatorLayers_.push_back(separator);
        }
    }

    // Without an indicator colour neither box nor stripe is drawn, though the selected title or
    // image still differs.
    if (selectedSegmentIndex_ != kNoSegment && count > 0 && selectionIndicatorColor_) {
        const CGRect cell = segmentFrame(static_cast<size_t>(selectedSegmentIndex_));
        if (selectionStyle_ == SelectionStyle::Box) {
            selectionBoxLayer_ = CALayer::layer();
            selectionBoxLayer_->setFrame(cell);
            selectionBoxLayer_->setBackgroundColor(selectionIndicatorColor_->CGColor());
            selectionBoxLayer_->setOpacity(selectionIndicatorBoxOpacity_);
            // Inserted at the bottom, so the titles, images and separators added before it stay on
            // top.
            this->layer()->insertSublayer(selectionBoxLayer_, 0);
        }
        // Independent of the style: a Box selection can carry a stripe as well.
        if (selectionIndicatorLocation_ != SelectionIndicatorLocation::None && selectionIndicatorHeight_ > 0) {
            selectionStripeLayer_ = CALayer::layer();
            // Up puts the stripe at the top edge; otherwise it ends at the bottom, so a height of
            // 44 and a stripe of 5 give y 39.
            const CGFloat y = selectionIndicatorLocation_ == SelectionIndicatorLocation::Up
                                  ? 0
                                  : bounds().size.height - selectionIndicatorHeight_;
            selectionStripeLayer_->setFrame(CGRectMake(cell.origin.x, y, cell.size.width, selectionIndicatorHeight_));
            selectionStripeLayer_->setBackgroundColor(selectionIndicatorColor_->CGColor());
            this->layer()->addSublayer(selectionStripeLayer_);
        }
    }
}

bool LayerSegmentedControl::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    if (!UIControl::beginTrackingWithTouch(touch)) return false;
    const long index = segmentIndexAtPoint(touch->locationInView(self<LayerSegmentedControl>()));
    // The highlight marks the segment where the touch began and does not follow the finger.
    if (touchEnabled && touchHighlightColor_ && index != kNoSegment) {
        removeTouchHighlight();
        touchHighlightLayer_ = CALayer::layer();
        touchHighlightLayer_->setFrame(segmentFrame(static_cast<size_t>(index)));
        touchHighlightLayer_->setBackgroundColor(touchHighlightColor_->CGColor());
        layer()->addSublayer(touchHighlightLayer_);
    }
    // Tracking goes on even with no highlight shown; whether the touch selects anything is decided
    // when it ends.
    return true;
}

// Safe to call with no highlight present; both ways a touch can finish, and a new highlight, go
// through it.
void LayerSegmentedControl::removeTouchHighlight() {
    if (touchHighlightLayer_) touchHighlightLayer_->removeFromSuperlayer();
    touchHighlightLayer_.reset();
}

void LayerSegmentedControl::cancelTrackingWithEvent() {
    removeTouchHighlight();
    UIControl::cancelTrackingWithEvent();
}

void LayerSegmentedControl::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    // The targets or the block may release the control, and members are still read after the
    // targets have run.
    auto keepAlive = self<LayerSegmentedControl>();
    // Comes before the early returns below, so the highlight goes even when nothing gets selected.
    removeTouchHighlight();
    UIControl::endTrackingWithTouch(touch);
    if (!touchEnabled) return;
    // The point of release decides, so sliding to another segment selects that one and lifting
    // outside the control selects none.
    const long index = segmentIndexAtPoint(touch->locationInView(keepAlive));
    if (index == kNoSegment) return;
    // A tap on the segment already selected is silent unless shouldSendDuplicateEvents asks for
    // it.
    if (index == selectedSegmentIndex_ && !shouldSendDuplicateEvents) return;
    // Stored before anyone is told, so a target that reads the selected index sees the new one.
    // Targets run first, then the block.
    setSelectedSegmentIndex(index, shouldAnimateUserSelection);
    sendActionsForControlEvents(UIControlEventValueChanged);
    if (indexChangeBlock) indexChangeBlock(index);
}

std::string LayerSegmentedControl::descriptionDetails() const {
    std::string details = UIControl::descriptionDetails();
    std::string titles;
    for (const auto& title : sectionTitles_) titles += (titles.empty() ? "" : "|") + title;
    // Titles are joined by a bar, so "A" and "B" give segments = "A|B"; with no titles the part is
    // left out, while the selected index is added either way.
    if (!titles.empty()) details += (details.empty() ? "" : "; ") + std::string("segments = \"") + titles + "\"";
    details += (details.empty() ? "" : "; ") + std::string("selected = ") + std::to_string(selectedSegmentIndex_);
    return details;
}
