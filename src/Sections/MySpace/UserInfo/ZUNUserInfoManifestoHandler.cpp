#include "Sections/MySpace/UserInfo/ZUNUserInfoManifestoHandler.h"

#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "General/Validators/ZUNInputValidatorModel.h"

std::shared_ptr<ZUNUserInfoManifestoHandler> ZUNUserInfoManifestoHandler::handler() {
    static const auto instance = std::make_shared<ZUNUserInfoManifestoHandler>();
    return instance;
}

std::shared_ptr<ZUNInputValidatorLimitationModel> ZUNUserInfoManifestoHandler::limitationModel() const {
    const auto model = ZUNInputValidatorModel::currentModel();
    return model ? model->manifesto : nullptr;
}

std::int64_t ZUNUserInfoManifestoHandler::minLength() const {
    const auto limits = limitationModel();
    return limits ? limits->minLength : 0;
}

std::int64_t ZUNUserInfoManifestoHandler::maxLength() const {
    const auto limits = limitationModel();
    return limits ? limits->maxLength : 0;
}

std::optional<std::string> ZUNUserInfoManifestoHandler::errorHintForManifesto(const std::string& manifesto) const {
    const auto limits = limitationModel();
    if (!limits) return std::nullopt;
    const auto result = limits->checkString(manifesto);
    if (result == ZUNInputValidatorResultValid) return std::nullopt;
    if (result == ZUNInputValidatorResultIllegalCharacters) return "只能包含中英文、数字、下划线和标点符号";
    return limits->defaultDescriptionForResult(result);
}
