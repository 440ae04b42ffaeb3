#pragma once
#include <functional>
#include <memory>
#include <string>

class UILabel;

inline constexpr const char* kZUNLabelTextAnimatablePropertyKey = "ZUNLabelTextAnimatableProperty";

// Animates a label's text on the property-animation engine: over duration
// seconds (ease in, ease out) a progress runs from 0 to 1 and each frame
// sets the label's text to textBlock(progress) and sizes the label to fit
// (for example "我的资料完善度：%ld%%" counting up). A new animation on the
// label replaces a running one, whose completion is then not called; the
// completion runs only when the animation reached its end. Main thread only.
void zun_animateWithTextBlock(const std::shared_ptr<UILabel>& label, std::function<std::string(double)> textBlock,
                              double duration, std::function<void()> completionBlock);
