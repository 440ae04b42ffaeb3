#pragma once

#include <memory>

#include "General/Web/WebPage/ZUNWebViewController.h"

// The web page of one article ("article" entries with a "webview_uri"): a
// web page that shows its bookmark button, not bookmarked and without a
// bookmark id, from the moment its view loads; the page's script reports the
// real state and id later through "bookmark/set_value". A tap before that
// shows the network-failure message and sends nothing. Made with
// ZUNWebViewController::make<ZUNArticleViewController>(). Main thread only.
class ZUNArticleViewController : public ZUNWebViewController {
public:
    // Registers "ZUNArticleViewController" with the screen registry; its
    // arguments are the entry router's web-page arguments ({"url",
    // "dataForSetup", "entry", "title", "hidesBottomBarWhenPushed"}). At
    // start-up.
    static void registerScreen();

    void viewDidLoad() override;
};
