#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "General/Controls/ZUNBottomView.h"

// The state of the flower exchange screen's bar: "立即兑换". A tap asks the
// screen whether to go on (startHandleAction), covers the button with a
// spinner, has the user asset manager buy flowerCount flowers at price
// diamonds each, and tells the screen the outcome (endHandleAction): success;
// a server or transport failure with the failure's status and message; or a
// refusal before any request with the manager's reason as status
// (kStatusNotLoggedIn, kStatusNoNetwork or kStatusDiamondNotEnough). The
// spinner ends with a tick on success only and is always removed.
// Main thread only.
class ZUNBottomButtonExchangeState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "立即兑换";
    static constexpr const char* kStatusDiamondNotEnough = "diamond not enough";
    static constexpr const char* kStatusNotLoggedIn = "not logged in";
    static constexpr const char* kStatusNoNetwork = "no network";

    using StartHandleAction = std::function<bool()>;
    using EndHandleAction = std::function<void(bool success, const std::optional<std::string>& status,
                                               const std::optional<std::string>& message)>;

    ZUNBottomButtonExchangeState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                 const std::shared_ptr<UIViewController>& viewController);

    std::int64_t flowerCount = 0;
    std::int64_t price = 0;
    StartHandleAction startHandleAction;
    EndHandleAction endHandleAction;

    void handle() override;
};
