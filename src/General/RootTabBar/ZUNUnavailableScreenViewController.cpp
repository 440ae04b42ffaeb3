#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"

#include "Platform/UIKit/UILabel.h"

ZUNUnavailableScreenViewController::ZUNUnavailableScreenViewController(std::string screenClassName)
    : screenClassName_(std::move(screenClassName)) {}

std::string ZUNUnavailableScreenViewController::messageForScreen(const std::string& screenClassName) {
    return screenClassName + " not available";
}

void ZUNUnavailableScreenViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto label = std::make_shared<UILabel>(view()->bounds());
    label->setText(messageForScreen(screenClassName_));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(0);
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(label);
}
