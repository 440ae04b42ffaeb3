#include "Platform/ThirdParty/Alipay/PlatformAlipayClient.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

struct AlipayClientState {
    bool installed = false;
    std::vector<PlatformAlipayClient::Order> orders;
    std::vector<PlatformAlipayClient::ResultCallback> callbacks;  // one per order, emptied once run
};

AlipayClientState& alipayClientState() {
    static AlipayClientState state;
    return state;
}

}  // namespace

void PlatformAlipayClient::install() {
    ZUN_ASSERT_MAIN_THREAD();
    alipayClientState().installed = true;
}

void PlatformAlipayClient::uninstall() {
    ZUN_ASSERT_MAIN_THREAD();
    alipayClientState().installed = false;
}

bool PlatformAlipayClient::isInstalled() {
    ZUN_ASSERT_MAIN_THREAD();
    return alipayClientState().installed;
}

bool PlatformAlipayClient::payOrder(const Json& alipayParams, const std::string& fromName, ResultCallback callback) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& state = alipayClientState();
    if (!state.installed) return false;
    state.orders.push_back({alipayParams, fromName, false});
    state.callbacks.push_back(std::move(callback));
    return true;
}

std::vector<PlatformAlipayClient::Order> PlatformAlipayClient::orders() {
    ZUN_ASSERT_MAIN_THREAD();
    return alipayClientState().orders;
}

bool PlatformAlipayClient::answerNextOrder(const std::string& resultText) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& state = alipayClientState();
    for (size_t i = 0; i < state.orders.size(); ++i) {
        if (state.orders[i].answered) continue;
        state.orders[i].answered = true;
        auto callback = std::move(state.callbacks[i]);
        state.callbacks[i] = nullptr;
        dispatch_async(dispatch_get_main_queue(), [callback = std::move(callback), resultText] {
            if (callback) callback(resultText);
        });
        return true;
    }
    return false;
}

void PlatformAlipayClient::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& state = alipayClientState();
    state = AlipayClientState{};
}
