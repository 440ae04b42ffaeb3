#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailMobileErrorParser.h"

#include <map>
#include <utility>

namespace {

using ErrorParserTable = std::map<std::string, std::string>;

const ErrorParserTable& errorParserGeneral() {
    static const ErrorParserTable table{
        {"401", "参数格式错误"},
        {"414", "登录错误次数过多，请稍后再试"},
        {"415", "登录错误次数过多，请稍后再试"},
        {"416", "登录次数过多，请稍后再试"},
        {"417", "登录次数过多，请稍后再试"},
        {"418", "登录次数过多，请稍后再试"},
        {"419", "登录次数过多，请稍后再试"},
        {"420", "用户不存在"},
        {"422", "用户被锁定"},
        {"601", "非移动帐号"},
        {"602", "移动帐号已被冻结"},
        {"603", "移动帐号未被冻结"},
        {"604", "移动帐号已存在"},
        {"605", "帐号已被回收"},
        {"606", "帐号没有被回收"},
        {"607", "主帐号和登陆帐号不匹配"},
        {"608", "验证码验证时间失效"},
        {"609", "强制用户验证码登入"},
        {"610", "密保邮箱错误"},
        {"611", "无密保邮箱"},
        {"612", "密保邮箱已激活"},
        {"6121", "密保邮箱激活流水号错误"},
    };
    return table;
}

const std::map<int, ErrorParserTable>& errorParserByMethod() {
    static const std::map<int, ErrorParserTable> tables{
        {0,
         {{"401", "发送验证码失败"},
          {"411", "用户需要上行短信才能获取验证码"},
          {"412", "你尝试验证的频率过快，请稍后再试"},
          {"413", "下发验证码次数超出限制"}}},
        {1, {{"401", "验证码错误"}, {"412", "你尝试验证的频率过快，请稍后再试"}, {"413", "验证码错误"}}},
        {2, {{"411", "用户登录失效"}}},
        {3, {{"412", "访问不存在用户次数过多"}, {"413", "密码不正确"}}},
        {4, {{"411", "用户登录失效"}}},
        {5, {{"411", "用户登录失效"}}},
        {6, {}},
        {7, {{"411", "用户登录失效"}, {"423", "发送邮件超出限制"}}},
        {8, {{"400", "用户登录失效"}, {"422", "帐号被锁定"}}},
        {9, {{"401", "该手机号不存在"}, {"420", "该用户不存在"}}},
    };
    return tables;
}

}  // namespace

std::string CorvaneCoinrailMobileErrorParser::errorMessageForCode(const std::string& code, int methodNumber) {
    const auto& byMethod = errorParserByMethod();
    if (const auto table = byMethod.find(methodNumber); table != byMethod.end()) {
        if (const auto it = table->second.find(code); it != table->second.end()) return it->second;
    }
    const auto& general = errorParserGeneral();
    if (const auto it = general.find(code); it != general.end()) return it->second;
    return "哎呀，出现错误了";
}
