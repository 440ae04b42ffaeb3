#include "Sections/GameForum/Composer/ZUNGameForumFlowerCountText.h"

#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"

std::string ZUNGameForumFlowerCountText(std::int64_t count) {
    std::string text = ZUNGameForumStyleSheet::currentStyleSheet()->flowerCountMutiplicationFormatString();
    if (const auto at = text.find("%ld"); at != std::string::npos) text.replace(at, 3, std::to_string(count));
    return text;
}
