#include "General/Account/ZUNUserInfoNicknameHandler.h"

#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "General/Validators/ZUNInputValidatorModel.h"

std::shared_ptr<ZUNUserInfoNicknameHandler> ZUNUserInfoNicknameHandler::handler() {
    static const auto instance = std::make_shared<ZUNUserInfoNicknameHandler>();
    return instance;
}

std::shared_ptr<ZUNInputValidatorLimitationModel> ZUNUserInfoNicknameHandler::limitationModel() const {
    const auto model = ZUNInputValidatorModel::currentModel();
    return model ? model->nickname : nullptr;
}

std::int64_t ZUNUserInfoNicknameHandler::minLength() const {
    const auto limits = limitationModel();
    return limits ? limits->minLength : 0;
}

std::int64_t ZUNUserInfoNicknameHandler::maxLength() const {
    const auto limits = limitationModel();
    return limits ? limits->maxLength : 0;
}

std::optional<std::string> ZUNUserInfoNicknameHandler::errorHintForNickname(const std::string& nickname) const {
    const auto model = ZUNInputValidatorModel::currentModel();
    if (!model || !model->nickname) return std::nullopt;
    const auto result = model->nickname->checkString(nickname);
    if (result == ZUNInputValidatorResultValid) return std::nullopt;
    if (result == 3) return "只能包含中英文、数字和下划线";
    return model->nickname->defaultDescriptionForResult(result);
}
