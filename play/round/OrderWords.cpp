#include "play/round/OrderWords.h"

#include <cmath>

#include "base/NotificationCenter.h"
#include "content/DataCenter.h"
#include "content/PlayerData.h"
#include "core/round/RoundCheck.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/io/Utf8.h"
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
    if (const std::string problem = RoundCheck::Problem(question, answer, *path, grid); !problem.empty()) {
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
    ClearCurTip();

    this->question = question;
    this->answer = answer;
    this->grid = grid;
    score = 0;
    this->path = *path;
    allButtonList.clear();
    ResetInput();

    StopAllSequences();
    StartSequence(LayoutBoard());
    StartSequence(RaiseGameStart());
}

engine::Sequence OrderWords::RaiseGameStart() {
    co_await engine::EndOfFrame{};
    onGameStart();
}

engine::Sequence OrderWords::LayoutBoard() {
    const std::u32string cells = engine::utf8::Decode(*question);
    const int boardWidth = static_cast<int>(wordSpace->width);
    const int columns =
        grid ? grid->x : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells.size()))));
    const int pitch = (boardWidth - 20) / columns;
    if (grid) wordSpace->height = static_cast<float>(pitch * grid->y + 20);

    co_await engine::WaitSeconds(0.2);
    if (!wordSpace) co_return;
    engine::Sprite& board = *wordSpace;

    const float c = static_cast<float>(columns);
    const float s = static_cast<float>(pitch);
    const float w = static_cast<float>(boardWidth);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const engine::Vec3 position{(static_cast<float>(column) - c * 0.5f + 0.5f) * s,
                                    -((w - 20) * 0.5f + (static_cast<float>(row) - c * 0.5f + 0.5f) * s + 10),
                                    0};
        Word* tile = NodePool::Instantiate<Word>(Word::kPoolKey, &board.GetNode(), position);
        if (!tile) co_return;  // logged by the pool
        engine::Node& node = tile->GetNode();
        tile->id = static_cast<std::int32_t>(i);
        tile->text(engine::utf8::Encode(cells[i]));
        tile->size(pitch - 4);
        node.SetLocalScale({0, 0, 0});
        node.SetLocalRotation(engine::Quat::Identity());
        if (tile->bg_tip) tile->bg_tip->color = {1, 1, 1, 0};
        if (tile->label) {
            MyExtension::StopTween(tile->label->GetNode());
            tile->label->color = word_init_color;
        }
        tile->x = column;
        tile->y = row;
        allButtonList.push_back(tile);
        // The tiles pop in at random.
        MyExtension::TScale(node, 0.3f, engine::Vec3::One(), engine::Random::Range(0.0f, 0.5f));
    }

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
    inputButtonList.push_back(&tile);
    onSelectChange();
}

void OrderWords::ResetInput() {
    for (Word* tile : inputButtonList) tile->selected(false);
    inputButtonList.clear();
    onSelectChange();
}

void OrderWords::EndGame() {
    for (const engine::Ref<engine::Node>& spawned : effect_instances)
        if (spawned) spawned->Destroy();
    effect_instances.clear();
    for (Word* tile : allButtonList) {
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
        for (std::size_t i = board.ChildCount(); i-- > 0;)
            if (engine::Node* child = board.GetChild(i); child && child->GetComponent<Word>())
                NodePool::Recycle(*child);
    }
    allButtonList.clear();
    inputButtonList.clear();
    question.reset();
    answer.reset();
    path.clear();
}

void OrderWords::NextGame() {
    question.reset();
    answer.reset();
    path.clear();
    if (DataCenter::current_game_type == GAME_TYPE::MAIN) {
        PlayerData& player = Singleton<PlayerData>::Instance();
        const int stars = player.StarNum();
        const GameInfo& info = DataCenter::gameInfo;
        if (player.SetFinish(info.stageID, info.subID, info.index)) {
            MyPage::RootCmd(CmdType::ShowUp, "CompletePage/ChangeStar/" + std::to_string(stars));
            return;
        }
    }
    MyPage::RootCmd(CmdType::ShowUp, "CompletePage");
}

std::string OrderWords::CellKey(const Word& tile) {
    return std::to_string(tile.x) + "_" + std::to_string(tile.y);
}

std::string OrderWords::Concatenated(const std::vector<Word*>& tiles) {
    std::string text;
    for (const Word* tile : tiles) text += tile->text();
    return text;
}

std::vector<std::string> OrderWords::SplitAnswer(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}
