#pragma once
#include <memory>

#include "Platform/Foundation/Json.h"

class ZUNWebViewController;

// The web page screens as the rest of the app reaches them.
class ZUNWebPageScreens {
public:
    // Applies the router's arguments (below) to a page; the address last, as
    // setting it starts loading. A page that names itself leaves out "title".
    static void configure(const std::shared_ptr<ZUNWebViewController>& page, const Json& arguments,
                          bool applyTitle = true);
    // Registers "ZUNWebViewController" with ZUNScreenRegistry. Its arguments
    // (what the entry router hands over): {"url", "dataForSetup", "entry",
    // "title", "hidesBottomBarWhenPushed"}, each optional. At start-up,
    // before the first screen.
    static void registerScreens();
};
