#pragma once
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UIDynamicBehavior.h"

enum UIAttachmentBehaviorType : long {
    UIAttachmentBehaviorTypeItems,
    UIAttachmentBehaviorTypeAnchor,
};

// Ties a point of an item (its centre plus an offset in the item's own,
// rotated, axes) to an anchor point or to a point of a second item, at a
// length (by default the distance between the two points when the behaviour
// is made).
//
// With a frequency above 0 the tie is a spring that oscillates at that
// frequency (Hz) around the length, damped by the damping ratio (0: no
// damping, 1: critical, no overshoot); the spring pulls along the line
// between the points (for length 0, straight towards the other point).
// With frequency 0 (the default) the tie is rigid: after every step the
// points are put back at the length, the attached item(s) losing the
// velocity along the tie.
class UIAttachmentBehavior : public UIDynamicBehavior {
public:
    UIAttachmentBehavior(std::shared_ptr<UIDynamicItem> item, UIOffset offset, CGPoint anchor);
    UIAttachmentBehavior(std::shared_ptr<UIDynamicItem> item, UIOffset offset, std::shared_ptr<UIDynamicItem> other,
                         UIOffset otherOffset);

    static std::shared_ptr<UIAttachmentBehavior> initWithItem(std::shared_ptr<UIDynamicItem> item, CGPoint anchor);
    static std::shared_ptr<UIAttachmentBehavior> initWithItem(std::shared_ptr<UIDynamicItem> item, UIOffset offset,
                                                              CGPoint anchor);
    static std::shared_ptr<UIAttachmentBehavior> initWithItem(std::shared_ptr<UIDynamicItem> item,
                                                              std::shared_ptr<UIDynamicItem> other);
    static std::shared_ptr<UIAttachmentBehavior> initWithItem(std::shared_ptr<UIDynamicItem> item, UIOffset offset,
                                                              std::shared_ptr<UIDynamicItem> other,
                                                              UIOffset otherOffset);

    // One item (anchor) or two (items).
    std::vector<std::shared_ptr<UIDynamicItem>> items() const;
    UIAttachmentBehaviorType attachedBehaviorType() const {
        return other_ ? UIAttachmentBehaviorTypeItems : UIAttachmentBehaviorTypeAnchor;
    }
    UIOffset offset() const { return offset_; }
    UIOffset otherOffset() const { return otherOffset_; }

    CGPoint anchorPoint() const { return anchor_; }
    void setAnchorPoint(CGPoint anchor);
    CGFloat length() const { return length_; }
    void setLength(CGFloat length);
    CGFloat damping() const { return damping_; }
    void setDamping(CGFloat damping);
    CGFloat frequency() const { return frequency_; }
    void setFrequency(CGFloat frequency);

    const std::shared_ptr<UIDynamicItem>& item() const { return item_; }
    const std::shared_ptr<UIDynamicItem>& otherItem() const { return other_; }

private:
    std::shared_ptr<UIDynamicItem> item_;
    std::shared_ptr<UIDynamicItem> other_;
    UIOffset offset_{};
    UIOffset otherOffset_{};
    CGPoint anchor_{};
    CGFloat length_ = 0;
    CGFloat damping_ = 0;
    CGFloat frequency_ = 0;
};

// Where a point at offset (item axes) from the item's centre is, for an item
// turned by its transform.
CGPoint PlatformDynamicsAttachmentPoint(const UIDynamicItem& item, UIOffset offset);
