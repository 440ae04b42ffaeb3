#pragma once
// The upload grid's fixtures: a file server with one picture, and a grid of
// five uploaders in a window (room for two and a bit). Header-only, shared
// with the tests of the grid opening the media section's photo browser.

#include <gtest/gtest.h>

#include "FakeHTTPServer.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

inline NSData gridTestPNG(std::size_t width, std::size_t height) {
    std::vector<std::uint8_t> rgba(width * height * 4, 200);
    return *PlatformImageCodec::encodePNG(CGImage::create(width, height, std::move(rgba), false).get());
}

inline std::shared_ptr<UIImage> gridTestImage(double side) {
    return std::make_shared<UIImage>(CGSize{side, side}, 1);
}

inline bool gridFades(const UIView& view) {
    return bool(view.layer()->animationForKey(kCATransition));
}

class ImageUploaderGrid : public PlatformTest {
protected:
    FakeHTTPServer server;

    void SetUp() override {
        PlatformTest::SetUp();
        server.route("GET", "/a.png", [] {
            FakeHTTPAnswer answer;
            answer.body = gridTestPNG(8, 6);
            answer.headers.emplace_back("Content-Type", "image/png");
            return answer;
        }());
    }
    std::shared_ptr<ZUNImageUploader> remote(const std::string& path) {
        return ZUNImageUploader::initWithURL(NSURL::URLWithString(server.URL(path)));
    }
};

class ImageUploaderGridInWindow : public ImageUploaderGrid {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> owner = std::make_shared<UIViewController>();
    std::shared_ptr<UICollectionView> grid;
    std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController> display;
    std::vector<std::shared_ptr<UIImage>> images;

    void SetUp() override {
        ImageUploaderGrid::SetUp();
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
        auto layout = std::make_shared<UICollectionViewFlowLayout>();
        layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
        layout->setItemSize(CGSizeMake(80, 80));
        layout->setMinimumLineSpacing(10);
        // Room for two items and a bit: the fifth lies beyond the right edge.
        grid = std::make_shared<UICollectionView>(CGRectMake(0, 100, 200, 80), layout);
        owner->view()->addSubview(grid);
        display = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(owner, grid);
        std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
        for (int i = 0; i < 5; ++i) {
            images.push_back(gridTestImage(10 + i));
            uploaders.push_back(ZUNImageUploader::initWithImage(images.back()));
        }
        display->setImageUploaders(uploaders);
        runUntilIdle();
        window->layoutIfNeeded();
    }
};
