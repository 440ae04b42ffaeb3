#pragma once
#include <functional>
#include <memory>

class UIViewController;

// The bar buttons of the cutting post-processors: "取消" (plain) on the left
// runs cancel, "确定" (done) on the right runs finish, each on the screen
// while it lives (held weakly). Main thread.
void ZUNAPCInstallProcessorBarButtons(UIViewController& screen, std::function<void()> cancel,
                                      std::function<void()> finish);

template <class Screen>
void ZUNAPCInstallProcessorBarButtons(const std::shared_ptr<Screen>& screen, void (Screen::*cancel)(),
                                      void (Screen::*finish)()) {
    std::weak_ptr<Screen> weak = screen;
    ZUNAPCInstallProcessorBarButtons(
        *screen,
        [weak, cancel] {
            if (auto strong = weak.lock()) ((*strong).*cancel)();
        },
        [weak, finish] {
            if (auto strong = weak.lock()) ((*strong).*finish)();
        });
}
