#pragma once
#include "Platform/QuartzCore/CAAnimation.h"

// The key layers keep transitions under.
inline constexpr const char* kCATransition = "transition";

inline constexpr const char* kCATransitionFade = "fade";
inline constexpr const char* kCATransitionMoveIn = "moveIn";
inline constexpr const char* kCATransitionPush = "push";
inline constexpr const char* kCATransitionReveal = "reveal";

inline constexpr const char* kCATransitionFromRight = "fromRight";
inline constexpr const char* kCATransitionFromLeft = "fromLeft";
inline constexpr const char* kCATransitionFromTop = "fromTop";
inline constexpr const char* kCATransitionFromBottom = "fromBottom";

// A change of a layer's whole look (its contents, sublayers or text) shown as
// a fade, push, move-in or reveal. Without pixels it changes no property: it
// is kept as data and runs its time like any animation.
class CATransition : public CAAnimation {
public:
    std::string type = kCATransitionFade;
    std::string subtype;
    double startProgress = 0;
    double endProgress = 1;

    static std::shared_ptr<CATransition> animation();
    std::shared_ptr<CAAnimation> copy() const override;

protected:
    void copyFrom(const CATransition& other);
};
