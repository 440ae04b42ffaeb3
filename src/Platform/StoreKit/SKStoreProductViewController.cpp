#include "Platform/StoreKit/SKStoreProductViewController.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"

namespace {
struct StoreCatalogue {
    std::set<std::string> products;
    std::vector<Json> requests;
};

StoreCatalogue& storeCatalogue() {
    static StoreCatalogue catalogue;
    return catalogue;
}

// The store identifier of the parameters, as text; none without one.
std::optional<std::string> storeProductIdentifier(const Json& parameters) {
    if (!parameters.is_object()) return std::nullopt;
    auto it = parameters.find(SKStoreProductParameterITunesItemIdentifier);
    if (it == parameters.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return std::nullopt;
}
}  // namespace

void SKStoreProductViewController::loadProductWithParameters(const Json& parameters, CompletionBlock completion) {
    ZUN_ASSERT_MAIN_THREAD();
    storeCatalogue().requests.push_back(parameters);
    std::weak_ptr<SKStoreProductViewController> weak = self<SKStoreProductViewController>();
    const auto identifier = storeProductIdentifier(parameters);
    dispatch_async(dispatch_get_main_queue(), [weak, identifier, completion = std::move(completion)] {
        auto sheet = weak.lock();
        NSErrorPtr error;
        if (!PlatformReachability::isReachable()) {
            error = NSError::errorWithDomain(NSURLErrorDomain, NSURLErrorNotConnectedToInternet);
        } else if (!identifier || !PlatformStoreCatalogue::hasProduct(*identifier)) {
            error = NSError::errorWithDomain(SKErrorDomain, SKErrorStoreProductNotAvailable);
        } else if (sheet) {
            sheet->loadedProduct_ = identifier;
        }
        if (completion) completion(!error, error);
    });
}

void SKStoreProductViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The sheet's own bar: Done at the top right, over whatever the sheet shows.
    const CGRect bounds = view()->bounds();
    doneButton_ = UIButton::buttonWithType(UIButtonTypeSystem);
    doneButton_->setTitle(std::string("完成"), UIControlStateNormal);
    doneButton_->setFrame(CGRectMake(bounds.size.width - 60, 20, 60, 44));
    doneButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    std::weak_ptr<SKStoreProductViewController> weak = self<SKStoreProductViewController>();
    doneButton_->addTarget(nullptr, bindWeak(weak, &SKStoreProductViewController::simulateUserDidFinish),
                           UIControlEventTouchUpInside);
    view()->addSubview(doneButton_);
}

void SKStoreProductViewController::simulateUserDidFinish() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto d = delegate()) d->productViewControllerDidFinish(self<SKStoreProductViewController>());
}

void PlatformStoreCatalogue::addProduct(const std::string& identifier) {
    storeCatalogue().products.insert(identifier);
}

void PlatformStoreCatalogue::removeAllProducts() {
    storeCatalogue().products.clear();
}

bool PlatformStoreCatalogue::hasProduct(const std::string& identifier) {
    return storeCatalogue().products.count(identifier) > 0;
}

const std::vector<Json>& PlatformStoreCatalogue::productRequests() {
    return storeCatalogue().requests;
}
