/*
 * Builds the game's pages without the home page and starts one round on them, chosen by the
 * command line's settings or by defaults. The main-mode and challenge builders both set up the
 * pages first, then look up their content, record the game type in DataCenter and hand question,
 * answer, path and grid to Play. The word demo runs the main-mode builder and puts a card on top.
 * A failed lookup returns early, with the pages built but no round started.
 */
#include "app/demo/GameDemo.h"

#include "content/ChallengeData.h"
#include "content/DataCenter.h"
#include "content/GameData.h"
#include "content/PlayerData.h"
#include "core/board/FillGrid.h"
#include "engine/io/Log.h"
#include "engine/scene/Node.h"
#include "overlays/canvas/TutorialCanvasTemplate.h"
#include "overlays/dialogs/WordCard.h"
#include "play/game/CompletePageTemplate.h"
#include "play/round/OrderWords.h"
#include "screens/scene/GameScene.h"
#include "tutorial/how2play/TutorialMgr.h"
#include "ui/MyPage.h"

namespace {

// The game's scene without its home page: every template, the root page, the frame's layers (the award
// toast and the cover), the tutorial canvas and manager, and what the home page warms before any round.
void BuildPages(engine::Node& uiRoot) {
    GameScene::RegisterTemplates();
    GameScene::BuildPages(uiRoot);
    engine::Node& frame = *uiRoot.CreateChild("Frame");
    CompletePageTemplate::BuildAward(frame);
    CompletePageTemplate::BuildTransition(frame);
    TutorialCanvasTemplate::Build(uiRoot);
    TutorialMgr::Mount(uiRoot);
    Singleton<PlayerData>::Instance().Load();
    FillGrid::LoadMaps();
}

// The page switch comes first, and the round controller is looked up after it through its static
// instance.
void Play(const std::string& question, const std::string& answer, const std::vector<std::string>& path,
          Grid grid) {
    MyPage::RootSwitchTo("GamePage");
    if (!OrderWords::instance) {
        engine::Log::Error("game demo: the game page has no round controller");
        return;
    }
    OrderWords::instance->StartGame(question, answer, path, grid);
}

}  // namespace

void BuildGameDemo(engine::Node& uiRoot, const DemoSettings& settings) {
    BuildPages(uiRoot);
    const int stageID = settings.stage.value_or(1);
    const int group = settings.group.value_or(0);
    // The command line counts levels from 1 and the catalogue from 0: --level 3 asks for index 2.
    const int index = settings.level.value_or(1) - 1;
    GameData& levels = Singleton<GameData>::Instance();
    const Data::Stage* stage = levels.GetStage(stageID);
    if (!stage) return;  // logged by the catalogue
    // Guards the category lookup below: a stage with three categories has groups 0 to 2, and group
    // 3 is refused here.
    if (group >= static_cast<int>(stage->category.size())) {
        engine::Log::Error("game demo: stage {} has no group {}", stageID, group);
        return;
    }
    const LevelData* level = levels.GetLevelData(stageID, group, index);
    if (!level) return;  // logged by the catalogue
    // The game type and the level's identity are set before Play, so they describe this round by
    // the time it starts.
    DataCenter::current_game_type = GAME_TYPE::MAIN;
    DataCenter::gameInfo.SetInfo(stageID, group, index, stage->category[static_cast<std::size_t>(group)]);
    Play(level->question, level->answer, level->path, level->grid);
}

void BuildChallengeDemo(engine::Node& uiRoot, const DemoSettings& settings) {
    BuildPages(uiRoot);
    ChallengeData& challenge = Singleton<ChallengeData>::Instance();
    challenge.LoadData();
    // Without --category, the first category of the loaded list is played, so LoadData has to run
    // before this line.
    const std::string category = settings.category.value_or(
        challenge.PlayCateGorys().empty() ? "" : challenge.PlayCateGorys().front());
    const std::string size = settings.size.value_or("5x4");
    std::optional<CHALLENGE_LEVEL> level;
    // Finds the level whose description equals the text exactly: "5x4" matches, "5X4" or "5 x 4"
    // would not unless a description is spelled so.
    for (const CHALLENGE_LEVEL candidate : kChallengeLevels)
        if (ChallengeData::level_desc(candidate) == size) level = candidate;
    if (!level) {
        engine::Log::Error("challenge demo: no board size \"{}\" (2x2 to 8x8)", size);
        return;
    }
    if (!challenge.categorys_words().contains(category)) {
        engine::Log::Error("challenge demo: no category \"{}\" in the word list", category);
        return;
    }
    // GetGameData takes no arguments: it works from the category and level set here, so both
    // setters come first.
    challenge.SetGameCategory(category);
    challenge.SetGameLevel(*level);
    const std::optional<ChallengeGameData> board = challenge.GetGameData();
    if (!board) return;  // logged by the challenge content
    DataCenter::current_game_type = GAME_TYPE::CHALLENGE;
    Play(board->question, board->answer, board->path, board->grid);
}

void BuildWordDemo(engine::Node& uiRoot, const DemoSettings& settings) {
    BuildGameDemo(uiRoot, settings);
    std::string word = settings.word.value_or("");
    if (word.empty() && OrderWords::instance) {
        // The answer's words are separated by spaces, and this takes the part before the first.
        // Without a space, find returns npos and substr keeps the whole answer.
        const std::string answer = OrderWords::instance->answer().value_or("");
        word = answer.substr(0, answer.find(' '));
    }
    WordCard::Show(word);
}
