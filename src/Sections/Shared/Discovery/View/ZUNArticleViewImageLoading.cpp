#include "Sections/Shared/Discovery/View/ZUNArticleViewImageLoading.h"

#include <unordered_map>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

constexpr size_t kParsedAddresses = 256;

// Addresses parsed lately, with what parsing gave: a feed shows the same
// pictures again as it is scrolled back and forth and its cells are reused,
// and finding an address costs a fraction of parsing it. Emptied when full.
// Never destroyed: a view configured while the program ends still finds it.
std::optional<NSURL> pictureURL(const std::string& address) {
    static auto* const parsed = new std::unordered_map<std::string, std::optional<NSURL>>();
    if (const auto found = parsed->find(address); found != parsed->end()) return found->second;
    if (parsed->size() >= kParsedAddresses) parsed->clear();
    return parsed->emplace(address, NSURL::URLWithString(address)).first->second;
}

}  // namespace

std::optional<NSURL> ZUNArticleViewPictureURL(const std::optional<std::string>& address) {
    ZUN_ASSERT_MAIN_THREAD();
    return address ? pictureURL(*address) : std::nullopt;
}

void ZUNArticleViewLoadImage(const std::shared_ptr<UIImageView>& imageView, const std::optional<std::string>& address,
                             long uiType) {
    const std::optional<NSURL> url = ZUNArticleViewPictureURL(address);
    if (uiType == 0) {
        zun_setImageWithLightDefaultPlaceholderWithURL(imageView, url, ZUNDefaultPlaceholderSizeSmall);
    } else {
        zun_setImageWithDarkDefaultPlaceholderWithURL(imageView, url, ZUNDefaultPlaceholderSizeSmall);
    }
}
