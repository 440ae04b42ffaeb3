#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNUserInfoModel;

// One question of an expert area as lists show it: each element of
// "questions" of a questions page, the answer of GET
// "/expert-help/<help id>/questions/<id>" and of the POST that asks one.
// Mapping as in ZUNExpertHelpModel (a field of another kind fails the record).
class ZUNExpertHelpQuestionSnapshotModel : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNUserInfoModel> user;    // "user", who asked
    std::shared_ptr<ZUNUserInfoModel> expert;  // "expert" (none: the cell shows no expert line)
    double time = 0;                           // "time", server time stamp (0 or less: no date)
    std::optional<std::string> content;        // "content"
    // "images": image URLs in order; empty when absent. An element that is
    // not a text fails the record.
    std::vector<std::string> images;
    bool featured = false;                  // "featured"
    std::int64_t commentCount = 0;          // "comment_count", the answer count
    std::optional<std::string> helpId;      // "expert_help_id" only
    std::optional<std::string> identifier;  // "_id" only
    // "answer": the expert's answer shown under the question, the comment
    // object as sent (null unless an object). Its "images" are URL texts.
    Json answer;

    static std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> modelFromJSON(const Json& dictionary);
    Json JSONDictionary() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
