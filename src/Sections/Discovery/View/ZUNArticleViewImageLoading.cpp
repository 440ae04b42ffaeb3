#include "Sections/Discovery/View/ZUNArticleViewImageLoading.h"

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"

void ZUNArticleViewLoadImage(const std::shared_ptr<UIImageView>& imageView, const std::optional<std::string>& address,
                             long uiType) {
    const std::optional<NSURL> url = address ? NSURL::URLWithString(*address) : std::nullopt;
    if (uiType == 0) {
        zun_setImageWithLightDefaultPlaceholderWithURL(imageView, url, ZUNDefaultPlaceholderSizeSmall);
    } else {
        zun_setImageWithDarkDefaultPlaceholderWithURL(imageView, url, ZUNDefaultPlaceholderSizeSmall);
    }
}
