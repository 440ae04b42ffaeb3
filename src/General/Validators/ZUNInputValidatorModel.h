#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"

// The input limits the server publishes in "config/validators.json", one
// member per field. A field missing from the file has no limits object (its
// texts count as valid). Screens take currentModel().
class ZUNInputValidatorModel : public ZUNServerConfigModelOf<ZUNInputValidatorModel> {
public:
    using Limitation = std::shared_ptr<ZUNInputValidatorLimitationModel>;

    Limitation manifesto;             // "manifesto"
    Limitation comment;               // "comment"
    Limitation nickname;              // "nickname"
    Limitation feedbackEmail;         // "feedback_email"
    Limitation feedbackContent;       // "feedback_content"
    Limitation displayWall;           // "wall"
    Limitation lineupTitle;           // "lineup_title"
    Limitation lineupDescription;     // "lineup_desc"
    Limitation expertHelpQuestion;    // "expert_help_question"
    Limitation gameForumPostTitle;    // "forum_thread_title"
    Limitation gameForumPostContent;  // "forum_thread_content"

    ZUNInputValidatorModel() = default;
    ZUNInputValidatorModel(const ZUNInputValidatorModel&) = default;
    ~ZUNInputValidatorModel() override;

    static std::optional<std::string> configFilePath() { return "config/validators.json"; }
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // Property name to JSON member, the eleven fields above.
    static std::map<std::string, std::string> JSONKeyPathsByPropertyKeyForInputValidatorLimitationModel();
};
