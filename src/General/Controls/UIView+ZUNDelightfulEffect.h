#pragma once
#include <memory>

class UIColor;
class UIView;

// Touch feedback for any view, on its layer's scale, all under the one
// animation key "zun_delightful" of the property-animation engine (a new one
// replaces the running one). Main thread only.

inline constexpr const char* kZUNDelightfulAnimationKey = "zun_delightful";

// To 0.85 over 0.5 s (the engine's default curve).
void zun_shrinkDelightfully(const std::shared_ptr<UIView>& view);
// Back to 1.0 over 0.5 s.
void zun_expandDelightfully(const std::shared_ptr<UIView>& view);
// 0.85 over 0.02 s, then 1 + 0.5 × scale over 0.28 s (ease-in), then a spring
// back to 1.0 (bounciness 8, speed 20, mass 3, velocity −0.2). A step that is
// replaced or removed ends the sequence; each step keeps the view alive.
void zun_bounceDelightfullyWithScale(const std::shared_ptr<UIView>& view, double scale);
void zun_bounceDelightfully(const std::shared_ptr<UIView>& view);
void zun_bounceDelightfullyAndSlightly(const std::shared_ptr<UIView>& view);
// Removes every engine animation of the layer and shows it at its normal
// size at once (no implicit animation).
void zun_resetFromDelightfulEffect(const std::shared_ptr<UIView>& view);

// The spark burst around the view (see ZUNExplosionBorderPlayer); a null
// container means the application delegate's window. False when the effect
// is not available.
bool zun_playExplosionBorderInView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& container,
                                   const std::shared_ptr<UIColor>& tintColor);
bool zun_playExplosionBorderInView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& container);
bool zun_playExplosionBorderWithTintColor(const std::shared_ptr<UIView>& view,
                                          const std::shared_ptr<UIColor>& tintColor);
bool zun_playExplosionBorder(const std::shared_ptr<UIView>& view);
