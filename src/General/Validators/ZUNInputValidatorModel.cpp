#include "General/Validators/ZUNInputValidatorModel.h"

#include <mutex>

#include "Support/Model/JSONAdapter.h"

ZUNInputValidatorModel::~ZUNInputValidatorModel() = default;

std::shared_ptr<ZUNInputValidatorModel> ZUNInputValidatorModel::currentModel() {
    // The manager reloads a class on an update only while it has listeners:
    // one that lives for the run keeps every reader's limits current.
    static std::once_flag followed;
    std::call_once(followed, [] {
        static const auto* follower = new std::shared_ptr<NSObject>(std::make_shared<NSObject>());
        addModelDidChangeTarget(*follower, nullptr);
    });
    return ZUNServerConfigModelOf<ZUNInputValidatorModel>::currentModel();
}

std::map<std::string, std::string> ZUNInputValidatorModel::JSONKeyPathsByPropertyKeyForInputValidatorLimitationModel() {
    return {
        {"manifesto", "manifesto"},
        {"comment", "comment"},
        {"nickname", "nickname"},
        {"feedbackEmail", "feedback_email"},
        {"feedbackContent", "feedback_content"},
        {"displayWall", "wall"},
        {"lineupTitle", "lineup_title"},
        {"lineupDescription", "lineup_desc"},
        {"expertHelpQuestion", "expert_help_question"},
        {"gameForumPostTitle", "forum_thread_title"},
        {"gameForumPostContent", "forum_thread_content"},
    };
}

const JSONModelClass& ZUNInputValidatorModel::modelClass() {
    static const JSONModelClass& cls = []() -> const JSONModelClass& {
        using M = ZUNInputValidatorModel;
        const std::pair<const char*, Limitation M::*> members[] = {
            {"manifesto", &M::manifesto},
            {"comment", &M::comment},
            {"nickname", &M::nickname},
            {"feedbackEmail", &M::feedbackEmail},
            {"feedbackContent", &M::feedbackContent},
            {"displayWall", &M::displayWall},
            {"lineupTitle", &M::lineupTitle},
            {"lineupDescription", &M::lineupDescription},
            {"expertHelpQuestion", &M::expertHelpQuestion},
            {"gameForumPostTitle", &M::gameForumPostTitle},
            {"gameForumPostContent", &M::gameForumPostContent},
        };
        const auto keyPaths = JSONKeyPathsByPropertyKeyForInputValidatorLimitationModel();
        JSONModelClassBuilder<M> builder("ZUNInputValidatorModel", &ZUNServerConfigModel::modelClass());
        for (const auto& [name, member] : members) {
            builder.property(name, member, keyPaths.at(name),
                             JSONTransformers::dictionaryTransformer<ZUNInputValidatorLimitationModel>());
        }
        return builder.build();
    }();
    return cls;
}
