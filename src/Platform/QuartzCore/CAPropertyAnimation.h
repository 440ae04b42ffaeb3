#pragma once
#include "Platform/QuartzCore/CAAnimation.h"

// An animation of one layer property, named by key path ("opacity",
// "position", "position.x", "bounds", "bounds.size.width", "transform",
// "transform.rotation.z", "transform.scale", "transform.translation.x",
// "cornerRadius", "backgroundColor", "strokeEnd", …).
class CAPropertyAnimation : public CAAnimation {
public:
    std::string keyPath;
    // The animated value is added to the layer's value instead of replacing it.
    bool additive = false;
    // Each repeat starts where the previous one ended.
    bool cumulative = false;

    static std::shared_ptr<CAPropertyAnimation> animationWithKeyPath(const std::string& path);
    std::shared_ptr<CAAnimation> copy() const override;

protected:
    void copyFrom(const CAPropertyAnimation& other);
};
