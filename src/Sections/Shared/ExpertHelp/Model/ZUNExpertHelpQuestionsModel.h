#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNExpertHelpQuestionSnapshotModel;
class ZUNUserInfoModel;

// One page of an area's questions: the answer of GET
// "/expert-help/<help id>/questions/" with "start" and "span".
class ZUNExpertHelpQuestionsModel : public ZUNBaseModel {
public:
    // "questions", in server order; empty (no questions) unless the value is
    // an array. Elements that are not question objects (null, texts, objects
    // that do not map) are left out.
    std::vector<std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>> questions;
    std::optional<std::string> titleName;      // "title"
    std::optional<std::string> tabName;        // "tab_title"
    std::optional<std::string> expertTag;      // "expert_tag"
    std::shared_ptr<ZUNUserInfoModel> expert;  // "expert"
    std::int64_t count = 0;                    // "count": questions of the whole area

    static std::shared_ptr<ZUNExpertHelpQuestionsModel> modelFromJSON(const Json& dictionary);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
