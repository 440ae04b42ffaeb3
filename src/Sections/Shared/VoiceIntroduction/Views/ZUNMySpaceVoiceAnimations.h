#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"

// The voice recorder's ways of showing and hiding its views, each over
// duration seconds (the slide takes 1.8 times as long, the two transitions
// half). Every animation begins from the current state. Main thread only.
namespace ZUNMySpaceVoiceAnimations {

// Runs changes in an animation.
void animate(double duration, const std::function<void()>& changes);
// Alpha to 1 or 0.
void fade(double duration, const std::shared_ptr<UIView>& view, bool visible);
// Alpha with a scale: showing grows from 0.93 (forward) or shrinks from 1.1;
// hiding grows to 1.1 (forward) or shrinks to 0.93. The identity once done,
// finished or not.
void zoom(double duration, const std::shared_ptr<UIView>& view, bool visible, bool forward);
// Alpha with a slide of 10 points (downward when forward); the shift
// goes only when the slide finished.
void translateY(double duration, const std::shared_ptr<UIView>& view, bool visible, bool forward);
// Runs changes under a fade transition of the view's layer.
void fadeTransition(double duration, const std::function<void()>& changes, const std::shared_ptr<UIView>& view);
// Runs changes under a push transition of the view's layer, from the top
// when forward, else from the bottom.
void flipTransition(double duration, const std::function<void()>& changes, const std::shared_ptr<UIView>& view,
                    bool forward);

}  // namespace ZUNMySpaceVoiceAnimations
