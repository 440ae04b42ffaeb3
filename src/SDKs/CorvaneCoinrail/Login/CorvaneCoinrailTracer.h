#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// What the tracer needs of the event-counting agent: the smallest surface.
// The event-counting SDK provides it through CorvaneCoinrailTracer::setAgentProvider.
class CorvaneTallylineAgentInterface {
public:
    virtual ~CorvaneTallylineAgentInterface() = default;
    virtual void setUploadOnlyWifi(bool onlyWifi) = 0;
    // Stores {"key", "timestamp", "segmentation"} for a later upload.
    virtual void recordEvent(const std::string& name, const Json& segmentation) = 0;
};

// Records how players use the SDK's user centre, registration and payment
// screens, and the account server's failures, as events of the counting
// agent, switched by the server configuration's "stats".
//
// The agent comes from the provider registered by the event-counting SDK.
// While none is registered the agent is "not available": the tracer records
// nothing and says so once in the debug log.
//
// Main thread only.
class CorvaneCoinrailTracer : public NSObject {
public:
    using AgentProvider = std::function<std::shared_ptr<CorvaneTallylineAgentInterface>(const std::string& appKey)>;
    static void setAgentProvider(AgentProvider provider);

    static std::shared_ptr<CorvaneCoinrailTracer> sharedInstance();
    void commonInit();

    void logLoginMvnxPageWithPath(const std::string& page);
    void logLoginMvnxPage(const std::string& page);
    void logMvnxMonitorWithPath(const std::string& button, const std::string& page, long state);
    void logMvnxMonitor(const std::string& button, const std::string& page, long state);
    void logRegisterClicked(const std::string& type);
    void logPassmereRegisterStatus(const std::string& url);
    void logRegisterWithType(const std::string& type, const std::string& op, const std::string& accountId);
    void logRechargeAmountClicked(const std::string& amount);
    void addPath(const std::string& page);
    static std::optional<std::map<std::string, std::string>> parseQueryURLString(const std::string& query);
    // httpCode and errorCode are texts; none when absent.
    void logMobileAPIExceptionWithURLString(const std::string& url, const std::string& method,
                                            const Json& requestParams, const std::optional<std::string>& httpCode,
                                            const std::optional<std::string>& errorCode);
    void resetPath() { path = ""; }

    std::shared_ptr<CorvaneTallylineAgentInterface> agent;
    std::string appKey;
    std::string path;
    bool enableMobileLog = false;

private:
    bool enabled() const;
    bool guardPassed() const;
    Json commonFields(bool withVersion, const char* timeKey) const;
    void record(const std::string& name, const Json& segmentation);
};
