#pragma once
// A stand-in for the media section's photo browser, installed in
// ZUNPhotoBrowserServices by tests of the code that opens one: it records the
// models it was made with and how it was shown. Header-only, for the test
// folders that name test_general_media in their DEPS.

#include <functional>
#include <memory>
#include <vector>

#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "Platform/UIKit/UIViewController.h"

class FakePhotoBrowserScreen : public ZUNPhotoBrowserScreen {
public:
    enum class Shown { No, Zoom, CrossDissolve };

    FakePhotoBrowserScreen(ZUNPhotoBrowserServices::WebImageModels models, long startIndex)
        : models(std::move(models)), startIndex(startIndex), index(startIndex) {}

    std::shared_ptr<UIViewController> photoBrowserViewController() override { return controller; }
    long currentIndex() const override { return index; }
    void setWillExitByTapped(std::function<void()> block) override { willExitByTapped = std::move(block); }
    void presentedWithImageZoomTransitionFromViewController(const std::shared_ptr<UIViewController>& from,
                                                            const std::shared_ptr<NSObject>& source,
                                                            std::function<void()>) override {
        shown = Shown::Zoom;
        presenter = from;
        zoomSource = source;
        from->presentViewController(controller, false, nullptr);
    }
    void presentedWithCrossDissolveTransitionFromViewController(
        const std::shared_ptr<UIViewController>& from) override {
        shown = Shown::CrossDissolve;
        presenter = from;
        from->presentViewController(controller, false, nullptr);
    }

    ZUNPhotoBrowserServices::WebImageModels models;
    long startIndex = 0;
    long index = 0;
    Shown shown = Shown::No;
    std::shared_ptr<UIViewController> controller = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> presenter;
    std::shared_ptr<NSObject> zoomSource;
    std::function<void()> willExitByTapped;
};

// Installs a maker of FakePhotoBrowserScreen for the test's lifetime; made
// browsers are kept in order.
class FakePhotoBrowserInstaller {
public:
    FakePhotoBrowserInstaller() {
        ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser = [this](auto models, long startIndex) {
            made.push_back(std::make_shared<FakePhotoBrowserScreen>(std::move(models), startIndex));
            return made.back();
        };
    }
    ~FakePhotoBrowserInstaller() { ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser = nullptr; }
    FakePhotoBrowserInstaller(const FakePhotoBrowserInstaller&) = delete;
    FakePhotoBrowserInstaller& operator=(const FakePhotoBrowserInstaller&) = delete;

    std::vector<std::shared_ptr<FakePhotoBrowserScreen>> made;
};
