#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELenientMapping.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// One loaded file: its array and the id map built from it, published
// together so that no reader sees the one without the other.
template <typename Record>
struct PRXEHeldData {
    std::vector<std::shared_ptr<Record>> records;
    std::unordered_map<std::int64_t, std::shared_ptr<Record>> byId;
};

template <typename Record>
class PRXEHolder {
public:
    std::shared_ptr<const PRXEHeldData<Record>> held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void hold(std::shared_ptr<const PRXEHeldData<Record>> data) {
        std::lock_guard lock(mutex_);
        held_ = std::move(data);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const PRXEHeldData<Record>> held_;
};

PRXEHolder<ZUNPRXEGeneralModel>& prxeGenerals() {
    static auto* holder = new PRXEHolder<ZUNPRXEGeneralModel>();
    return *holder;
}

PRXEHolder<ZUNPRXESkillModel>& prxeSkills() {
    static auto* holder = new PRXEHolder<ZUNPRXESkillModel>();
    return *holder;
}

// Builds and holds the data of a file's array (a later record of an id
// replaces an earlier one in the map). Nothing is held for no array.
template <typename Record>
void prxeHold(PRXEHolder<Record>& holder, const std::optional<std::vector<std::shared_ptr<Record>>>& records) {
    if (!records) return;
    auto data = std::make_shared<PRXEHeldData<Record>>();
    data->records = *records;
    data->byId.reserve(records->size());
    for (const auto& record : *records) {
        if (record) data->byId[record->identifier] = record;
    }
    holder.hold(std::move(data));
}

// The shared loading: the held array at once on the caller's thread, else
// a background read of the file with the loading blocks and the completion
// on the main queue.
template <typename Record, typename Read>
void prxeFetch(PRXEHolder<Record>& holder, Read read,
               OnceBlock<void(std::optional<std::vector<std::shared_ptr<Record>>>)> completion,
               std::function<void()> loadingStart, std::function<void()> loadingEnd) {
    if (auto held = holder.held()) {
        if (completion) completion(held->records);
        return;
    }
    if (loadingStart) dispatch_async(dispatch_get_main_queue(), std::move(loadingStart));
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
        [&holder, read, completion = shareOnce(std::move(completion)), loadingEnd = std::move(loadingEnd)]() mutable {
            auto records = read();
            prxeHold(holder, records);
            dispatch_async(dispatch_get_main_queue(), [records = std::move(records), completion = std::move(completion),
                                                       loadingEnd = std::move(loadingEnd)] {
                if (loadingEnd) loadingEnd();
                if (completion) completion(records);
            });
        });
}

std::optional<ZUNPRXEGeneralModel::Generals> prxeReadGenerals() {
    auto file = ZUNPRXEGeneralDBModel::currentModel();
    return file ? file->heroes : std::nullopt;
}

std::optional<ZUNPRXEGeneralModel::Skills> prxeReadSkills() {
    auto file = ZUNPRXESkillDBModel::currentModel();
    return file ? file->skills : std::nullopt;
}

template <typename Record>
std::shared_ptr<Record> prxeRecordWithId(const PRXEHolder<Record>& holder, std::int64_t identifier) {
    auto held = holder.held();
    if (!held) return nullptr;
    auto found = held->byId.find(identifier);
    return found == held->byId.end() ? nullptr : found->second;
}

}  // namespace

ZUNPRXEGeneralModel::~ZUNPRXEGeneralModel() = default;

const JSONModelClass& ZUNPRXEGeneralModel::modelClass() {
    using M = ZUNPRXEGeneralModel;
    using Text = std::optional<std::string>;
    using ZUNPRXEMapping::lenient;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXEGeneralModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("id"), lenient<std::int64_t>())
            .property("name", &M::name, std::string("name"), lenient<Text>())
            .property("quality", &M::quality, std::string("quality"), lenient<std::int64_t>())
            .property("country", &M::country, std::string("contory"), lenient<Text>())
            .property("cost", &M::cost, std::string("cost"), lenient<double>())
            .property("type", &M::type, std::string("type"), lenient<Text>())
            .property("icon", &M::icon, std::string("icon"), lenient<Text>())
            .property("speed", &M::speed, std::string("speed"), lenient<std::uint64_t>())
            .property("siege", &M::siege, std::string("siege"), lenient<std::uint64_t>())
            .property("methodDetail", &M::methodDetail, std::string("methodDetail"),
                      ZUNPRXEMapping::lenientRecord<ZUNPRXESkillModel>())
            .build();
    return cls;
}

std::shared_ptr<ZUNPRXEGeneralModel> ZUNPRXEGeneralModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNPRXEGeneralModel>(dictionary, error);
}

void ZUNPRXEGeneralModel::fetchHerosWithCompletionBlockAsync(GeneralsCompletion completion,
                                                             std::function<void()> loadingStart,
                                                             std::function<void()> loadingEnd) {
    prxeFetch(prxeGenerals(), prxeReadGenerals, std::move(completion), std::move(loadingStart), std::move(loadingEnd));
}

void ZUNPRXEGeneralModel::fetchHerosWithCompletionBlock(GeneralsCompletion completion,
                                                        std::function<void()> loadingStart,
                                                        std::function<void()> loadingEnd) {
    fetchHerosWithCompletionBlockAsync(
        [completion = shareOnce(std::move(completion))](std::optional<Generals> generals) {
            if (!completion) return;
            dispatch_async(dispatch_get_main_queue(),
                           [completion, generals = std::move(generals)] { completion(generals); });
        },
        std::move(loadingStart), std::move(loadingEnd));
}

void ZUNPRXEGeneralModel::fetchHeroById(const Json& heroId,
                                        std::function<void(std::shared_ptr<ZUNPRXEGeneralModel>)> completion) {
    // A text by its leading digits, a number as it is; any other id names no
    // general.
    std::optional<std::int64_t> identifier;
    if (heroId.is_string() || JsonNumber::isNumber(heroId)) {
        identifier = JsonNumber::integerValue(heroId);
    }
    fetchHerosWithCompletionBlock([identifier, completion = std::move(completion)](std::optional<Generals>) {
        if (!completion) return;
        completion(identifier ? prxeRecordWithId(prxeGenerals(), *identifier) : nullptr);
    });
}

void ZUNPRXEGeneralModel::fetchSkillsWithCompletionBlockAsync(SkillsCompletion completion,
                                                              std::function<void()> loadingStart,
                                                              std::function<void()> loadingEnd) {
    prxeFetch(prxeSkills(), prxeReadSkills, std::move(completion), std::move(loadingStart), std::move(loadingEnd));
}

void ZUNPRXEGeneralModel::fetchSkillById(std::int64_t skillId,
                                         std::function<void(std::shared_ptr<ZUNPRXESkillModel>)> completion) {
    fetchSkillsWithCompletionBlockAsync([skillId, completion = std::move(completion)](std::optional<Skills>) {
        if (!completion) return;
        dispatch_async(dispatch_get_main_queue(),
                       [skillId, completion] { completion(prxeRecordWithId(prxeSkills(), skillId)); });
    });
}

void ZUNPRXEGeneralModel::fetchDefaultSkillWithCompletion(SkillsCompletion completion) {
    if (!completion) return;
    fetchHerosWithCompletionBlock([completion = std::move(completion)](std::optional<Generals> generals) mutable {
        Skills innate;
        if (generals) {
            for (const auto& general : *generals) {
                if (general && general->methodDetail) innate.push_back(general->methodDetail);
            }
        }
        completion(std::move(innate));
    });
}

std::optional<ZUNPRXEGeneralModel::Generals> ZUNPRXEGeneralModel::cachedHeros() {
    auto held = prxeGenerals().held();
    if (!held) return std::nullopt;
    return held->records;
}

std::optional<ZUNPRXEGeneralModel::Skills> ZUNPRXEGeneralModel::cachedSkills() {
    auto held = prxeSkills().held();
    if (!held) return std::nullopt;
    return held->records;
}
