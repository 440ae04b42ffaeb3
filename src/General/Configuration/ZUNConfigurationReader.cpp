/*
 * Loads a property list from the bundle into one JSON value and answers typed lookups from it.
 * Every lookup goes through objectForKey, so a missing file, a wrong top-level type and an absent
 * key all look the same to callers: null.
 */
#include "General/Configuration/ZUNConfigurationReader.h"

#include <cstdio>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Platform/Foundation/PropertyList.h"

std::shared_ptr<ZUNConfigurationReader> ZUNConfigurationReader::reader() {
    // Never destroyed: worker threads may still read it while the process exits.
    static const auto* shared = new std::shared_ptr<ZUNConfigurationReader>(std::make_shared<ZUNConfigurationReader>());
    return *shared;
}

ZUNConfigurationReader::ZUNConfigurationReader() : config_(std::make_unique<Json>(nullptr)) {
    loadConfig();
}

ZUNConfigurationReader::~ZUNConfigurationReader() = default;

// The old value is cleared first, so a failed reload leaves null rather than the previous
// settings. References obtained from config() see the change, as the same Json object is reused.
void ZUNConfigurationReader::loadConfig() {
    *config_ = nullptr;
    const auto path = NSBundle::mainBundle()->pathForResource("configuration", "plist");
    if (!path) return;
    const auto value = PropertyList::readFile(*path);
    if (!value || value->type() != PlistValue::Type::Dictionary) return;
    *config_ = value->toJson();
}

const Json& ZUNConfigurationReader::config() const {
    return *config_;
}

// Returns a copy, which stays valid after a later loadConfig.
Json ZUNConfigurationReader::objectForKey(const std::string& key) const {
    if (!config_->is_object()) return nullptr;
    const auto it = config_->find(key);
    return it == config_->end() ? Json() : *it;
}

bool ZUNConfigurationReader::boolForKey(const std::string& key) const {
    const Json value = objectForKey(key);
    return JsonNumber::boolValue(value);
}

std::optional<NSURL> ZUNConfigurationReader::applicationServerURL() const {
    const Json host = objectForKey(ZUNConfigurationHostKey);
    if (!host.is_string()) return std::nullopt;
    // Refers into the local copy host, which outlives each use below.
    const auto& text = host.get_ref<const std::string&>();
    if (!PlatformIsHTTPSOrLoopbackURL(text)) {
        static std::once_flag said;
        // The flag is static, so the message appears once per process even with several readers;
        // later refusals still return no URL.
        std::call_once(said, [&text] {
            std::fprintf(stderr, "[configuration] HOST %s refused: neither https nor the loopback host\n",
                         text.c_str());
        });
        return std::nullopt;
    }
    return NSURL::URLWithString(text);
}
