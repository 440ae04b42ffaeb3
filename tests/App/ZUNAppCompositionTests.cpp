#include <gtest/gtest.h>

#include "App/ZUNAppComposition.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIViewController.h"
#include "PlatformTest.h"
#include "Sections/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Sections/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"

namespace {

class AppComposition : public PlatformTest {};

TEST_F(AppComposition, InstallsTheSectionsScreensAndServices) {
    EXPECT_FALSE(ZUNScreenRegistry::isAvailable("ZUNWebImageModelPhotoBrowserViewController"));
    EXPECT_FALSE(ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser);
    EXPECT_FALSE(ZUNScreenShotServices::shared().createDataSource);
    EXPECT_FALSE(ZUNScreenShotServices::shared().presentPhotoBrowser);

    ZUNAppComposition::install();
    ZUNAppComposition::install();  // again: nothing changes

    EXPECT_TRUE(ZUNScreenRegistry::isAvailable("ZUNWebImageModelPhotoBrowserViewController"));
    auto model = std::make_shared<ZUNWebImageModel>();
    model->icon = "https://img.example.com/0.png";
    auto browser = ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser({model, model, model}, 1);
    ASSERT_TRUE(browser);
    auto controller =
        std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(browser->photoBrowserViewController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->models().size(), 3u);
    EXPECT_EQ(controller->startIndex(), 1);
    EXPECT_TRUE(ZUNScreenShotServices::shared().presentPhotoBrowser);
}

TEST_F(AppComposition, KeepsWhatWasInstalledBefore) {
    bool ownBrowser = false;
    ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser = [&](auto, long) {
        ownBrowser = true;
        return std::shared_ptr<ZUNPhotoBrowserScreen>();
    };
    ZUNAppComposition::install();
    ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser({}, 0);
    EXPECT_TRUE(ownBrowser);
    ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser = nullptr;
}

TEST_F(AppComposition, ThePhotoLibrarySourceIsThePhotosOneFromSystem8) {
    ZUNAppComposition::install();
    const auto& create = ZUNScreenShotServices::shared().createDataSource;
    ASSERT_TRUE(create);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNAPCPHPhotoLibrary>(create()));
    PlatformDevice::setSystemVersion("7.1");
    EXPECT_FALSE(create()) << "no assets-library source";
}

}  // namespace
