#pragma once
#include <string>

// The share channels' registrations with the outside networks: the bundle
// configuration's "CorvaneShare" entry ("WeChatAppKey", "LumoAppKey",
// "WeiboAppKey", "QQAppId", "WeiboRedirectURL") when it names them, else
// settings of the build (ZUN_SHARE_* in this folder's CMakeLists.txt) whose
// defaults are the development registrations. Never logged.
namespace ZUNShareKeys {
std::string weChatAppId();
std::string messengerAppKey();
std::string weiboAppKey();
std::string qqAppId();
// Weibo's default OAuth redirect page.
std::string weiboRedirectURL();
// The publisher's mobile web site ("/m/"), where the text share's card leads.
std::string publisherMobileSiteURL();
}  // namespace ZUNShareKeys
