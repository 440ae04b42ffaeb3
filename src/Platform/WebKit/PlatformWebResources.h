#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "Platform/WebKit/PlatformHTMLRenderer.h"

class NSURLSessionTask;

// The images and style sheets of one page of a web view, by address: loaded
// once each through the shared session (so the URL protocols the app
// registers serve its local pages and bundle images), images decoded when
// first drawn. The view starts the loads of what the markup names when the
// document arrives; the renderer asks for the rest (images and sheets the
// scripts added, backgrounds of the style sheets) when a picture is taken,
// and those show in the pictures after they arrived. An answer that fails,
// or an HTTP status of 400 or more, is nothing. The loads still on their way
// end with the page's resources. Main thread only.
class PlatformWebResources final : public PlatformHTMLResources,
                                   public std::enable_shared_from_this<PlatformWebResources> {
public:
    static std::shared_ptr<PlatformWebResources> make();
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

private:
    PlatformWebResources() = default;
    struct Entry {
        std::shared_ptr<NSURLSessionTask> task;
        bool answered = false;
        std::optional<NSData> bytes;  // none when the load failed
        bool decoded = false;
        std::shared_ptr<UIImage> image;
    };
    Entry& entryFor(const NSURL& url);
    void arrived(const std::string& key, std::optional<NSData> bytes);

    std::map<std::string, Entry> entries_;
    std::size_t loading_ = 0;
    std::uint64_t arrivals_ = 0;
};
