#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/StoreKit/SKStoreProductViewController.h"

class UIActivityIndicatorView;

// The store's product sheet for one game: made with the delegate that closes
// it when the player is done (held weakly) and the game's store identifier.
// showFromViewController presents it (animated) from a controller, only when
// an identifier is set; once presented, it runs `complete`, shows a grey
// 40 × 40 spinner centred in its view (made on the first show and reused
// after), asks the store for the product by that identifier alone and stops
// the spinner when the store answers, whatever the answer; `loadComplete`
// then runs with the store's result. The store's answer holds the sheet
// weakly. Main thread only.
class ZUNSKStoreProductViewController : public SKStoreProductViewController {
public:
    using Block = std::function<void()>;
    using LoadCompleteBlock = std::function<void(bool result)>;

    static constexpr double kIndicatorSide = 40;

    static std::shared_ptr<ZUNSKStoreProductViewController> initWithDelegate(
        const std::shared_ptr<SKStoreProductViewControllerDelegate>& delegate, std::optional<std::string> iTunesId);

    const std::optional<std::string>& iTunesID() const { return iTunesID_; }
    void setITunesID(std::optional<std::string> identifier) { iTunesID_ = std::move(identifier); }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }

    // For callers that are no store delegate of their own (the web pages'
    // "download_game"): a sheet that dismisses itself (animated) when the
    // player is done, shown from the controller. The identifier is a text or
    // a whole number as the page sent it; anything else, or an empty text,
    // shows nothing and answers null.
    static std::shared_ptr<ZUNSKStoreProductViewController> showClosingItself(
        const std::shared_ptr<UIViewController>& from, const Json& iTunesId);
    explicit ZUNSKStoreProductViewController(PassKey<ZUNSKStoreProductViewController>) {}

    // Nothing without an identifier (an empty text counts as none).
    void showFromViewController(const std::shared_ptr<UIViewController>& controller, Block complete = nullptr,
                                LoadCompleteBlock loadComplete = nullptr);

private:
    void loadProductAfterPresentation(const Block& complete, LoadCompleteBlock loadComplete);

    std::optional<std::string> iTunesID_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
    // The delegate of showClosingItself, which the base holds weakly.
    std::shared_ptr<SKStoreProductViewControllerDelegate> ownDelegate_;
};
