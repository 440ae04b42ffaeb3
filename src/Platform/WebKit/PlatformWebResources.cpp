#include "Platform/WebKit/PlatformWebResources.h"

#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/WebKit/PlatformWebOrigin.h"

namespace {

// Every page's decoded pixels together (main thread only).
double& webImageProcessPixels() {
    static double pixels = 0;
    return pixels;
}

}  // namespace

PlatformWebImageBudget::~PlatformWebImageBudget() {
    webImageProcessPixels() -= pagePixels_;
}

bool PlatformWebImageBudget::take(CGSize pixelSize) {
    ZUN_ASSERT_MAIN_THREAD();
    const double pixels = double(pixelSize.width) * double(pixelSize.height);
    if (!(pixels >= 0) || pagePixels_ + pixels > kPagePixels || webImageProcessPixels() + pixels > kProcessPixels)
        return false;
    pagePixels_ += pixels;
    webImageProcessPixels() += pixels;
    return true;
}

double PlatformWebImageBudget::processPixels() {
    return webImageProcessPixels();
}

std::shared_ptr<PlatformWebResources> PlatformWebResources::make(NSURL documentURL) {
    return std::shared_ptr<PlatformWebResources>(new PlatformWebResources(std::move(documentURL)));
}

PlatformWebResources::~PlatformWebResources() {
    for (auto& [key, entry] : entries_) {
        if (entry.task && !entry.answered) entry.task->cancel();
    }
}

PlatformWebResources::Entry& PlatformWebResources::entryFor(const NSURL& url) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string key = url.absoluteString();
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    Entry& entry = entries_[key];
    if (!PlatformWebOrigin::maySubresourceLoad(documentURL_, url)) {
        // Not this document's to reach: answered as nothing, never loaded.
        entry.answered = true;
        return entry;
    }
    ++loading_;
    std::weak_ptr<PlatformWebResources> weak = weak_from_this();
    entry.task = NSURLSession::sharedSession()->dataTaskWithRequest(
        NSURLRequest(url),
        // The answer comes on a loader thread; the resources live on the main thread.
        [weak, key](std::optional<NSData> data, std::shared_ptr<NSURLResponse> response, NSErrorPtr error) {
            const auto* http = dynamic_cast<const NSHTTPURLResponse*>(response.get());
            if (error || (http && http->statusCode() >= 400)) data.reset();
            dispatch_async(dispatch_get_main_queue(), [weak, key, data = std::move(data)]() mutable {
                if (auto resources = weak.lock()) resources->arrived(key, std::move(data));
            });
        });
    entry.task->resume();
    return entry;
}

void PlatformWebResources::arrived(const std::string& key, std::optional<NSData> bytes) {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.answered) return;
    it->second.answered = true;
    it->second.task = nullptr;
    it->second.bytes = std::move(bytes);
    --loading_;
    ++arrivals_;
}

void PlatformWebResources::load(const NSURL& url) {
    entryFor(url);
}

std::shared_ptr<UIImage> PlatformWebResources::imageAt(const NSURL& url) {
    Entry& entry = entryFor(url);
    if (!entry.answered) return nullptr;
    if (!entry.decoded && entry.bytes) {
        entry.decoded = true;
        // The header tells the pixel size; the pixels are decoded when drawn,
        // once they are in the budget.
        auto image = UIImage::imageWithData(*entry.bytes);
        if (image && budget_.take(image->pixelSize())) entry.image = std::move(image);
    }
    return entry.image;
}

std::optional<std::string> PlatformWebResources::styleSheetAt(const NSURL& url) {
    Entry& entry = entryFor(url);
    if (!entry.answered || !entry.bytes) return std::nullopt;
    return std::string(entry.bytes->begin(), entry.bytes->end());
}
