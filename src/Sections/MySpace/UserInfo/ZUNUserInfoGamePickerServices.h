#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIViewController;

// The liked-games picker as the profile page reaches it: the games section's
// game picker, which the launch installs. Without it a tap on the liked-games
// row opens the picker's "not available" placeholder. Main thread.
struct ZUNUserInfoGamePickerServices {
    // Called with the identifiers of the games picked (possibly none) and a
    // completion the caller runs once, on the main thread, with whether its
    // work succeeded.
    using Done = std::function<void(const std::vector<std::string>& gameIds, std::function<void(bool)> completion)>;

    // A picker whose games with these identifiers start out picked, showing
    // emptyTitle while nothing is picked.
    std::function<std::shared_ptr<UIViewController>(const std::vector<std::string>& pickedIds,
                                                    const std::string& emptyTitle, Done done)>
        makeGamePicker;

    static ZUNUserInfoGamePickerServices& shared();
};
