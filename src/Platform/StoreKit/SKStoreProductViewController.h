#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/UIKit/UIViewController.h"

class SKStoreProductViewController;
class UIButton;

// The parameter naming the product to show (its store identifier, a text
// or a number).
inline constexpr const char* SKStoreProductParameterITunesItemIdentifier = "id";
inline constexpr const char* SKErrorDomain = "SKErrorDomain";
enum SKErrorCode : long {
    SKErrorUnknown = 0,
    SKErrorStoreProductNotAvailable = 5,
};

// Told when the user closes the sheet; it dismisses the sheet itself.
class SKStoreProductViewControllerDelegate {
public:
    virtual ~SKStoreProductViewControllerDelegate() = default;
    virtual void productViewControllerDidFinish(const std::shared_ptr<SKStoreProductViewController>&) {}
};

// The store's product sheet. loadProductWithParameters asks the store
// (PlatformStoreCatalogue) for the product and answers on a later turn of
// the main loop: YES for a product the catalogue has; NO with
// (SKErrorDomain, SKErrorStoreProductNotAvailable) for one it has not, or
// with (NSURLErrorDomain, NSURLErrorNotConnectedToInternet) while the network
// is unreachable. Every request is recorded. The sheet never dismisses
// itself: its "完成" button at the top right (the user's Done, also
// simulateUserDidFinish) tells the delegate, held weakly. Main thread only.
class SKStoreProductViewController : public UIViewController {
public:
    using CompletionBlock = std::function<void(bool result, const NSErrorPtr& error)>;

    std::shared_ptr<SKStoreProductViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SKStoreProductViewControllerDelegate>& delegate) { delegate_ = delegate; }

    void loadProductWithParameters(const Json& parameters, CompletionBlock completion);
    // The product shown, once loaded (its identifier as text).
    const std::optional<std::string>& platformLoadedProduct() const { return loadedProduct_; }

    // The user taps Done.
    void simulateUserDidFinish();
    // The "完成" button; made with the view.
    const std::shared_ptr<UIButton>& platformDoneButton() const { return doneButton_; }

    void viewDidLoad() override;

private:
    std::weak_ptr<SKStoreProductViewControllerDelegate> delegate_;
    std::optional<std::string> loadedProduct_;
    std::shared_ptr<UIButton> doneButton_;
};

// The store as the device sees it: the products it offers, and every
// product sheet's request. For tests and the app host; main thread only.
class PlatformStoreCatalogue {
public:
    static void addProduct(const std::string& identifier);
    static void removeAllProducts();
    static bool hasProduct(const std::string& identifier);
    // The parameters of every load, in order.
    static const std::vector<Json>& productRequests();
};
