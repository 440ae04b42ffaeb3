#pragma once

#include <memory>
#include <string_view>

#include "Platform/Foundation/NSObject.h"

class UIColor;
class UIFont;
class UIImage;
class UIWindow;

// The recruitment sub-app's look: colours, fonts, tab-bar colours and images,
// the status-bar style and the window its pop-ups appear in. One instance per
// process (share()). A few colours follow the host app (AppInfo appName(),
// read afresh on every call); the rest are stored values the host may replace
// before it opens the sub-app. Main thread only.
class HRResource : public NSObject {
public:
    static std::shared_ptr<HRResource> share();

    // The colour of components 0-255 and an alpha 0-1.
    static std::shared_ptr<UIColor> red(int red, int green, int blue, float alpha);
    // A 1 × 1 point image of the colour at the screen's scale (a stretchable
    // background); none for none.
    static std::shared_ptr<UIImage> createImageWithColor(const std::shared_ptr<UIColor>& color);
    // A leading mark (such as "#") and six hexadecimal digits: the first
    // character is skipped, the rest read as one hexadecimal number whose three
    // low bytes are red, green and blue; alpha 1.
    static std::shared_ptr<UIColor> colorFromHexString(std::string_view text);
    // The image's shape in the colour: same size, at the screen's scale, not
    // opaque; each pixel keeps its alpha. None for no colour or no image.
    static std::shared_ptr<UIImage> imageWithTintColor(const std::shared_ptr<UIColor>& color,
                                                       const std::shared_ptr<UIImage>& image);

    // The application delegate's window when the theme was made.
    std::shared_ptr<UIWindow> appWindow() const { return appWindow_.lock(); }
    void setAppWindow(const std::shared_ptr<UIWindow>& window) { appWindow_ = window; }

    // Stored values (none where not said otherwise).
    std::shared_ptr<UIColor> themeColor;
    std::shared_ptr<UIColor> tabThemeColor;
    std::shared_ptr<UIColor> tabBackgroundColor;
    std::shared_ptr<UIImage> tabBackgroundImageForiOS6;
    std::shared_ptr<UIImage> tabSelectionIndicatorImageForiOS6;
    std::shared_ptr<UIColor> barTintColor;
    std::shared_ptr<UIColor> textColor;      // black
    std::shared_ptr<UIColor> grayTextColor;  // 128, 128, 128
    std::shared_ptr<UIColor> grayLineColor;  // 213, 213, 213
    std::shared_ptr<UIColor> titleColor;     // 90, 91, 93
    std::shared_ptr<UIFont> font;            // system 14
    std::shared_ptr<UIFont> smallFont;       // system 12
    std::shared_ptr<UIFont> lagerFont;       // system 17
    long preferredStatusBarStyle = 1;        // light content

    // Derived from the host app on every read.
    // 242, 242, 242 in "corvaneGame"; 239, 239, 246 otherwise.
    std::shared_ptr<UIColor> viewBackgroundColor() const;
    // 86, 145, 223 in "corvaneGame"; themeColor otherwise.
    std::shared_ptr<UIColor> buttonColor() const;
    // In "lockpip": themeColor when set, else 219, 78, 72; otherwise 219, 78, 72.
    std::shared_ptr<UIColor> artLabelColor() const;

    HRResource();

private:
    std::weak_ptr<UIWindow> appWindow_;
};
