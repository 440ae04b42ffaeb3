// The expert-area records from the application server's answers: an area, a
// page of questions, one question and the users who took part.
// Properties: every record that maps writes JSON that maps again to the same
// JSON; the lists of a page and of the users never hold a null record. "avatar" keys are left out: mapping
// one starts an image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpJoinedModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionSnapshotModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpQuestionsModel.h"

namespace {

template <typename List>
void expertRecordsCheckList(const List& list) {
    for (const auto& element : list) ZUN_FUZZ_CHECK(element != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "avatar");
    zunFuzzRoundTrip<ZUNExpertHelpModel>(*json);
    zunFuzzRoundTrip<ZUNExpertHelpQuestionSnapshotModel>(*json);
    if (const auto page = zunFuzzRoundTrip<ZUNExpertHelpQuestionsModel>(*json)) {
        expertRecordsCheckList(page->questions);
    }
    if (const auto joined = zunFuzzRoundTrip<ZUNExpertHelpJoinedModel>(*json)) {
        expertRecordsCheckList(joined->users);
    }
    return 0;
}
