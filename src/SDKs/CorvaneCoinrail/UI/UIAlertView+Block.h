#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIAlertView.h"

// The block alert: the delegate of one alert, handing every tap to a block.
// The alert holds it (an associated object), so it lives exactly as long as
// the alert does.
class CorvaneCoinrailAlertViewWrapper : public NSObject, public UIAlertViewDelegate {
public:
    using CompletionBlock = std::function<void(const std::shared_ptr<UIAlertView>& alert, long buttonIndex)>;

    CompletionBlock completionBlock;

    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override;
    // The system took the alert away: the block hears the cancel button's index.
    bool respondsToAlertViewCancel() const override { return true; }
    void alertViewCancel(const std::shared_ptr<UIAlertView>& alert) override;
};

// Shows an alert whose buttons are the cancel title (when given, index 0)
// followed by the other titles in order, and calls the tap block with the
// tapped index (a null block: taps do nothing). Main thread only.
std::shared_ptr<UIAlertView> showWithTitle(const std::optional<std::string>& title,
                                           const std::optional<std::string>& message,
                                           const std::optional<std::string>& cancelButtonTitle,
                                           const std::vector<std::string>& otherButtonTitles,
                                           CorvaneCoinrailAlertViewWrapper::CompletionBlock tapBlock);
