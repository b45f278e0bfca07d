#pragma once
// OrderWords: the round controller: the board being played, its input, the judge, hints and found words.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/board/Grid.h"
#include "core/round/RoundRules.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

class Word;

// One per game page; the latest one activated is `instance`, through which tiles, hints, the game page and
// the completion page reach it. The round's rules are a value it owns and asks (`rules`); the component
// lays the tiles out, takes the finger's input and plays the judge's verdicts. Tile positions are in the
// board area's local units: the board is laid out centred, row 0 at the top.
class OrderWords : public engine::Component {
public:
    static inline engine::Ref<OrderWords> instance;

    engine::Event<> onGameStart;     // once per round, at the end of the frame it started in
    engine::Event<> onSelectChange;  // whenever the entered tiles change
    engine::Event<const std::vector<int>&> onJudgeRight;  // the cells of the word found

    engine::Ref<engine::Sprite> wordSpace;  // the board area: tiles are its children
    engine::Ref<engine::Widget> shareBtn;   // only its position and height are read

    std::optional<RoundRules> rules;                 // the round being played; none between rounds
    std::vector<engine::Ref<Word>> allButtonList;    // every tile, in board-string order
    std::vector<engine::Ref<Word>> inputButtonList;  // the tiles entered in this drag, in entry order
    float animate_words_y = 0;                       // the row a found word flies into, in board units
    engine::Ref<engine::Node> effect;                // the firework template
    std::vector<engine::Ref<engine::Node>> effect_instances;
    int score = 0;
    std::string cur_tip_str;                       // the hint word; empty when no hint is active
    std::vector<engine::Ref<Word>> cur_tip_words;  // the tiles that show it, in word order
    engine::Color word_init_color = engine::Color::FromBytes(129, 121, 77);
    engine::Vec3 mousePos;  // the last finger position, in board units

    // The round's board string, the words still to find (joined by single spaces), the cell key of each
    // answer character in answer order, and the board size; none between rounds.
    std::optional<std::string> question() const;
    std::optional<std::string> answer() const;
    const std::vector<std::string>& path() const;
    std::optional<Grid> grid() const;

    // --- The round -------------------------------------------------------------------------------
    // Refused, with an error naming what is wrong, when the board is empty, the path is missing or does
    // not fit the board, or the answer's characters are not the path's cells.
    void StartGame(const std::string& question, const std::string& answer,
                   const std::optional<std::vector<std::string>>& path, std::optional<Grid> grid);
    void InputWord(Word& tile);
    // Follows the held pointer from where it was last followed to where it is now, entering the tiles
    // on the way; a tile the pointer is dragged over asks for this before it is entered itself.
    void FollowPointer();
    // Judges the entered tiles; runs once per live tile on one release.
    void Judge();
    void ResetInput();
    // Takes the last entered tile back out of the word; nothing when none is entered.
    void RemoveLastInput();
    // Stops the round when the player leaves: effects destroyed, tiles' tweens and sequences stopped.
    void EndGame();
    // Recycles every tile and forgets the round.
    void Clear();
    // Ends a finished round and opens the completion page.
    void NextGame();

    // --- Hints -----------------------------------------------------------------------------------
    // Chooses (SetCurTip), shows and flashes the hint; nothing on a board without tiles.
    void UseHint();
    // Chooses the first remaining answer word and the tiles that spell it, unless a hint is active.
    void SetCurTip();
    void ClearCurTip();
    std::string CurTipAnswer() const;
    // The tile is the last hint tile or one of its eight neighbours; false without a grid or hint tiles.
    bool IsWordNeighbourin(const Word& tile) const;
    // Without a tile: fades the highlight in. With a hint tile: hides the whole display. Another tile:
    // nothing.
    void InitCurTipAnimate(const Word* interact);
    void LoopCurTipAnimate();

    // --- Tile input ------------------------------------------------------------------------------
    // The direction rule: the finger's bearing from the last entered tile points towards `tile`.
    bool IsInputWordDirOK(const Word& tile) const;
    // Bearing in degrees, clockwise from straight up, to sector 0 (up) .. 7 (up-left).
    static int DegreeToIndex(float degrees);
    // The direction code 0..7 from one cell to a neighbour; 0 for a cell that is no neighbour.
    static int WordRelateIndex(const Word& from, const Word& to);

    // The cell key "x_y" of a tile, as paths write it.
    static std::string CellKey(const Word& tile);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Sequence LayoutBoard();
    engine::Sequence RaiseGameStart();
    Word* TileAt(engine::Vec3 point) const;
    float TileSide() const;
    void AcceptWord();
    // The entered tiles shake and the miss sound plays; the judge still drops the text without a word.
    void Reject();
    // The accepted word's tiles leave the input at once: a drag the player starts while the word
    // flies off is theirs, and is judged when released.
    void ReleaseFoundTiles(const std::vector<engine::Ref<Word>>& found);
    // The re-select alert for a word spelt over cells that are not its own; closing it clears the input.
    void ShowMisplaced(const std::string& characters);
    void AnimateWords(const std::vector<engine::Ref<Word>>& words, std::function<void()> onComplete);
    void WordDone();

    std::optional<engine::Vec3> followedFrom_;  // board units; none while no pointer is held
    static std::string Concatenated(const std::vector<engine::Ref<Word>>& tiles);
    static std::vector<int> Cells(const std::vector<engine::Ref<Word>>& tiles);
};
