#pragma once

#include <memory>
#include <optional>
#include <string>

class NSURL;
class UIImageView;

// The URL of a picture's address text (none for no text, or text that is no
// URL), from the addresses parsed lately when it is one of them. Main thread.
std::optional<NSURL> ZUNArticleViewPictureURL(const std::optional<std::string>& address);

// Loads an article view's picture from its address text behind the default
// placeholder of the small size: the light one for uiType 0, else the dark
// one. No address, or one that is no URL, leaves the placeholder. Main thread.
void ZUNArticleViewLoadImage(const std::shared_ptr<UIImageView>& imageView, const std::optional<std::string>& address,
                             long uiType);
