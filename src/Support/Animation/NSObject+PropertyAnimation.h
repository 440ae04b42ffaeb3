#pragma once
#include <memory>
#include <string>
#include <vector>

class NSObject;
class PropertyAnimation;

// The engine's animations of an object, by key. Adding under a key in use
// replaces the animation there (its completion runs with finished false).
// Removing runs the completion with finished false at once. An object's
// animations go when the object goes. Main thread only.
void addPropertyAnimation(const std::shared_ptr<NSObject>& object, const std::shared_ptr<PropertyAnimation>& animation,
                          const std::string& key);
std::shared_ptr<PropertyAnimation> propertyAnimationForKey(const NSObject& object, const std::string& key);
void removePropertyAnimationForKey(NSObject& object, const std::string& key);
void removeAllPropertyAnimations(NSObject& object);
// Keys in the order their animations were added.
std::vector<std::string> propertyAnimationKeys(const NSObject& object);
