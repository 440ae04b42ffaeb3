#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/UIKit/UIControl.h"

class UIImage;

inline constexpr long UISegmentedControlNoSegment = -1;

// Segments of titles or images, one selected (or none). Tapping a segment
// (equal widths across the bounds) selects it and sends ValueChanged;
// setting selectedSegmentIndex from code sends nothing.
//
// Drawing (drawRect, PlatformViewDrawing.cpp), as the device's flat control:
// without background images, a rounded outline (1 point, radius 4) and
// 1-point dividers in the tint colour, the selected segment filled with it;
// with a background image for a segment's state (else the normal one), that
// image fills the segment and the divider image for the two states beside a
// divider (else a tint line) stands between. Titles are centred on one line,
// truncated at the tail, in the title text attributes of the segment's state
// (selected or disabled over normal) over the 13-point system font, in the
// tint colour (half transparent when disabled); images at their size,
// centred, as templates in that colour unless they are originals. On the
// selected segment's fill the content is cut out of the fill, so what lies
// behind the control shows through it, unless the selected state's
// attributes name a colour: as on the device, the selected title takes the
// normal state's font but not its colour (a white control with white normal
// titles on a dark bar shows its selected title in the bar's colour).
class UISegmentedControl : public UIControl {
public:
    UISegmentedControl();
    explicit UISegmentedControl(const std::vector<std::string>& titles);

    size_t numberOfSegments() const { return segments_.size(); }
    // index beyond the end appends.
    void insertSegmentWithTitle(const std::string& title, size_t index, bool animated = false);
    void insertSegmentWithImage(std::shared_ptr<UIImage> image, size_t index, bool animated = false);
    void removeSegmentAtIndex(size_t index, bool animated = false);
    void removeAllSegments();
    std::optional<std::string> titleForSegmentAtIndex(size_t index) const;
    void setTitle(const std::string& title, size_t index);
    std::shared_ptr<UIImage> imageForSegmentAtIndex(size_t index) const;
    void setImage(std::shared_ptr<UIImage> image, size_t index);
    bool isEnabledForSegmentAtIndex(size_t index) const;
    void setEnabled(bool enabled, size_t index);
    using UIControl::setEnabled;

    // UISegmentedControlNoSegment or an index; out-of-range values are ignored.
    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long index);
    // 0 (the default): the segment takes its share of the automatic width.
    CGFloat widthForSegmentAtIndex(size_t index) const;
    void setWidth(CGFloat width, size_t index);
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
        backgroundImages_[state] = std::move(image);
        setNeedsDisplay();
    }
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;
    void setDividerImage(std::shared_ptr<UIImage> image, UIControlState left, UIControlState right) {
        dividerImages_[{left, right}] = std::move(image);
        setNeedsDisplay();
    }
    std::shared_ptr<UIImage> dividerImageForLeftSegmentState(UIControlState left, UIControlState right) const;
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }
    void setTitleTextAttributes(const NSAttributeDictionary& attributes, UIControlState state) {
        titleAttributes_[state] = attributes;
        setNeedsDisplay();
    }
    NSAttributeDictionary titleTextAttributesForState(UIControlState state) const;

    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;

    // Equal segments as wide as the widest content (a title in the system
    // font of 13, or an image) plus 10 points on either side; 29 high. A
    // segment with a width of its own takes that width instead.
    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(CGRect rect) override;

    // The segments' rectangles in the bounds, in order: those with a width of
    // their own take it, the others share the rest alike.
    std::vector<CGRect> platformSegmentFrames() const;
    // The first segment with that title, if any.
    std::optional<size_t> platformSegmentTitled(const std::string& title) const;
    // Its segments' titles and the selected one, for view trees.
    std::string descriptionDetails() const override;

private:
    struct Segment {
        std::optional<std::string> title;
        std::shared_ptr<UIImage> image;
        bool enabled = true;
        CGFloat width = 0;
    };
    CGFloat automaticSegmentWidth() const;
    std::vector<Segment> segments_;
    long selected_ = UISegmentedControlNoSegment;
    bool momentary_ = false;
    std::map<UIControlState, NSAttributeDictionary> titleAttributes_;
    std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
    std::map<std::pair<UIControlState, UIControlState>, std::shared_ptr<UIImage>> dividerImages_;
};
