#pragma once

#include <memory>

class AppDelegate;

// The composition root: the one place that sees every layer. It installs the
// screens and services of the feature sections (and of the shared parts that
// lower layers reach only through their services interfaces) into the
// registries the application shell reads, then makes the application
// delegate. Nothing below it names a feature section; a lower layer that needs
// one declares a services interface or a screen name, and this fills it.
//
// Installed here:
// - the media section: its routed screen ("ZUNWebImageModelPhotoBrowserViewController")
//   and the photo browser of ZUNPhotoBrowserServices;
// - the discovery section's routed pages ("ZUNGalleryViewController",
//   "ZUNArticleViewController", "ZUNArticleListViewController");
// - the screenshot offer's photo-library source and photo browser
//   (ZUNScreenShotServices);
// - the account screens' services (ZUNAccountScreenServices): the share sheet
//   through the share facade, the avatar through the photo picker and its
//   avatar cutter (ZUNAppAccountScreenServices);
// - what one feature section reaches of another (a feature never includes
//   another's headers): screens by name (the chat page and the conversation
//   list, the profile-complete card, …) and the feature's own services
//   interfaces (ZUNChatTaskServices, ZUNUserInfoGamePickerServices, …).
//
// Services something installed before are kept (a test or a host may install
// its own). Main thread, before the launch; repeating it changes nothing.
class ZUNAppComposition {
public:
    static void install();
    // install(), then the app's delegate.
    static std::shared_ptr<AppDelegate> makeApplicationDelegate();
};
