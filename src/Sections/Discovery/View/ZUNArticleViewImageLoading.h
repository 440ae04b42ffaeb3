#pragma once

#include <memory>
#include <optional>
#include <string>

class UIImageView;

// Loads an article view's picture from its address text behind the default
// placeholder of the small size: the light one for uiType 0, else the dark
// one. No address, or one that is no URL, leaves the placeholder. Main thread.
void ZUNArticleViewLoadImage(const std::shared_ptr<UIImageView>& imageView, const std::optional<std::string>& address,
                             long uiType);
