#include "Platform/ThirdParty/Alipay/PlatformAlipayClient.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"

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
    alipayClientState().installed = true;
}

void PlatformAlipayClient::uninstall() {
    alipayClientState().installed = false;
}

bool PlatformAlipayClient::isInstalled() {
    return alipayClientState().installed;
}

bool PlatformAlipayClient::payOrder(const Json& alipayParams, const std::string& fromName, ResultCallback callback) {
    auto& state = alipayClientState();
    if (!state.installed) return false;
    state.orders.push_back({alipayParams, fromName, false});
    state.callbacks.push_back(std::move(callback));
    return true;
}

std::vector<PlatformAlipayClient::Order> PlatformAlipayClient::orders() {
    return alipayClientState().orders;
}

bool PlatformAlipayClient::answerNextOrder(const std::string& resultText) {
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
    auto& state = alipayClientState();
    state = AlipayClientState{};
}
