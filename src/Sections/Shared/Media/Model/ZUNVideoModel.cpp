#include "Sections/Shared/Media/Model/ZUNVideoModel.h"

#include <nlohmann/json.hpp>

const JSONModelClass& ZUNVideoModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNVideoModel>("ZUNVideoModel", &ZUNDiscoveryModel::modelClass())
            .property("identitfier", &ZUNVideoModel::identitfier, std::string("_id"))
            .property("name", &ZUNVideoModel::name, std::string("title"))
            .property("duration", &ZUNVideoModel::duration)
            .property("thumbURL", &ZUNVideoModel::thumbURL, std::string("cover"))
            .property("label", &ZUNVideoModel::label)
            .property("likeCount", &ZUNVideoModel::likeCount, std::string("like_count"))
            .property("playCount", &ZUNVideoModel::playCount, std::string("play_count"))
            .build();
    return cls;
}

bool ZUNVideoModel::hasExtraInfo() const {
    if (playCount != 0) return true;
    if (label == "hot") return true;
    return label == "new";
}
