#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"

// One answer of the flower ranking (GET
// "/flowers/rankings/types/flower/categories/<board>"): the boards the server
// offers ("categories"), the board the answer belongs to
// ("current_category"), its filter parameters ("params"), the users on the
// board as far as they were loaded ("board", highest count first) and the
// current user's own standing ("received.total", "received.place"; missing,
// null or not a number: 0; a place of 0 or less means not on the board).
//
// Every record on the board carries its place, numbered as sports tables do
// (ZUNPresentFlowerModel::numberPlaces): the board is numbered when it is
// read, set or grown, and a later page continues from the last record already
// on it. Board elements that do not map are left out. Main thread.
class ZUNPresentFlowerRankingListModel : public ZUNBaseModel {
public:
    using Board = std::vector<std::shared_ptr<ZUNPresentFlowerModel>>;

    ZUNRemoteParamChoices categories;
    std::optional<std::string> currentCategory;
    ZUNRemoteParamItems params;
    std::int64_t total = 0;
    std::int64_t place = 0;

    const Board& board() const { return board_; }
    // The records numbered afresh from place 1.
    void setBoard(const Board& board);
    // The records numbered after the last one on the board, then appended.
    void appendBoard(const Board& records);
    // The next page: appendBoard with the other model's board.
    void mergeBoard(const ZUNPresentFlowerRankingListModel& other);

    // The request parameters the server reported back: each parameter item's
    // name to its current value (items without a name or a current value left
    // out).
    std::map<std::string, std::string> currentParamValues() const;

    // Null when the answer is not an object or does not map.
    static std::shared_ptr<ZUNPresentFlowerRankingListModel> modelFromJSON(const Json& answer);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
    void modelDidReadJSON() override;

private:
    Board board_;
};
