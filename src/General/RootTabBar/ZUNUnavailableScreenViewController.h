#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"

#include "General/BaseControllers/ZUNUIViewController.h"

// Stands where a screen belongs whose class no one registered in
// ZUNScreenRegistry (a tab of the root tab bar, in a test or a host that
// installs no sections): it shows, visibly, "<screen class> not available".
class ZUNUnavailableScreenViewController : public ZUNUIViewController {
public:
    explicit ZUNUnavailableScreenViewController(std::string screenClassName);
    const std::string& screenClassName() const { return screenClassName_; }
    void viewDidLoad() override;

    // The label's text.
    static std::string messageForScreen(const std::string& screenClassName);
    // The screen registered under the class name, made with the arguments
    // (null when its factory refuses them); while no screen of that name is
    // registered, this placeholder (marked with the name; "not available" is
    // recorded in the app event log). Main thread only.
    static std::shared_ptr<UIViewController> screenOrUnavailable(const std::string& screenClassName,
                                                                 const Json& arguments);

private:
    std::string screenClassName_;
};
