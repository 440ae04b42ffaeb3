#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class UIView;
class UIViewController;

// What the mine tab takes from sections that land beside it, installed by
// the app's launch. Unset hooks: the header's album slot says the strip is
// not available, and the diamond row counts 0 diamonds and no tasks (as with
// no asset manager). Main thread.
struct ZUNMySpaceMainServices {
    // The album strip for the header; its add and picture taps open the album
    // adding and the album browser from `owner`.
    std::function<std::shared_ptr<UIView>(const std::shared_ptr<UIViewController>& owner)> makeAlbumStrip;
    // Redraws a strip made by makeAlbumStrip (the tab is about to appear).
    std::function<void(const std::shared_ptr<UIView>& strip)> refreshAlbumStrip;
    // The current user's diamonds and open tasks.
    std::function<std::int64_t()> diamondCount;
    std::function<std::int64_t()> remainTaskCount;

    static ZUNMySpaceMainServices& shared();
};
