#include "Platform/UIKit/UIAttachmentBehavior.h"

#include <cmath>

CGPoint PlatformDynamicsAttachmentPoint(const UIDynamicItem& item, UIOffset offset) {
    const CGAffineTransform t = item.transform();
    const CGFloat angle = std::atan2(t.b, t.a);
    const CGFloat c = std::cos(angle), s = std::sin(angle);
    const CGPoint center = item.center();
    return CGPointMake(center.x + c * offset.horizontal - s * offset.vertical,
                       center.y + s * offset.horizontal + c * offset.vertical);
}

UIAttachmentBehavior::UIAttachmentBehavior(std::shared_ptr<UIDynamicItem> item, UIOffset offset, CGPoint anchor)
    : item_(std::move(item)), offset_(offset), anchor_(anchor) {
    if (item_) {
        const CGPoint p = PlatformDynamicsAttachmentPoint(*item_, offset_);
        length_ = std::hypot(p.x - anchor_.x, p.y - anchor_.y);
    }
}

UIAttachmentBehavior::UIAttachmentBehavior(std::shared_ptr<UIDynamicItem> item, UIOffset offset,
                                           std::shared_ptr<UIDynamicItem> other, UIOffset otherOffset)
    : item_(std::move(item)), other_(std::move(other)), offset_(offset), otherOffset_(otherOffset) {
    if (item_ && other_) {
        const CGPoint p = PlatformDynamicsAttachmentPoint(*item_, offset_);
        const CGPoint q = PlatformDynamicsAttachmentPoint(*other_, otherOffset_);
        length_ = std::hypot(p.x - q.x, p.y - q.y);
    }
}

std::shared_ptr<UIAttachmentBehavior> UIAttachmentBehavior::initWithItem(std::shared_ptr<UIDynamicItem> item,
                                                                         CGPoint anchor) {
    return std::make_shared<UIAttachmentBehavior>(std::move(item), UIOffsetZero, anchor);
}

std::shared_ptr<UIAttachmentBehavior> UIAttachmentBehavior::initWithItem(std::shared_ptr<UIDynamicItem> item,
                                                                         UIOffset offset, CGPoint anchor) {
    return std::make_shared<UIAttachmentBehavior>(std::move(item), offset, anchor);
}

std::shared_ptr<UIAttachmentBehavior> UIAttachmentBehavior::initWithItem(std::shared_ptr<UIDynamicItem> item,
                                                                         std::shared_ptr<UIDynamicItem> other) {
    return std::make_shared<UIAttachmentBehavior>(std::move(item), UIOffsetZero, std::move(other), UIOffsetZero);
}

std::shared_ptr<UIAttachmentBehavior> UIAttachmentBehavior::initWithItem(std::shared_ptr<UIDynamicItem> item,
                                                                         UIOffset offset,
                                                                         std::shared_ptr<UIDynamicItem> other,
                                                                         UIOffset otherOffset) {
    return std::make_shared<UIAttachmentBehavior>(std::move(item), offset, std::move(other), otherOffset);
}

std::vector<std::shared_ptr<UIDynamicItem>> UIAttachmentBehavior::items() const {
    std::vector<std::shared_ptr<UIDynamicItem>> items;
    if (item_) items.push_back(item_);
    if (other_) items.push_back(other_);
    return items;
}

void UIAttachmentBehavior::setAnchorPoint(CGPoint anchor) {
    anchor_ = anchor;
    platformChanged();
}

void UIAttachmentBehavior::setLength(CGFloat length) {
    length_ = std::max<CGFloat>(0, length);
    platformChanged();
}

void UIAttachmentBehavior::setDamping(CGFloat damping) {
    damping_ = std::max<CGFloat>(0, damping);
    platformChanged();
}

void UIAttachmentBehavior::setFrequency(CGFloat frequency) {
    frequency_ = std::max<CGFloat>(0, frequency);
    platformChanged();
}
