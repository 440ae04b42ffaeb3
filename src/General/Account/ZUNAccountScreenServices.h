#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"

class UIImage;
class UIViewController;

// What the account screens need of parts built elsewhere: the share sheet
// and the photo picker with its avatar cutter. The launch installs an
// implementation with setShared (ZUNAppComposition installs
// ZUNAppAccountScreenServices: the share sheet through the share facade, the
// avatar through the photo picker). This base class, what a test or a host
// without that launch sees, gives a visible "not available" result (an error
// HUD and a line on stderr) and reports failure: nothing looks like a success.
// Main thread only.
class ZUNAccountScreenServices {
public:
    using ShareCompletion = std::function<void()>;
    // The processed photo (the square crop), or null when the user gave none.
    using PhotoCompletion = std::function<void(const std::shared_ptr<UIImage>& image)>;

    // The HUD text of an operation that is not available.
    static constexpr const char* kNotAvailableMessage = "该功能暂不可用";

    virtual ~ZUNAccountScreenServices();

    // Registers the share services once per run; false when sharing is not
    // available.
    virtual bool initShare();
    // Opens the share sheet for the text as a web-page share of the product's
    // mobile site; completion runs when the sharing ends. False (and the
    // completion never runs) when sharing is not available.
    virtual bool shareText(const std::string& text, const std::shared_ptr<UIViewController>& from,
                           ShareCompletion completion);
    // Lets the user pick one photo (front camera first) and cut the square
    // avatar from it; completion runs with the result. False (and the
    // completion never runs) when picking is not available.
    virtual bool pickAvatarPhoto(const std::shared_ptr<UIViewController>& from, PhotoCompletion completion);

    static std::shared_ptr<ZUNAccountScreenServices> shared();
    static void setShared(std::shared_ptr<ZUNAccountScreenServices> services);

    // The visible answer of an operation that is not available.
    static void showNotAvailable(const std::string& what);
    // The registered screen of the class made with the arguments, or, when
    // no screen of that class is registered, a page that shows "<class> not
    // available".
    static std::shared_ptr<UIViewController> screenOrUnavailable(const std::string& className, const Json& arguments);
};
