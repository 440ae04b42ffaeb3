#pragma once

#include "General/Web/WebPage/ZUNWebViewController.h"

// The diamond tasks: a web page titled "钻石任务". Which screen opens for the
// exchange's task entry ("如何赚钻石") is the router's choice; this one is
// registered by name for it. Made with
// ZUNWebViewController::make<ZUNEarnDiamondViewController>(). Main thread only.
class ZUNEarnDiamondViewController : public ZUNWebViewController {
public:
    static constexpr const char* kScreenName = "ZUNEarnDiamondViewController";
    static constexpr const char* kTitle = "钻石任务";

    // Registers the screen with the screen registry; its arguments are the
    // entry router's web-page arguments. At start-up.
    static void registerScreen();

    void viewDidLoad() override;
};
