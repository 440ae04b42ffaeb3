#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSURL.h"

class VQApiDelegate;
class VQBaseReq;
class VQBaseResp;

// The messenger SDK's face for an app; every call forwards to the shared
// VQAPIManager. The SDK's version is VQApi::sdkVersion.
//
// Use: registerApp with the app's key once (the app declares a URL scheme
// that begins with the key: the messenger answers through it);
// isVQAppInstalled before a share; sendReq with a SendMessageToVQReq; pass
// every URL that opens the app to handleOpenURL, which answers whether it was
// the messenger's and calls the delegate before it returns.
//
// Main thread only.
class VQApi {
public:
    static constexpr const char* sdkVersion = "2.2";

    VQApi() = delete;
    static bool registerApp(const std::string& appID);
    static bool isVQAppInstalled();
    static bool isVQAppSupportApi();
    static bool isVQAppSupportOAuth();
    static bool isVQAppSupportFav();
    static bool openVQApp();
    static bool sendReq(const std::shared_ptr<VQBaseReq>& request);
    static bool sendResp(const std::shared_ptr<VQBaseResp>& response);
    static bool handleOpenURL(const NSURL& url, VQApiDelegate& delegate);
};
