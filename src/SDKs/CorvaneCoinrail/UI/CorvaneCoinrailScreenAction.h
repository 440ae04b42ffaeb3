#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UIControl.h"

// Adds a target-action to control that calls action on screen. The screen is
// held weakly: a screen owns its controls, so they must not keep it alive.
template <typename Screen, typename Owner>
void CorvaneCoinrailAddScreenAction(const std::shared_ptr<UIControl>& control, const std::shared_ptr<Screen>& screen,
                                    void (Owner::*action)(), UIControlEvents events, const std::string& name) {
    std::weak_ptr<Screen> weak = screen;
    control->addTarget(
        screen,
        [weak, action](const std::shared_ptr<UIControl>&) {
            if (const auto strong = weak.lock()) ((*strong).*action)();
        },
        events, name);
}
