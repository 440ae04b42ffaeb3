#include "Sections/Shared/Media/Model/ZUNVideoItem.h"

#include <nlohmann/json.hpp>

const JSONModelClass& ZUNVideoItem::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNVideoItem>("ZUNVideoItem", &ZUNBaseModel::modelClass())
            .property("videoId", &ZUNVideoItem::videoId, std::string("_id"))
            .property("coverURL", &ZUNVideoItem::coverURL, std::string("cover"))
            .property("videoURL", &ZUNVideoItem::videoURL, std::string("play_url"))
            .property("duration", &ZUNVideoItem::duration)
            .property("publishDate", &ZUNVideoItem::publishDate, std::string("time"))
            .property("name", &ZUNVideoItem::name, std::string("title"))
            .property("desc", &ZUNVideoItem::desc)
            .property("type", &ZUNVideoItem::type)
            .property("typeIconURL", &ZUNVideoItem::typeIconURL, std::string("type_icon"))
            .property("watchedCount", &ZUNVideoItem::watchedCount, std::string("play_count"))
            .property("likeCount", &ZUNVideoItem::likeCount, std::string("like_count"))
            .property("widthPresent", &ZUNVideoItem::widthPresent, std::string("width_present"))
            .property("heightPresent", &ZUNVideoItem::heightPresent, std::string("height_present"))
            .property("orientation", &ZUNVideoItem::orientation)
            .property("source", &ZUNVideoItem::source)
            .build();
    return cls;
}
