#include "Sections/Discovery/Video/ZUNDiscoveryVideoScreens.h"

#include "General/Router/ZUNScreenRegistry.h"
#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"
#include "Sections/Discovery/Video/ZUNVideoListViewController.h"

void ZUNDiscoveryVideoScreens::registerScreens() {
    ZUNScreenRegistry::registerScreen("ZUNVideoDetailViewController",
                                      [](const Json& params) -> std::shared_ptr<UIViewController> {
                                          return ZUNVideoDetailViewController::initWithEntryParams(params);
                                      });
    ZUNScreenRegistry::registerScreen("ZUNVideoListViewController",
                                      [](const Json& params) -> std::shared_ptr<UIViewController> {
                                          return ZUNVideoListViewController::initWithEntryParams(params);
                                      });
}
