#pragma once
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"

// Stands where a screen of a subsystem that is not built yet belongs (a tab
// of the root tab bar): it shows, visibly, "<screen class> not available".
class ZUNUnavailableScreenViewController : public ZUNUIViewController {
public:
    explicit ZUNUnavailableScreenViewController(std::string screenClassName);
    const std::string& screenClassName() const { return screenClassName_; }
    void viewDidLoad() override;

    // The label's text.
    static std::string messageForScreen(const std::string& screenClassName);

private:
    std::string screenClassName_;
};
