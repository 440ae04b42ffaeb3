#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/WebKit/PlatformHTMLRenderer.h"

class NSURLSessionTask;

// The decoded pixels of one page's images, held against two budgets: the
// page's own and the process's (every page's together). An image that would
// pass either is not taken: the page draws it as nothing, as the device's
// web view leaves out images past its decoding limits. A page's pixels are
// given back when it goes. Main thread only.
class PlatformWebImageBudget {
public:
    // 16 Mpixel a page (64 MB of RGBA), 32 Mpixel for the process.
    static constexpr double kPagePixels = 16.0 * 1024 * 1024;
    static constexpr double kProcessPixels = 32.0 * 1024 * 1024;

    PlatformWebImageBudget() = default;
    ~PlatformWebImageBudget();
    PlatformWebImageBudget(const PlatformWebImageBudget&) = delete;
    PlatformWebImageBudget& operator=(const PlatformWebImageBudget&) = delete;

    // Takes an image of that pixel size; false, taking nothing, when it would
    // pass the page's budget or the process's.
    bool take(CGSize pixelSize);
    double pagePixels() const { return pagePixels_; }
    static double processPixels();

private:
    double pagePixels_ = 0;
};

// The images and style sheets of one page of a web view, by address: loaded
// once each through the shared session (so the URL protocols the app
// registers serve its local pages and bundle images), images decoded when
// first drawn. The view starts the loads of what the markup names when the
// document arrives; the renderer asks for the rest (images and sheets the
// scripts added, backgrounds of the style sheets) when a picture is taken,
// and those show in the pictures after they arrived. An answer that fails,
// or an HTTP status of 400 or more, is nothing; so is an address the
// document's origin may not reach (PlatformWebOrigin: never a file for a
// remote page), which is never loaded, and an image past the page's decoded
// pixel budget (PlatformWebImageBudget). The loads still on their way end
// with the page's resources. Main thread only.
class PlatformWebResources final : public PlatformHTMLResources,
                                   public std::enable_shared_from_this<PlatformWebResources> {
public:
    // The resources of the document at that address.
    static std::shared_ptr<PlatformWebResources> make(NSURL documentURL);
    ~PlatformWebResources() override;
    PlatformWebResources(const PlatformWebResources&) = delete;
    PlatformWebResources& operator=(const PlatformWebResources&) = delete;

    // Starts the load unless the address was asked for before.
    void load(const NSURL& url);
    std::shared_ptr<UIImage> imageAt(const NSURL& url) override;
    std::optional<std::string> styleSheetAt(const NSURL& url) override;

    // Loads started and not yet answered.
    std::size_t loading() const { return loading_; }
    // Answers that came so far (each load's, success or not): a drawing made
    // before one came is made again.
    std::uint64_t arrivals() const { return arrivals_; }
    const PlatformWebImageBudget& imageBudget() const { return budget_; }

private:
    explicit PlatformWebResources(NSURL documentURL) : documentURL_(std::move(documentURL)) {}
    struct Entry {
        std::shared_ptr<NSURLSessionTask> task;
        bool answered = false;
        std::optional<NSData> bytes;  // none when the load failed
        bool decoded = false;
        std::shared_ptr<UIImage> image;
    };
    Entry& entryFor(const NSURL& url);
    void arrived(const std::string& key, std::optional<NSData> bytes);

    NSURL documentURL_;
    std::map<std::string, Entry> entries_;
    std::size_t loading_ = 0;
    std::uint64_t arrivals_ = 0;
    PlatformWebImageBudget budget_;
};
