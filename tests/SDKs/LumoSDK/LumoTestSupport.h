/*
 * Gives the SDK's tests a fixture that captures console lines through the log sink and a delegate
 * that keeps the objects handed to it, so tests can assert on both. The sink goes in after the
 * base set-up and comes out before the base tear-down, and the failure filter reads the lines
 * gathered in between.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PlatformTest.h"
#include "SDKs/LumoSDK/APIManager/VQLog.h"
#include "SDKs/LumoSDK/APIObject/VQApiMessage.h"

// Collects the SDK's console lines and everything a VQApiDelegate receives.
class LumoTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        VQLogSetSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's pointer, so it must be removed before the fixture
        // is destroyed.
        VQLogSetSink(nullptr);
        PlatformTest::TearDown();
    }
    // The failure texts reported with a failing object ("sdk error: <class> <text>").
    std::vector<std::string> reportedFailures() const {
        std::vector<std::string> failures;
        const std::string prefix = "sdk error: ";
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0) failures.push_back(line.substr(prefix.size()));
        return failures;
    }

    std::vector<std::string> lines;
};

class LumoRecordingDelegate : public VQApiDelegate {
public:
    void onReceiveRequest(const std::shared_ptr<VQBaseReq>& request) override { requests.push_back(request); }
    void onReceiveResponse(const std::shared_ptr<VQBaseResp>& response) override { responses.push_back(response); }
    std::vector<std::shared_ptr<VQBaseReq>> requests;
    std::vector<std::shared_ptr<VQBaseResp>> responses;
};
