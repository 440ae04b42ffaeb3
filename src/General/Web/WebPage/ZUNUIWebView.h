#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSError.h"
#include "Platform/WebKit/UIWebView.h"

class ZUNUIWebViewDelegate;

// The app's web view: every owner is reached through a ZUNUIWebViewDelegate
// the view makes for it (the JS bridge and its white lists stand in front of
// the owner). The view holds that delegate strongly; the delegate holds the
// owner and the view weakly. Main thread only.
class ZUNUIWebView : public UIWebView {
public:
    using CompletionHandler = std::function<void(const std::string& result, const NSErrorPtr& error)>;

    ZUNUIWebView();
    explicit ZUNUIWebView(CGRect frame);
    ~ZUNUIWebView() override;

    // Clear background.
    void setup();

    // A new ZUNUIWebViewDelegate for the owner (held weakly) becomes the
    // view's delegate and realDelegate; setting again starts from fresh
    // bridges.
    void setDelegate(const std::shared_ptr<UIWebViewDelegate>& owner);
    const std::shared_ptr<ZUNUIWebViewDelegate>& realDelegate() const { return realDelegate_; }

    // The URL of the current request.
    std::optional<NSURL> URL() const;

    // Evaluates the script in the page at once; the completion (when given)
    // runs before this returns, with the result as text and no error.
    void evaluateJavaScript(const std::string& script, const CompletionHandler& completionHandler = nullptr);

private:
    std::shared_ptr<ZUNUIWebViewDelegate> realDelegate_;
};
