#include "Platform/UIKit/UISegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITouch.h"

UISegmentedControl::UISegmentedControl() = default;

UISegmentedControl::UISegmentedControl(const std::vector<std::string>& titles) {
    for (const auto& title : titles) segments_.push_back(Segment{title, nullptr, true});
    // Made with its items, the control starts at the size that fits them, as
    // on the device.
    const CGSize fitting = UISegmentedControl::intrinsicContentSize();
    setFrame(CGRectMake(0, 0, fitting.width, fitting.height));
}

void UISegmentedControl::insertSegmentWithTitle(const std::string& title, size_t index, bool) {
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + index, Segment{title, nullptr, true});
    if (selected_ >= static_cast<long>(index)) ++selected_;
    setNeedsDisplay();
}

void UISegmentedControl::insertSegmentWithImage(std::shared_ptr<UIImage> image, size_t index, bool) {
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + index, Segment{std::nullopt, std::move(image), true});
    if (selected_ >= static_cast<long>(index)) ++selected_;
    setNeedsDisplay();
}

void UISegmentedControl::removeSegmentAtIndex(size_t index, bool) {
    if (index >= segments_.size()) return;
    segments_.erase(segments_.begin() + index);
    if (selected_ == static_cast<long>(index))
        selected_ = UISegmentedControlNoSegment;
    else if (selected_ > static_cast<long>(index))
        --selected_;
    setNeedsDisplay();
}

void UISegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = UISegmentedControlNoSegment;
    setNeedsDisplay();
}

std::optional<std::string> UISegmentedControl::titleForSegmentAtIndex(size_t index) const {
    return index < segments_.size() ? segments_[index].title : std::nullopt;
}

void UISegmentedControl::setTitle(const std::string& title, size_t index) {
    if (index >= segments_.size()) return;
    segments_[index] = Segment{title, nullptr, segments_[index].enabled, segments_[index].width};
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UISegmentedControl::imageForSegmentAtIndex(size_t index) const {
    return index < segments_.size() ? segments_[index].image : nullptr;
}

void UISegmentedControl::setImage(std::shared_ptr<UIImage> image, size_t index) {
    if (index >= segments_.size()) return;
    segments_[index] = Segment{std::nullopt, std::move(image), segments_[index].enabled, segments_[index].width};
    setNeedsDisplay();
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(size_t index) const {
    return index < segments_.size() && segments_[index].enabled;
}

void UISegmentedControl::setEnabled(bool enabled, size_t index) {
    if (index >= segments_.size()) return;
    segments_[index].enabled = enabled;
    setNeedsDisplay();
}

void UISegmentedControl::setSelectedSegmentIndex(long index) {
    if (index != UISegmentedControlNoSegment && (index < 0 || index >= static_cast<long>(segments_.size()))) return;
    if (index != selected_) setNeedsDisplay();
    selected_ = index;
}

NSAttributeDictionary UISegmentedControl::titleTextAttributesForState(UIControlState state) const {
    auto found = titleAttributes_.find(state);
    return found != titleAttributes_.end() ? found->second : NSAttributeDictionary{};
}

void UISegmentedControl::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    auto keepAlive = self<UISegmentedControl>();
    CGPoint p = touch->locationInView(keepAlive);
    CGRect b = bounds();
    if (segments_.empty() || b.size.width <= 0 || !CGRectContainsPoint(b, p)) return;
    const auto frames = platformSegmentFrames();
    long index = static_cast<long>(segments_.size()) - 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (p.x < CGRectGetMaxX(frames[i])) {
            index = static_cast<long>(i);
            break;
        }
    }
    index = std::clamp(index, 0L, static_cast<long>(segments_.size()) - 1);
    if (!segments_[index].enabled) return;
    selected_ = index;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
    if (momentary_) selected_ = UISegmentedControlNoSegment;
}

std::optional<size_t> UISegmentedControl::platformSegmentTitled(const std::string& title) const {
    for (size_t i = 0; i < segments_.size(); ++i)
        if (segments_[i].title == title) return i;
    return std::nullopt;
}

// The titles (an image segment as "(image)") and the selected one.
std::string UISegmentedControl::descriptionDetails() const {
    std::string details = UIControl::descriptionDetails();
    std::string titles;
    for (const auto& segment : segments_)
        titles += (titles.empty() ? "" : " | ") + (segment.title ? "\"" + *segment.title + "\"" : "(image)");
    if (!segments_.empty()) details += (details.empty() ? "" : "; ") + std::string("segments = ") + titles;
    if (selected_ != UISegmentedControlNoSegment)
        details += (details.empty() ? "" : "; ") + std::string("selected segment = ") + std::to_string(selected_);
    return details;
}

std::vector<CGRect> UISegmentedControl::platformSegmentFrames() const {
    const CGRect b = bounds();
    std::vector<CGRect> frames;
    if (segments_.empty()) return frames;
    CGFloat fixed = 0;
    size_t automatic = 0;
    for (const auto& segment : segments_) segment.width > 0 ? fixed += segment.width : ++automatic;
    const CGFloat share = automatic ? std::max<CGFloat>(0, b.size.width - fixed) / static_cast<CGFloat>(automatic) : 0;
    CGFloat x = b.origin.x;
    for (const auto& segment : segments_) {
        const CGFloat width = segment.width > 0 ? segment.width : share;
        frames.push_back(CGRectMake(x, b.origin.y, width, b.size.height));
        x += width;
    }
    return frames;
}

CGFloat UISegmentedControl::widthForSegmentAtIndex(size_t index) const {
    return index < segments_.size() ? segments_[index].width : 0;
}

void UISegmentedControl::setWidth(CGFloat width, size_t index) {
    if (index >= segments_.size()) return;
    segments_[index].width = std::max<CGFloat>(0, width);
    invalidateIntrinsicContentSize();
}

std::shared_ptr<UIImage> UISegmentedControl::backgroundImageForState(UIControlState state) const {
    const auto it = backgroundImages_.find(state);
    return it == backgroundImages_.end() ? nullptr : it->second;
}

std::shared_ptr<UIImage> UISegmentedControl::dividerImageForLeftSegmentState(UIControlState left,
                                                                             UIControlState right) const {
    const auto it = dividerImages_.find({left, right});
    return it == dividerImages_.end() ? nullptr : it->second;
}

CGSize UISegmentedControl::intrinsicContentSize() const {
    CGFloat total = 0;
    const CGFloat automatic = automaticSegmentWidth();
    for (const auto& segment : segments_) total += segment.width > 0 ? segment.width : automatic;
    return CGSizeMake(total, 29);
}

CGFloat UISegmentedControl::automaticSegmentWidth() const {
    CGFloat widest = 0;
    const NSAttributeDictionary attributes{{NSFontAttributeName, UIFont::systemFontOfSize(13)}};
    for (const auto& segment : segments_) {
        CGFloat width = 0;
        if (segment.image) {
            width = segment.image->size().width;
        } else if (segment.title) {
            width = std::ceil(sizeWithAttributes(*segment.title, attributes).width);
        }
        widest = std::max(widest, width);
    }
    return widest + 20;
}

CGSize UISegmentedControl::sizeThatFits(CGSize) const {
    return intrinsicContentSize();
}
