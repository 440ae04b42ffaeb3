#include "Sections/Shared/Discovery/Model/ZUNNewsModel+ZUNSearch.h"

#include <nlohmann/json.hpp>

#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"

namespace {

std::optional<double> newsSearchDuration(const Json& duration) {
    if (!duration.is_number()) return std::nullopt;
    return duration.get<double>();
}

}  // namespace

ZUNSearchArticle ZUNSearchArticleOfNews(const ZUNNewsModel& news) {
    ZUNSearchArticle article;
    article.title = news.title;
    article.type = news.type;
    article.shareURL = news.shareURL;
    article.entry = news.entry;
    if (const auto* graphic = dynamic_cast<const ZUNTextGraphicNewsModel*>(&news)) {
        article.thumbURL = graphic->thumbURL;
        article.duration = newsSearchDuration(graphic->duration);
    } else if (const auto* video = dynamic_cast<const ZUNTextVideoNewsModel*>(&news)) {
        article.thumbURL = video->thumbURL;
        article.duration = newsSearchDuration(video->duration);
    } else if (const auto* album = dynamic_cast<const ZUNGalleryNewsModel*>(&news)) {
        if (!album->gallery.empty()) article.thumbURL = album->gallery.front();
    } else if (const auto* topic = dynamic_cast<const ZUNTextBannerNewsModel*>(&news)) {
        article.thumbURL = topic->bannerURL;
    }
    return article;
}
