#include "General/Account/ZUNUserInfoNicknameHandler.h"

#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "General/Validators/ZUNInputValidatorModel.h"

std::shared_ptr<ZUNUserInfoNicknameHandler> ZUNUserInfoNicknameHandler::handler() {
    static const auto instance = std::make_shared<ZUNUserInfoNicknameHandler>();
    return instance;
}

std::optional<std::string> ZUNUserInfoNicknameHandler::errorHintForNickname(const std::string& nickname) const {
    const auto model = ZUNInputValidatorModel::currentModel();
    if (!model || !model->nickname) return std::nullopt;
    const auto result = model->nickname->checkString(nickname);
    if (result == ZUNInputValidatorResultValid) return std::nullopt;
    if (result == 3) return "只能包含中英文、数字和下划线";
    return model->nickname->defaultDescriptionForResult(result);
}
