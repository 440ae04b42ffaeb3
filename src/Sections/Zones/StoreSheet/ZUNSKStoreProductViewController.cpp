#include "Sections/Zones/StoreSheet/ZUNSKStoreProductViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"

std::shared_ptr<ZUNSKStoreProductViewController> ZUNSKStoreProductViewController::initWithDelegate(
    const std::shared_ptr<SKStoreProductViewControllerDelegate>& delegate, std::optional<std::string> iTunesId) {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = std::make_shared<ZUNSKStoreProductViewController>(PassKey<ZUNSKStoreProductViewController>());
    sheet->setDelegate(delegate);
    sheet->iTunesID_ = std::move(iTunesId);
    return sheet;
}

namespace {

// Closes the sheet it is told about; holds nothing.
class ZUNSKStoreProductSelfClosing : public SKStoreProductViewControllerDelegate {
public:
    void productViewControllerDidFinish(const std::shared_ptr<SKStoreProductViewController>& sheet) override {
        if (sheet) sheet->dismissViewControllerAnimated(true, nullptr);
    }
};

std::optional<std::string> storeIdentifierText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return std::to_string(value.get<std::int64_t>());
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ZUNSKStoreProductViewController> ZUNSKStoreProductViewController::showClosingItself(
    const std::shared_ptr<UIViewController>& from, const Json& iTunesId) {
    ZUN_ASSERT_MAIN_THREAD();
    auto identifier = storeIdentifierText(iTunesId);
    if (!from || !identifier || identifier->empty()) return nullptr;
    auto closer = std::make_shared<ZUNSKStoreProductSelfClosing>();
    auto sheet = initWithDelegate(closer, std::move(identifier));
    sheet->ownDelegate_ = std::move(closer);
    sheet->showFromViewController(from);
    return sheet;
}

void ZUNSKStoreProductViewController::showFromViewController(const std::shared_ptr<UIViewController>& controller,
                                                             Block complete, LoadCompleteBlock loadComplete) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller || !iTunesID_ || iTunesID_->empty()) return;
    std::weak_ptr<ZUNSKStoreProductViewController> weakSelf = self<ZUNSKStoreProductViewController>();
    controller->presentViewController(
        self<UIViewController>(), true,
        [weakSelf, complete = std::move(complete), loadComplete = std::move(loadComplete)]() mutable {
            if (auto sheet = weakSelf.lock()) sheet->loadProductAfterPresentation(complete, std::move(loadComplete));
        });
}

void ZUNSKStoreProductViewController::loadProductAfterPresentation(const Block& complete,
                                                                   LoadCompleteBlock loadComplete) {
    if (complete) complete();
    if (!indicatorView_) {
        const CGRect bounds = view()->bounds();
        indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
        indicatorView_->setFrame(CGRectMake((bounds.size.width - kIndicatorSide) / 2,
                                            (bounds.size.height - kIndicatorSide) / 2, kIndicatorSide, kIndicatorSide));
        view()->addSubview(indicatorView_);
    }
    indicatorView_->startAnimating();
    std::weak_ptr<ZUNSKStoreProductViewController> weakSelf = self<ZUNSKStoreProductViewController>();
    loadProductWithParameters(Json{{SKStoreProductParameterITunesItemIdentifier, iTunesID_.value_or(std::string())}},
                              [weakSelf, loadComplete = std::move(loadComplete)](bool result, const NSErrorPtr&) {
                                  auto sheet = weakSelf.lock();
                                  if (!sheet) return;
                                  if (sheet->indicatorView_) sheet->indicatorView_->stopAnimating();
                                  if (loadComplete) loadComplete(result);
                              });
}
