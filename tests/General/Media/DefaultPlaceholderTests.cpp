/*
 * Checks image loading into views and buttons: the placeholder shown meanwhile, the look restored
 * on success, the address actually requested, and the fade. Most loads run against a local fake
 * server and report into a shared Result, and a test pumps runUntil until the callback has counted
 * up. What must hold during loading is therefore checked before runUntil, and what must hold
 * afterwards follows it. Tests with file-service addresses look only at the address a view ends up
 * with and cancel the load.
 */
#include <gtest/gtest.h>

#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Media/ZUNAvoidFilePickerResizeImageView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "MediaTestSupport.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "PlatformTest.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

class DefaultPlaceholder : public PlatformTest {
protected:
    FakeHTTPServer server;
    // The call count separates "not answered yet" from "answered with neither image nor error",
    // and lets a test require exactly one answer.
    struct Result {
        std::shared_ptr<UIImage> image;
        NSErrorPtr error;
        ZUNImageCacheType type = ZUNImageCacheType::None;
        int calls = 0;
    };
    // The block holds its own reference to the result, so a late answer still has somewhere to
    // write even if the test has let go of it.
    ZUNWebImageCompletionBlock record(const std::shared_ptr<Result>& result) {
        return [result](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type,
                        const std::optional<NSURL>&) {
            result->image = image;
            result->error = error;
            result->type = type;
            ++result->calls;
        };
    }
    std::optional<NSURL> url(const std::string& path) { return NSURL::URLWithString(server.URL(path)); }
    // Looks for an animation stored under the transition key, so a fade left by an earlier load
    // counts too unless the test removes it first.
    static bool fades(const UIView& view) { return bool(view.layer()->animationForKey(kCATransition)); }
};

TEST_F(DefaultPlaceholder, SizesColoursAndTheSharedPicture) {
    // The default 375-point screen: round(375 / 720 × n), halves away from zero.
    struct Case {
        ZUNDefaultPlaceholderSize size;
        // Sizes 0 to 3 have a side length; values past them, such as 4 and 200, give an empty size
        // instead of failing.
        double side;
    } cases[] = {{0, 104}, {1, 63}, {2, 47}, {3, 23}, {4, 0}, {200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.size));
        EXPECT_EQ(zun_sizeOfDefaultPlaceholderSize(c.size), CGSizeMake(c.side, c.side));
    }
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(zun_colorOfDefaultPlaceholderType(0), sheet->defaultPlaceholderLightForegroundColor());
    EXPECT_EQ(zun_colorOfDefaultPlaceholderType(1), sheet->defaultPlaceholderBlackForegroundColor());
    EXPECT_FALSE(zun_colorOfDefaultPlaceholderType(2));

    // The colour type comes first and the size second, so (0, 1) is the light colour at 63 points.
    // The comparisons below are between pointers: equal means the very same image object.
    auto picture = zun_defaultPlaceholderImage(0, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), CGSizeMake(63, 63));
    EXPECT_EQ(zun_defaultPlaceholderImage(0, 1), picture) << "drawn once, then shared";
    EXPECT_NE(zun_defaultPlaceholderImage(1, 1), picture) << "another colour is another picture";
    // The test still holds the old picture, so a newly drawn one cannot land at the same address
    // and pass for it.
    zun_clearDefaultPlaceholderCache();
    EXPECT_NE(zun_defaultPlaceholderImage(0, 1), picture);

    // Colours that read the same (to six digits) share a picture, asked in
    // either order; another size is another picture.
    const CGSize side = CGSizeMake(20, 20);
    auto grey = zun_defaultPlaceholderImageWithColor(UIColor::colorWithWhite(0.5, 1), side);
    EXPECT_EQ(zun_defaultPlaceholderImageWithColor(UIColor::colorWithWhite(0.5 + 1e-9, 1), side), grey);
    EXPECT_EQ(zun_defaultPlaceholderImageWithColor(UIColor::colorWithWhite(0.5, 1), side), grey);
    EXPECT_NE(zun_defaultPlaceholderImageWithColor(UIColor::colorWithWhite(0.5, 1), CGSizeMake(21, 21)), grey);
    EXPECT_NE(zun_defaultPlaceholderImageWithColor(nullptr, side), grey);
}

TEST_F(DefaultPlaceholder, SuccessRestoresTheViewAndFadesUnlessFromMemory) {
    server.route("GET", "/a.png", mediaTestAnswer(mediaTestPNG(8, 6)));
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 30));
    // Neither the default mode nor the centred one used while loading, so finding it again later
    // proves that it was restored.
    view->setContentMode(UIViewContentModeScaleAspectFill);
    auto result = std::make_shared<Result>();
    zun_setImageWithLightDefaultPlaceholderWithURL(view, url("/a.png"), ZUNDefaultPlaceholderSizeSmall, record(result));
    // While loading: the centred placeholder on its background.
    EXPECT_EQ(view->image(), zun_defaultPlaceholderImage(0, 2));
    EXPECT_EQ(view->contentMode(), UIViewContentModeCenter);
    EXPECT_EQ(view->backgroundColor(), ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderLightBackgroundColor());

    // The answer arrives while the run loop turns, so the placeholder checks above had to come
    // first.
    ASSERT_TRUE(runUntil([&] { return result->calls == 1; }));
    ASSERT_TRUE(result->image);
    EXPECT_EQ(view->image(), result->image);
    EXPECT_EQ(view->contentMode(), UIViewContentModeScaleAspectFill);
    ASSERT_TRUE(view->backgroundColor());
    EXPECT_EQ(*view->backgroundColor(), *UIColor::clearColor()) << "a view without colour gets the clear colour";
    EXPECT_TRUE(fades(*view));

    // The same URL again comes from memory: no fade.
    view->layer()->removeAllAnimations();
    auto again = std::make_shared<Result>();
    zun_setImageWithDarkDefaultPlaceholderWithURL(view, url("/a.png"), ZUNDefaultPlaceholderSizeSmall, record(again));
    EXPECT_EQ(again->calls, 1) << "a memory hit is answered before the call returns";
    EXPECT_EQ(again->type, ZUNImageCacheType::Memory);
    EXPECT_FALSE(fades(*view));
    // Still the one request from the first load, though the second call went through the dark
    // variant.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(DefaultPlaceholder, FailureKeepsThePlaceholderCentredOnItsBackground) {
    server.route("GET", "/gone.png", FakeHTTPAnswer::text(404, "no"));
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 40, 30));
    // Gives the view a colour of its own, which the second load below has to bring back.
    view->setBackgroundColor(UIColor::redColor());
    auto result = std::make_shared<Result>();
    zun_setImageWithDefaultPlaceholderWithURL(view, url("/gone.png"), 1, ZUNDefaultPlaceholderSizeTiny, record(result));
    ASSERT_TRUE(runUntil([&] { return result->calls == 1; }));
    EXPECT_TRUE(result->error);
    // The picture asked for by the tiny size name is the shared one for size 3, so pointer
    // equality holds.
    EXPECT_EQ(view->image(), zun_defaultPlaceholderImage(1, 3));
    EXPECT_EQ(view->contentMode(), UIViewContentModeCenter);
    EXPECT_EQ(view->backgroundColor(), ZUNStyleSheet::currentStyleSheet()->defaultPlaceholderBlackBackgroundColor());

    // A later success puts back what the view had before the first load.
    server.route("GET", "/b.png", mediaTestAnswer(mediaTestPNG(4, 4)));
    // This load starts while the view still wears the failed load's centring and dark background.
    // Saving the look afresh here would restore those instead of red and scale to fill.
    auto second = std::make_shared<Result>();
    zun_setImageWithLightDefaultPlaceholderWithURL(view, url("/b.png"), 3, record(second));
    ASSERT_TRUE(runUntil([&] { return second->calls == 1; }));
    EXPECT_EQ(*view->backgroundColor(), *UIColor::redColor());
    EXPECT_EQ(view->contentMode(), UIViewContentModeScaleToFill);
}

TEST_F(DefaultPlaceholder, SyncFromDiskShowsADiskCopyAtOnceWithoutFade) {
    auto cache = ZUNImageCache::sharedImageCache();
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 20, 20));
    auto key = url("/disk.png")->absoluteString();
    cache->storeImage(mediaTestImage(5, 5), false, mediaTestPNG(5, 5), key, true);
    // The write must be finished before memory is cleared; otherwise the look-up below could come
    // before the file exists.
    cache->waitForDiskWork();
    cache->clearMemory();
    EXPECT_FALSE(syncFromDisk(*view));
    // The flag is off by default, and it is what lets the disk copy be used within the call
    // itself.
    setSyncFromDisk(*view, true);
    auto result = std::make_shared<Result>();
    zun_setImageWithURL(view, url("/disk.png"), zun_defaultPlaceholderImage(0, 0), record(result));
    // No runUntil comes before this, so the callback must have run inside the call. It reports
    // Memory although memory was cleared and only the disk held a copy.
    EXPECT_EQ(result->calls, 1);
    EXPECT_EQ(result->type, ZUNImageCacheType::Memory);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), CGSizeMake(5, 5));
    EXPECT_FALSE(fades(*view));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DefaultPlaceholder, FileServiceURLsAreAskedForTheViewsSize) {
    // Decides which hosts count as the file service. The picture's host is a subdomain of the one
    // set here and is still recognised.
    QWDSFilePickerConfig::setDeployment({"https://fp.example.com", ""});
    const std::string picture = "https://img.fp.example.com/p/1.jpg";
    auto plain = std::make_shared<UIImageView>(CGRectMake(0, 0, 50.7, 40));
    auto alias = std::make_shared<UIImageView>(CGRectMake(0, 0, 50.7, 40));
    setUseFilePickerAlias(*alias, true);
    auto full = std::make_shared<ZUNAvoidFilePickerResizeImageView>(CGRectMake(0, 0, 50, 40));
    auto other = std::make_shared<UIImageView>(CGRectMake(0, 0, 50, 40));
    zun_setImageWithURL(plain, NSURL::URLWithString(picture), nullptr, nullptr);
    zun_setImageWithURL(alias, NSURL::URLWithString(picture), nullptr, nullptr);
    // This view class opts out of resizing: the query already on the address is dropped, and the
    // plain picture address is requested.
    zun_setImageWithURL(full, NSURL::URLWithString(picture + "?fop=imageView/2/w/10/h/10/q/95"), nullptr, nullptr);
    zun_setImageWithURL(other, NSURL::URLWithString("https://elsewhere.example.org/1.jpg"), nullptr, nullptr);
    ASSERT_TRUE(imageURL(*plain) && imageURL(*alias) && imageURL(*full) && imageURL(*other));
    EXPECT_EQ(imageURL(*plain)->absoluteString(),
              resizeImageURLWithSize(picture, CGSizeMake(50.7, 40), UIViewContentModeScaleAspectFill, false, 0.95f));
    EXPECT_NE(imageURL(*plain)->absoluteString(), picture);
    // The alias form takes whole points, cutting 50.7 down to 50, while the plain view's expected
    // address is built from the uncut size.
    EXPECT_EQ(imageURL(*alias)->absoluteString(), aliasWithArguments(picture, Json{{"w", 50}, {"h", 40}}));
    EXPECT_EQ(imageURL(*full)->absoluteString(), picture);
    EXPECT_EQ(imageURL(*other)->absoluteString(), "https://elsewhere.example.org/1.jpg");
    // The cast gives all four list elements one type, which the braced list needs to deduce its
    // own. Cancelling keeps these loads from running on after the test.
    for (auto* view : {plain.get(), alias.get(), static_cast<UIImageView*>(full.get()), other.get()}) {
        cancelCurrentImageLoad(*view);
    }
}

TEST_F(DefaultPlaceholder, OnlyFileServiceURLsLayTheViewOutFirst) {
    QWDSFilePickerConfig::setDeployment({"https://fp.example.com", ""});
    const std::string picture = "https://img.fp.example.com/p/1.jpg";
    const std::string elsewhere = "https://elsewhere.example.org/1.jpg";
    struct Case {
        std::string address;
        bool laidOut;  // the size the constraints give is in the address
    } cases[] = {{picture, true}, {elsewhere, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto container = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
        auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 10));
        container->addSubview(view);
        // Otherwise the 10 by 10 frame would become constraints of its own and clash with the 60
        // by 30 ones.
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        const std::pair<NSLayoutAttribute, CGFloat> size[] = {{NSLayoutAttributeWidth, 60},
                                                              {NSLayoutAttributeHeight, 30}};
        for (const auto& [attribute, length] : size) {
            view->addConstraint(std::make_shared<NSLayoutConstraint>(
                view.get(), attribute, NSLayoutRelationEqual, nullptr, NSLayoutAttributeNotAnAttribute, 1, length));
        }
        // These tie the view to its container and so belong to the container, while the fixed
        // lengths above sit on the view itself.
        for (const auto attribute : {NSLayoutAttributeLeft, NSLayoutAttributeTop}) {
            container->addConstraint(std::make_shared<NSLayoutConstraint>(view.get(), attribute, NSLayoutRelationEqual,
                                                                          container.get(), attribute, 1, 5));
        }
        zun_setImageWithURL(view, NSURL::URLWithString(c.address), nullptr, nullptr);
        ASSERT_TRUE(imageURL(*view));
        EXPECT_EQ(imageURL(*view)->absoluteString(),
                  c.laidOut ? resizeImageURLWithSize(picture, CGSizeMake(60, 30), UIViewContentModeScaleAspectFill,
                                                     false, 0.95f)
                            : elsewhere);
        // Another host's address leaves the layout to the next pass.
        EXPECT_EQ(view->frame(), c.laidOut ? CGRectMake(5, 5, 60, 30) : CGRectMake(0, 0, 10, 10));
        // After a normal pass both cases end in the same frame; they differ only in when layout
        // happens.
        container->layoutIfNeeded();
        EXPECT_EQ(view->frame(), CGRectMake(5, 5, 60, 30));
        cancelCurrentImageLoad(*view);
    }
}

TEST_F(DefaultPlaceholder, AvatarsAreClippedOnlyWhenNotSquare) {
    // The views are given the bare path, yet the routes carry a suffix: the avatar call adds it
    // when asked with a zero size, and the load succeeds only if it does.
    server.route("GET", "/square.png/c/p50", mediaTestAnswer(mediaTestPNG(6, 6)));
    server.route("GET", "/wide.png/c/p50", mediaTestAnswer(mediaTestPNG(9, 6)));
    struct Case {
        const char* path;
        bool clipped;
    } cases[] = {{"/square.png", false}, {"/wide.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 30, 30));
        view->setClipsToBounds(true);
        auto result = std::make_shared<Result>();
        zun_setImageWithDefaultUserAvatarPlaceholderWithURL(view, url(c.path), CGSizeZero, record(result));
        // Clipping set by the caller is switched off at once for the placeholder. It comes back
        // only for the 9 by 6 picture, not for the 6 by 6 one.
        EXPECT_FALSE(view->clipsToBounds());
        EXPECT_EQ(view->image(), UIImage::imageNamed("default_avatar"));
        ASSERT_TRUE(runUntil([&] { return result->calls == 1; }));
        // A failed load may leave the error null as well, so the message checks it before reading.
        ASSERT_TRUE(result->image) << (result->error ? result->error->localizedDescription() : "");
        EXPECT_EQ(view->clipsToBounds(), c.clipped);
    }
}

TEST_F(DefaultPlaceholder, ButtonKeepsItsOwnBackgroundUntilALoadSucceeds) {
    server.route("GET", "/icon.png", mediaTestAnswer(mediaTestPNG(4, 4)));
    server.route("GET", "/gone.png", FakeHTTPAnswer::text(500, "no"));
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto own = mediaTestImage(2, 2);
    // The button's own background must be in place before the first load, which replaces it.
    button->setBackgroundImage(own, UIControlStateNormal);
    auto failed = std::make_shared<Result>();
    zun_setImageWithDefaultPlaceholderWithURL(button, url("/gone.png"), UIControlStateNormal, record(failed), 0, 2);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), zun_defaultPlaceholderImage(0, 2));
    ASSERT_TRUE(runUntil([&] { return failed->calls == 1; }));
    auto placeholderBackground = button->backgroundImageForState(UIControlStateNormal);
    ASSERT_TRUE(placeholderBackground);
    EXPECT_NE(placeholderBackground, own);
    // A one by one image stands in as the background and stays after the failure, just as an image
    // view keeps its placeholder colour.
    EXPECT_EQ(placeholderBackground->size(), CGSizeMake(1, 1));

    auto loaded = std::make_shared<Result>();
    // The background now in place is the one by one image, so this load must bring back the one
    // saved earlier rather than what it finds.
    zun_setImageWithDefaultPlaceholderWithURL(button, url("/icon.png"), UIControlStateNormal, record(loaded), 0, 2);
    ASSERT_TRUE(runUntil([&] { return loaded->calls == 1; }));
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), own) << "the first saved image comes back";
    EXPECT_EQ(button->imageForState(UIControlStateNormal), loaded->image);
    EXPECT_TRUE(fades(*button));
}

}  // namespace
