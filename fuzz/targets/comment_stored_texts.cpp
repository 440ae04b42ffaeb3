// The texts the comment uploads store reads back from the shared uploads
// file: a pending reply's parent (Base64 of the comment's JSON) and the
// picture list (a JSON array of {"url", "authentication"}). The input is the
// parent text, a line feed, then the picture text. Properties: anything read
// back is written again in a form that reads back to the same value.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string parentText(input.substr(0, split));
    const std::string picturesText(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

    if (const auto parent = ZUNCommentModelUploaderDatabase::parentFromText(parentText)) {
        const std::string written = ZUNCommentModelUploaderDatabase::textFromParent(parent);
        const auto again = ZUNCommentModelUploaderDatabase::parentFromText(written);
        ZUN_FUZZ_CHECK(again != nullptr);
        ZUN_FUZZ_CHECK(again->JSONDictionary() == parent->JSONDictionary());
        ZUN_FUZZ_CHECK(again->content() == parent->content());
    }

    const auto pictures = ZUNImageUploader::imageLoadersFromDatabaseString(picturesText);
    const std::string written = ZUNImageUploader::databaseStringFromImageLoaders(pictures);
    const auto again = ZUNImageUploader::imageLoadersFromDatabaseString(written);
    ZUN_FUZZ_CHECK(again.size() == pictures.size());
    ZUN_FUZZ_CHECK(ZUNImageUploader::databaseStringFromImageLoaders(again) == written);
    return 0;
}
