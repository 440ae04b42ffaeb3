#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "General/ServerConfig/ZUNServerConfigModel.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"

// The input limits the server publishes in "config/validators.json", one
// member per field. A field missing from the file has no limits object (its
// texts count as valid). Screens take currentModel() where they check: it
// follows package updates for the whole run (the class listens from its first
// use), so a new file's limits apply from the next check on, without a restart.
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
    // The loaded limits; from the first call on, an update of the file
    // replaces them (holders of the old instance keep it unchanged).
    static std::shared_ptr<ZUNInputValidatorModel> currentModel();
    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // Property name to JSON member, the eleven fields above.
    static std::map<std::string, std::string> JSONKeyPathsByPropertyKeyForInputValidatorLimitationModel();
};
