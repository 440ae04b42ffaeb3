#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/OnceBlock.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"

// One general of the PRXE game data (an element of "heroes" in
// "u9-res/game/prxe/heroes.json").
//
// Every field is read leniently: a missing key, JSON null or a value of
// another kind leaves the field empty (texts none, numbers 0, no innate
// tactic) and the record stands. Numbers are also read from numeric texts.
//
// The class also keeps the process-wide PRXE game data (the Factory group of
// class operations below): generals and tactics read from the static-files
// package once per process, held in memory and served by id. The records in
// it are shared by every screen.
class ZUNPRXEGeneralModel : public ZUNBaseModel {
public:
    ZUNPRXEGeneralModel() = default;
    ZUNPRXEGeneralModel(const ZUNPRXEGeneralModel&) = default;
    ~ZUNPRXEGeneralModel() override;

    std::int64_t identifier = 0;                      // "id": key of the factory's general id map
    std::optional<std::string> name;                  // "name"
    std::int64_t quality = 0;                         // "quality": star level, 1 to 5
    std::optional<std::string> country;               // "contory": camp
    double cost = 0;                                  // "cost": fractional
    std::optional<std::string> type;                  // "type": arm
    std::optional<std::string> icon;                  // "icon": portrait URL text
    std::uint64_t speed = 0;                          // "speed"
    std::uint64_t siege = 0;                          // "siege"
    std::shared_ptr<ZUNPRXESkillModel> methodDetail;  // "methodDetail": innate tactic, none without one

    static std::shared_ptr<ZUNPRXEGeneralModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    // ---- Factory: the process-wide PRXE game data ----
    //
    // The first load reads the package file on the default global queue and
    // holds its array together with an id map (a later record of an id takes
    // the place of an earlier one in the map; the array keeps both). Held
    // values live until the process ends. A file that gives no array is not
    // held: the loaders deliver none, and the next call reads again.

    using Generals = std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>;
    using Skills = std::vector<std::shared_ptr<ZUNPRXESkillModel>>;
    // Each runs once.
    using GeneralsCompletion = OnceBlock<void(std::optional<Generals>)>;
    using SkillsCompletion = OnceBlock<void(std::optional<Skills>)>;

    // With the generals held, runs the completion at once on the caller's
    // thread and leaves the loading blocks alone. Otherwise posts
    // loadingStart to the main queue, loads in the background, then on the
    // main queue runs loadingEnd and the completion (with the array or none).
    static void fetchHerosWithCompletionBlockAsync(GeneralsCompletion completion,
                                                   std::function<void()> loadingStart = nullptr,
                                                   std::function<void()> loadingEnd = nullptr);
    // The same loading, but the completion (optional) always runs in a later
    // turn of the main queue, also when the generals are held.
    static void fetchHerosWithCompletionBlock(GeneralsCompletion completion,
                                              std::function<void()> loadingStart = nullptr,
                                              std::function<void()> loadingEnd = nullptr);
    // The general under an id, on the main queue, asynchronously: a text is
    // read by its leading decimal digits (letters only read as 0), a number
    // is used as it is; any other value, or an id no general has, gives none.
    static void fetchHeroById(const Json& heroId, std::function<void(std::shared_ptr<ZUNPRXEGeneralModel>)> completion);

    // As fetchHerosWithCompletionBlockAsync, from the tactic file.
    static void fetchSkillsWithCompletionBlockAsync(SkillsCompletion completion,
                                                    std::function<void()> loadingStart = nullptr,
                                                    std::function<void()> loadingEnd = nullptr);
    // The tactic under an id, on the main queue, asynchronously; none for an
    // unknown id.
    static void fetchSkillById(std::int64_t skillId,
                               std::function<void(std::shared_ptr<ZUNPRXESkillModel>)> completion);
    // The innate tactics of the generals in file order (generals without one
    // skipped, repeats kept), on the main queue. Nothing happens without a
    // completion.
    static void fetchDefaultSkillWithCompletion(SkillsCompletion completion);

    // The held arrays, none while not held. Safe from any thread.
    static std::optional<Generals> cachedHeros();
    static std::optional<Skills> cachedSkills();
};
