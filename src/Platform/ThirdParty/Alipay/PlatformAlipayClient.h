#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

// Stand-in for the outside payment app's client library (Alipay). The app
// hands it an order's "alipay_params" and the payer's name; the client keeps
// them, in order, and reports the payment's result text to the order's
// callback only when told to (answerNextOrder), as the payment app would
// after the player paid or gave up there. It never makes up a result of its
// own.
//
// Without the payment app on the device (not installed, the state at
// start), payOrder keeps nothing and answers false: the caller decides what
// an unavailable client means.
//
// Main thread only; callbacks run on a later turn of the main queue.
class PlatformAlipayClient {
public:
    using ResultCallback = std::function<void(const std::string& resultText)>;

    struct Order {
        Json params;           // the "alipay_params" handed over
        std::string fromName;  // the payer's name the app gave
        bool answered = false;
    };

    PlatformAlipayClient() = delete;

    static void install();
    static void uninstall();
    static bool isInstalled();

    // Keeps the order and its callback; false (nothing kept) without the app.
    static bool payOrder(const Json& alipayParams, const std::string& fromName, ResultCallback callback);

    // --- What the payment app did (not part of the client's interface). ---

    static std::vector<Order> orders();
    // Answers the oldest unanswered order with the result text (its callback
    // runs on the next turn of the main queue); false when none waits.
    static bool answerNextOrder(const std::string& resultText);
    // Forgets every order (their callbacks never run) and uninstalls.
    static void reset();
};
