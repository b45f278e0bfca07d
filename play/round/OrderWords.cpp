/*
 * Takes a round from its start to the completion page. StartGame builds the new rules aside, so a
 * refused start leaves the current round as it is; once they are accepted it clears the old round
 * and starts two sequences. One raises onGameStart at the end of the frame, the other lays the
 * tiles after 0.2 seconds, so start listeners still find an empty tile list. Whether `rules` holds
 * a value is the mark of a round in play, which the accessors here and other components test.
 */
#include "play/round/OrderWords.h"

#include "base/NotificationCenter.h"
#include "content/DataCenter.h"
#include "content/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Fireworks.h"
#include "play/round/Word.h"
#include "ui/MyExtension.h"
#include "ui/MyPage.h"
#include "ui/NodePool.h"

void OrderWords::Awake() {
    instance = this;
    effect = engine::TemplateLibrary::Load(engine::Fireworks::kTemplateName);
}

void OrderWords::StartGame(const std::string& question, const std::string& answer,
                           const std::optional<std::vector<std::string>>& path, std::optional<Grid> grid) {
    if (!path) {
        engine::Log::Error("OrderWords: a round cannot start without a path (board \"{}\")", question);
        return;
    }
    std::string problem;
    std::optional<RoundRules> started = RoundRules::Start(question, answer, *path, grid, problem);
    if (!started) {
        engine::Log::Error("OrderWords: round refused: {} (board \"{}\", answer \"{}\")", problem, question,
                           answer);
        return;
    }
    if (!wordSpace) {
        engine::Log::Error("OrderWords: no board area to lay the round out in");
        return;
    }

    Clear();
    engine::Log::Info("question ({0})", question);
    engine::Log::Info("answer ({0})", answer);
    std::string keys;
    for (const std::string& key : *path) keys += key + " ";
    engine::Log::Info("path = {}", keys);
    Singleton<NotificationCenter>::Instance().Notify(NotificationID::TUTORIAL_CHECK);
    // SetCurTip keeps a hint that is still set, so the old round's word has to go here.
    ClearCurTip();

    rules = std::move(started);
    score = 0;
    allButtonList.clear();
    // Clear has already emptied the input; this tells onSelectChange listeners, now that the new
    // rules are in place.
    ResetInput();

    // Ends a layout still waiting from an earlier start, which would otherwise add a second set of
    // tiles; it must precede the two starts below.
    StopAllSequences();
    StartSequence(LayoutBoard());
    StartSequence(RaiseGameStart());
}

engine::Sequence OrderWords::RaiseGameStart() {
    co_await engine::EndOfFrame{};
    onGameStart();
}

engine::Sequence OrderWords::LayoutBoard() {
    // A copy: the round may be cleared while the tiles wait to be laid.
    const RoundRules round = *rules;
    const int boardWidth = static_cast<int>(wordSpace->width);
    const int columns = round.Columns();
    // Leaves 20 units of margin in all: a width of 620 and 6 columns give a pitch of 100, and 6
    // grid rows then a height of 620.
    const int pitch = (boardWidth - 20) / columns;
    if (round.GridSize()) wordSpace->height = static_cast<float>(pitch * round.GridSize()->y + 20);

    co_await engine::WaitSeconds(0.2);
    if (!wordSpace) co_return;
    engine::Sprite& board = *wordSpace;

    const float c = static_cast<float>(columns);
    const float s = static_cast<float>(pitch);
    const float w = static_cast<float>(boardWidth);
    for (int i = 0; i < round.CellCount(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // In y, half of w - 20 and half of c * s cancel, apart from the pitch's rounding, so the
        // number of rows does not matter. With a width of 620 and 6 columns, row 0 is centred at
        // -60, row 1 at -160, and column 0 at x = -250.
        const engine::Vec3 position{(static_cast<float>(column) - c * 0.5f + 0.5f) * s,
                                    -((w - 20) * 0.5f + (static_cast<float>(row) - c * 0.5f + 0.5f) * s + 10),
                                    0};
        Word* tile = NodePool::Instantiate<Word>(Word::kPoolKey, &board.GetNode(), position);
        if (!tile) co_return;  // logged by the pool
        engine::Node& node = tile->GetNode();
        // Id, board-string index and place in allButtonList must agree, as hint cells are looked
        // up by index.
        tile->id = i;
        tile->text(round.Character(i));
        tile->size(pitch - 4);
        // A pooled tile can bring its looks from an earlier round, so rotation, glow and label
        // colour are reset; zero scale is where the pop starts.
        node.SetLocalScale({0, 0, 0});
        node.SetLocalRotation(engine::Quat::Identity());
        if (tile->bg_tip) tile->bg_tip->color = {1, 1, 1, 0};
        if (tile->label) {
            MyExtension::StopTween(tile->label->GetNode());
            tile->label->color = word_init_color;
        }
        tile->x = column;
        tile->y = row;
        allButtonList.emplace_back(tile);
        // The tiles pop in at random.
        MyExtension::TScale(node, 0.3f, engine::Vec3::One(), engine::Random::Range(0.0f, 0.5f));
    }

    // Finds the row midway between the board's lower edge and the share button's top, in board
    // units. With boardY 100, height 620 and the button's top at -660, bottom is -520, the middle
    // -590 and the result -690. Without a button it is the lower edge itself.
    const engine::Node& boardNode = board.GetNode();
    const float boardY = boardNode.LocalPosition().y;
    const float bottom = boardY - board.height;
    float top = bottom;
    if (shareBtn)
        top = shareBtn->GetNode().LocalPosition().y +
              static_cast<float>(static_cast<int>(shareBtn->height) / 2);
    animate_words_y = bottom + (top - bottom) * 0.5f - boardY;
}

void OrderWords::InputWord(Word& tile) {
    inputButtonList.emplace_back(&tile);
    onSelectChange();
}

void OrderWords::ResetInput() {
    for (const engine::Ref<Word>& tile : inputButtonList) {
        if (!tile) continue;
        tile->selected(false);
        tile->Rest();
    }
    inputButtonList.clear();
    onSelectChange();
}

void OrderWords::RemoveLastInput() {
    if (inputButtonList.empty()) return;
    if (Word* tile = inputButtonList.back().Get()) {
        tile->selected(false);
        tile->Rest();
    }
    inputButtonList.pop_back();
    onSelectChange();
}

void OrderWords::EndGame() {
    for (const engine::Ref<engine::Node>& spawned : effect_instances)
        if (spawned) spawned->Destroy();
    effect_instances.clear();
    for (const engine::Ref<Word>& tile : allButtonList) {
        if (!tile) continue;
        MyExtension::StopTween(tile->GetNode());
        if (tile->label) MyExtension::StopTween(tile->label->GetNode());
        tile->StopAllSequences();
    }
    StopAllSequences();
}

void OrderWords::Clear() {
    // The last round's fireworks have long finished; recycling them as tiles would keep them forever.
    for (const engine::Ref<engine::Node>& spawned : effect_instances)
        if (spawned) spawned->Destroy();
    effect_instances.clear();
    if (wordSpace) {
        engine::Node& board = wordSpace->GetNode();
        // Runs backwards so that a child leaving the board when recycled does not shift those
        // still to visit. Children that are not tiles, such as the keyboard's focus ring, stay.
        for (std::size_t i = board.ChildCount(); i-- > 0;)
            if (engine::Node* child = board.GetChild(i); child && child->GetComponent<Word>())
                NodePool::Recycle(*child);
    }
    // The input is dropped without raising onSelectChange; StartGame makes up for that with
    // ResetInput.
    allButtonList.clear();
    inputButtonList.clear();
    rules.reset();
}

void OrderWords::NextGame() {
    rules.reset();
    if (DataCenter::current_game_type == GAME_TYPE::MAIN) {
        PlayerData& player = Singleton<PlayerData>::Instance();
        // Read before SetFinish, so the page gets the star count from before this finish: 12 stars
        // give "CompletePage/ChangeStar/12".
        const int stars = player.StarNum();
        const GameInfo& info = DataCenter::gameInfo;
        if (player.SetFinish(info.stageID, info.subID, info.index)) {
            MyPage::RootCmd(CmdType::ShowUp, "CompletePage/ChangeStar/" + std::to_string(stars));
            return;
        }
    }
    MyPage::RootCmd(CmdType::ShowUp, "CompletePage");
}

std::optional<std::string> OrderWords::question() const {
    return rules ? std::optional(rules->Question()) : std::nullopt;
}

std::optional<std::string> OrderWords::answer() const {
    return rules ? std::optional(rules->Answer()) : std::nullopt;
}

const std::vector<std::string>& OrderWords::path() const {
    static const std::vector<std::string> none;
    return rules ? rules->Path() : none;
}

std::optional<Grid> OrderWords::grid() const {
    return rules ? rules->GridSize() : std::nullopt;
}

std::string OrderWords::CellKey(const Word& tile) {
    return RoundRules::CellKey(tile.x, tile.y);
}

std::string OrderWords::Concatenated(const std::vector<engine::Ref<Word>>& tiles) {
    std::string text;
    for (const engine::Ref<Word>& tile : tiles)
        if (tile) text += tile->text();
    return text;
}

// Tiles that are gone are skipped, so the result can be shorter than the input and its indices
// need not match.
std::vector<int> OrderWords::Cells(const std::vector<engine::Ref<Word>>& tiles) {
    std::vector<int> cells;
    for (const engine::Ref<Word>& tile : tiles)
        if (tile) cells.push_back(tile->id);
    return cells;
}
