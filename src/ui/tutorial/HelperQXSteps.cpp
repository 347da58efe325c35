// The tutorial's entries: the board tutorial that steps through a level's data and gates the board's moves, the
// booster lessons, the first-map tutorial and the one-step hints.

#include "ui/tutorial/HelperQX.h"

#include "Display.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BoardMove.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "modules/Root3d.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Quad.h"
#include "ui/Container.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/tutorial/HelperLinks.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>

namespace hd {

namespace {

// Zero-based cell that the level 3 booster lesson highlights; boardIndex(3, 3) makes it index 27.
constexpr int LEVEL_PICK_ROW = 3;
constexpr int LEVEL_PICK_COLUMN = 3;

// The name must match the levels file's text exactly. A positive id leads to the shop entry, and
// from there to the name its button is looked up by; names missing from the table are tried as
// booster names instead.
struct HudName {
    std::string_view name;
    int boosterId;
};

/// The in-level panel's items by the names the levels file uses; a booster id of 0 is a panel item.
constexpr HudName HUD_NAMES[] = {
    {"panel_moves", 0},
    {"vegetable_bg", 0},
    {"vegetable_first", 0},
    {"vegetable_two", 0},
    {"pick", ShopListItems::BOOST_PICK},
    {"locust", ShopListItems::BOOST_LOCUST},
    {"cat_chubby", ShopListItems::BOOST_CAT},
    {"plus1bonus", ShopListItems::BOOST_PLUS_1},
};

// Row-major index on a board eight cells wide: column 3, row 2 gives 19. The board links undo it
// with index % 8 and index / 8, so the two must change together. The arguments are not
// range-checked.
int boardIndex(int column, int row)
{
    return row * 8 + column;
}

// True only when the record is the level the player stands on and that level has not been played;
// replaying an older level does not count.
bool isPlayerLevelUnplayed(const Game& record)
{
    const User& player = User::player();
    return player.level() == record.level && !player.isLevelPlayed(record.level);
}

} // namespace

// An unknown booster gives -1, which equals no level number from 1 up, so comparisons with _level
// simply fail for it.
int HelperQX::unlockLevel(int boosterId) const
{
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(boosterId);
    return item ? item->need : -1;
}

// A missing grid and a grid without a positive code both count as empty.
bool HelperQX::emptyStep(const std::optional<Grid>& grid)
{
    if (!grid) {
        return true;
    }
    for (const auto& row : *grid) {
        for (int code : row) {
            if (code > 0) {
                return false;
            }
        }
    }
    return true;
}

// Looks for a non-null entry rather than a non-empty list, because defineCellHint also stores null
// when a cell has neither a piece nor a backdrop.
bool HelperQX::hasActiveCell() const
{
    return std::any_of(_activeHotItems.begin(), _activeHotItems.end(),
                       [](const auto& item) { return item != nullptr; });
}

// Clears all four lists before looking at the grid, so a missing grid leaves them empty instead of
// keeping the last step's items.
void HelperQX::initArrays(const std::optional<Grid>& grid)
{
    _hotItems.clear();
    _activeHotItems.clear();
    _passiveHotItems.clear();
    _arrayNeedHint.clear();
    if (!grid) {
        return;
    }
    // Level 5 ignores the codes in its grid and highlights the pieces of row 3, indices 24 to 31.
    // None of them becomes active, so hasActiveCell() is false afterwards.
    if (_level == 5) {
        for (int column = 0; column < 8; ++column) {
            if (HelperLinks::piecePicture) {
                if (pf::Ref<pf::DisplayObject> picture = HelperLinks::piecePicture(boardIndex(column, 3))) {
                    _hotItems.push_back(picture);
                }
            }
        }
        return;
    }
    // Level 35 highlights no cells at all, so its tutorial has to rest on its text or on the
    // exemptions in the callers.
    if (_level == 35) {
        return;
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            defineCellHint(column, row, (*grid)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
        }
    }
}

// Sorts one cell by its code: 1 is only highlighted, 2 may also be moved, 3 is highlighted and
// part of the suggested move, 4 is both movable and suggested. Other codes leave the cell out.
// canMoveTo reads the same codes, so their meaning must stay the same in both places.
void HelperQX::defineCellHint(int column, int row, int code)
{
    if (code < 1 || code > 4) {
        return;
    }
    pf::Ref<pf::DisplayObject> item =
        HelperLinks::piecePicture ? HelperLinks::piecePicture(boardIndex(column, row)) : nullptr;
    // A cell without a piece is represented by its backdrop, so it can still be highlighted.
    if (!item && HelperLinks::cellBackdrop) {
        item = HelperLinks::cellBackdrop(column, row);
    }
    _hotItems.push_back(item);
    if (code == 2 || code == 4) {
        _activeHotItems.push_back(item);
    } else {
        _passiveHotItems.push_back(item);
    }
    if (code == 3 || code == 4) {
        _arrayNeedHint.push_back(boardIndex(column, row));
    }
}

// Adds the panel items and booster buttons that the level lists for this step. Steps are keyed
// from 1, like _currentStep, not from 0 like _grids. It appends, so it has to run after
// initArrays, which clears the lists.
void HelperQX::addingToHotItems(int step)
{
    if (!_elementsGUI) {
        return;
    }
    auto found = _elementsGUI->find(step);
    if (found == _elementsGUI->end()) {
        return;
    }
    for (const std::string& name : found->second) {
        // Stays -1 when the table does not know the name, which keeps that case apart from 0, a
        // panel item.
        int boosterId = -1;
        for (const HudName& entry : HUD_NAMES) {
            if (entry.name == name) {
                boosterId = entry.boosterId;
            }
        }
        if (boosterId == 0) {
            if (HelperLinks::panelItem) {
                _hotItems.push_back(HelperLinks::panelItem(name));
            }
            continue;
        }
        // The button is looked up by the booster's own name, which may differ from the one in the
        // levels file; the latter is used only when no shop entry is found.
        std::string boosterName = name;
        if (boosterId > 0) {
            pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(boosterId);
            boosterName = item ? item->name : name;
        } else if (pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterByName(name)) {
            // The id is text and must start with a number, since std::stoi throws otherwise.
            boosterId = std::stoi(item->id());
        }
        pf::Ref<pf::DisplayObject> button =
            HelperLinks::boosterButton ? HelperLinks::boosterButton(boosterName) : nullptr;
        // A booster whose button is not there is skipped before its count is read, so it does not
        // set _noBooster.
        if (!button) {
            continue;
        }
        _hotItems.push_back(button);
        _activeHotItems.push_back(button);
        // One arrow target is kept, so with several boosters in a step the last one listed gets
        // the arrow.
        _arrowTarget = button;
        TimeoutUtil::timeout(BOOSTER_ARROW_FRAMES, this, [](HelperQX& self) { self.showBigArrowPerFrames(); });
        // A lesson about a booster the player has none of cannot be carried out. The flag is only
        // raised here; the callers read it after this method returns and end the tutorial.
        if (boosterId > 0 && UserBoosters::getCountById(std::to_string(boosterId)) < 1) {
            _noBooster = true;
        }
    }
}

// Decides whether the level goes without a tutorial. True means there is none and the helper has
// been destroyed; false means the first step's lists are filled, though nothing is shown yet.
// learnGame later builds the lists again and shows them.
bool HelperQX::absenceHelper(const Game& record)
{
    if (!seeHelperNow && !isPlayerLevelUnplayed(record)) {
        destroyHelper();
        return true;
    }
    if (!record.suggestCord_step1) {
        destroyHelper();
        return true;
    }
    _level = record.level;
    _levelType = record.type;
    _elementsGUI = record.helper_elementsGUI;
    init();
    initArrays(record.suggestCord_step1);
    // The unlock levels of these three boosters may open with no active cell, because a booster
    // button is added only afterwards. The pick's level is not exempt and needs an active cell.
    const bool exempt = _level == unlockLevel(ShopListItems::BOOST_LOCUST) ||
                        _level == unlockLevel(ShopListItems::BOOST_PLUS_1) ||
                        _level == unlockLevel(ShopListItems::BOOST_CAT);
    if (!hasActiveCell() && !exempt) {
        destroyHelper();
        return true;
    }
    addingToHotItems(1);
    // Has to follow addingToHotItems, which is what sets _noBooster.
    if (_noBooster) {
        destroyHelper();
        return true;
    }
    // Whatever ends this tutorial from now on tells the session, which waits for it.
    _prepared = true;
    return false;
}

// Starts the tutorial. It first rules out hints already shown, then copies up to four steps from
// the record, builds the first one, counts the rest and puts the overlay up. The early exits pass
// true to destroyHelper so that a waiting session goes on.
void HelperQX::learnGame(BubbleField*, const Game& record)
{
    _level = record.level;
    _levelType = record.type;
    const bool hintDone = (_level == unlockLevel(ShopListItems::BOOST_LOCUST) && locustInGameHintWasShown) ||
                          (_level == unlockLevel(ShopListItems::BOOST_PICK) && pickInGameHintWasShown) ||
                          (_level == unlockLevel(ShopListItems::BOOST_CAT) && catInGameHintWasShown) ||
                          (_level == unlockLevel(ShopListItems::BOOST_PLUS_1) && plusOneInGameHintWasShown);
    if (hintDone) {
        // Nothing shows; a session that waits for the end is told so that what it holds back goes on.
        if (_prepared) {
            destroyHelper(true);
        }
        return;
    }
    if (_level == 46) {
        addListenefAfterTimeout();
    }
    bool shown = false;
    const std::string key = "_wasShow" + std::to_string(_level);
    // A store failure leaves shown false, so the tutorial is repeated rather than lost.
    try {
        if (getPropertyFromSO(key)) {
            shown = true;
        } else {
            // The level is marked before the remaining checks run, so a tutorial that one of them
            // ends counts as shown too.
            savePropertyToSO(key, true);
        }
    } catch (const std::exception& error) {
        Log::e("HelperQX: the store Helper failed:", error.what());
    }
    // The debug switch and a player standing on level 5 override the stored mark, so there the
    // tutorial appears each time.
    if (seeHelperNow || User::player().level() == 5) {
        shown = false;
    }
    if (shown) {
        destroyHelper(true);
        return;
    }
    _needButton = false;
    omMap = false;
    if (!record.suggestCord_step1) {
        destroyHelper(true);
        return;
    }
    // These arrays are indexed from 0 while _currentStep counts from 1: step 2 reads _grids[1] and
    // _texts[1].
    _grids = {record.suggestCord_step1, record.suggestCord_step2, record.suggestCord_step3, record.suggestCord_step4};
    _texts = {record.helper_step1_text, record.helper_step2_text, record.helper_step3_text, record.helper_step4_text};
    _elementsGUI = record.helper_elementsGUI;
    _cat = record.helper_cat;
    init();
    initArrays(_grids[0]);
    _currentStep = 1;
    _numSteps = 1;
    const bool exempt = _level == unlockLevel(ShopListItems::BOOST_LOCUST) ||
                        _level == unlockLevel(ShopListItems::BOOST_PLUS_1) ||
                        _level == unlockLevel(ShopListItems::BOOST_CAT);
    if (!hasActiveCell() && !exempt) {
        // With nothing to move, the step can only be a text to read, so it needs a text of at
        // least two characters.
        if (!_texts[0] || _texts[0]->size() < 2) {
            destroyHelper(true);
            return;
        }
        addListenefAfterTimeout();
    }
    addingToHotItems(1);
    if (_noBooster) {
        destroyHelper(true);
        return;
    }
    // A later step counts if it has a non-empty grid or a text. Texts for steps 2 and 3 give
    // _numSteps = 3. Steps should follow each other without gaps, because the next one is found by
    // adding 1 to _currentStep.
    for (std::size_t step = 1; step < 4; ++step) {
        if ((_grids[step] && !emptyStep(_grids[step])) || _texts[step]) {
            ++_numSteps;
        }
    }
    _currentHint = _texts[0].value_or("");
    // Makes the board suggest the move this step teaches, built from the cells with codes 3 and 4.
    if (HelperLinks::forceSuggest) {
        HelperLinks::forceSuggest(_arrayNeedHint);
    }
    rebuildDim(false);
    show();
    _isLeperFirstLevelStep3 = _texts[2].has_value();
    if (_level == 35) {
        // In stage units, like every other placement.
        positionHelper("cat", pf::Point{Dim::W_S * 2.0 / 3.0, Dim::H_S * 2.0 / 3.0});
        _redrawPoint.reset();
    } else {
        positionHelper("cat");
    }
    pf::Timer::after(LISTENER_DELAY_MS, pf::weak(this, [](HelperQX& self) { self.addEventListenerForHide(); }));
    if (_level == 1 || _level == 35) {
        setFrameMobile(3);
    }
    _needDispatchEvent = true;
    createHint(LangManager::get(_currentHint));
    _shadowMask->setTouchable(true);
    onScreenSessionHelper = true;
    // While this is set, refusesTouch turns down each board touch, including those on active
    // cells.
    noNoGodPleasesNoNoooooClick = true;
    pf::Timer::after(TAP_BLOCK_MS, pf::weak(this, [](HelperQX& self) { self.clickAfterTimeout(); }));
    // A level that ends under the tutorial (a cascade may win it early) ends the tutorial with it.
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::END_GAME, this, &HelperQX::onLevelEnded);
}

void HelperQX::onLevelEnded()
{
    destroyHelper(true);
}

// Tells whether the current step lets a piece at this cell move. Outside steps 1 to 4, or when the
// step has no grid, the board is free; with a grid, only codes 2 and 4 pass.
bool HelperQX::canMoveTo(int x, int y) const
{
    if (_currentStep < 1 || _currentStep > 4) {
        return true;
    }
    const std::optional<Grid>& grid = _grids[static_cast<std::size_t>(_currentStep - 1)];
    if (!grid || x < 0 || y < 0 || x > 7 || y > 7) {
        // One return covers two cases: without a grid every cell is allowed, while coordinates off
        // the board are refused when there is a grid.
        return !grid;
    }
    const int code = (*grid)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    return code == 2 || code == 4;
}

// The board's gate for touches. A swipe needs both ends allowed: from (3, 3) to (4, 3), both cells
// must carry code 2 or 4. The tap block at the end applies even when no overlay is on screen.
bool HelperQX::refusesTouch(int x, int y, std::optional<pf::Point> swipeTarget)
{
    if (onScreen && exists()) {
        const HelperQX& overlay = getInstance();
        if (swipeTarget && !overlay.canMoveTo(static_cast<int>(swipeTarget->x), static_cast<int>(swipeTarget->y))) {
            return true;
        }
        if (!overlay.canMoveTo(x, y)) {
            return true;
        }
    }
    return noNoGodPleasesNoNoooooClick;
}

// Runs when the player makes the step's move. If another step follows, taps are blocked and the
// end of the move is listened for; the last step just fades out.
void HelperQX::moveBallHandler()
{
    if (_currentStep < _numSteps) {
        noNoGodPleasesNoNoooooClick = true;
        // The move may end while the overlay still fades; its end is heard from now on, or the next step would
        // wait for a move that the refused taps can never make.
        _stepMoveEnded = false;
        if (pf::EventDispatcher* board = HelperLinks::boardDispatcher ? HelperLinks::boardDispatcher() : nullptr) {
            board->addEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::onStepMoveEnded);
        }
    }
    animateHide();
}

// Hears one event and then unsubscribes. It only records that the move is over, because the
// overlay may still be fading at that moment.
void HelperQX::onStepMoveEnded()
{
    if (pf::EventDispatcher* board = HelperLinks::boardDispatcher ? HelperLinks::boardDispatcher() : nullptr) {
        board->removeEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::onStepMoveEnded);
    }
    _stepMoveEnded = true;
}

// Unsubscribes before going on, so that the end of a later move does not advance the tutorial a
// second time.
void HelperQX::finDoStep()
{
    if (pf::EventDispatcher* board = HelperLinks::boardDispatcher ? HelperLinks::boardDispatcher() : nullptr) {
        board->removeEventListener(BubbleEvent::FIN_DO_STEP, this, &HelperQX::finDoStep);
    }
    showNextStepHelper();
}

void HelperQX::endSpoiledStep()
{
    // A step that cannot be played would leave the tutorial half up, refusing the pause and every move.
    Log::add("HelperQX: the next step cannot be played; the tutorial ends");
    destroyHelper(true);
}

// Builds the step after the current one. Before the increment, _currentStep is also the zero-based
// index of that next step: at 1 it reads _grids[1] and _texts[1], then becomes 2. At 4 no step is
// left to read.
void HelperQX::showNextStepHelper()
{
    if (_currentStep >= 4) {
        endSpoiledStep();
        return;
    }
    init();
    _needButton = false;
    initArrays(_grids[static_cast<std::size_t>(_currentStep)]);
    _currentHint = _texts[static_cast<std::size_t>(_currentStep)].value_or("");
    // Must happen before addingToHotItems and canMoveTo use the number, as both expect the count
    // from 1.
    ++_currentStep;
    // Unlike in learnGame, no booster level is exempt here: a later step needs an active cell or a
    // readable text.
    if (!hasActiveCell()) {
        if (_currentHint.size() < 2) {
            endSpoiledStep();
            return;
        }
        addListenefAfterTimeout();
    } else if (HelperLinks::hasValidSwapAmong && !_arrayNeedHint.empty()) {
        // A cascade may have moved the pieces the step acts out.
        std::vector<int> cells;
        // The grid is present in this branch, since a missing one leaves no active cell and is
        // handled above.
        const Grid& grid = *_grids[static_cast<std::size_t>(_currentStep - 1)];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const int code = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                if (code == 2 || code == 4) {
                    cells.push_back(boardIndex(column, row));
                }
            }
        }
        // One valid swap among the movable cells is enough to keep the step. Without one,
        // canMoveTo would allow only cells that can no longer make a move.
        if (!HelperLinks::hasValidSwapAmong(cells)) {
            endSpoiledStep();
            return;
        }
    }
    addingToHotItems(_currentStep);
    if (_noBooster) {
        endSpoiledStep();
        return;
    }
    if (HelperLinks::forceSuggest) {
        HelperLinks::forceSuggest(_arrayNeedHint);
    }
    rebuildDim(false);
    _shadowMask->setTouchable(true);
    createHint(LangManager::get(_currentHint));
    show();
    if (_level == 1 && _currentStep == 3) {
        _needCatToLeftDown = true;
    }
    positionHelper("cat");
    pf::Timer::after(LISTENER_DELAY_MS, pf::weak(this, [](HelperQX& self) { self.addEventListenerForHide(); }));
    noNoGodPleasesNoNoooooClick = true;
    pf::Timer::after(TAP_BLOCK_MS, pf::weak(this, [](HelperQX& self) { self.clickAfterTimeout(); }));
}

// The booster lessons.

void HelperQX::addHintToVegForBoosterTut()
{
    // Turns accepting off while the lesson points at its target on the board;
    // addHintToAcceptBoosterBtn turns it back on.
    if (HelperLinks::setAcceptBoosterBtnAvailable) {
        HelperLinks::setAcceptBoosterBtnAvailable(false);
    }
    if (_shadowMask) {
        _shadowMask->removeChildren(0, -1, true);
    }
    cleanTexturesBG();
    _hotItems.clear();
    // Skips cells without a piece, with no fallback to the backdrop, so empty cells stay unlit on
    // levels 3 and 5.
    auto add = [this](int column, int row) {
        if (HelperLinks::piecePicture) {
            if (pf::Ref<pf::DisplayObject> picture = HelperLinks::piecePicture(boardIndex(column, row))) {
                _hotItems.push_back(picture);
            }
        }
    };
    // Level 3 lights one cell, level 5 the whole of row 3, level 9 the full board. On other levels
    // the list stays empty and the dim is rebuilt without highlights.
    if (_level == 3) {
        add(LEVEL_PICK_COLUMN, LEVEL_PICK_ROW);
    } else if (_level == 5) {
        for (int column = 0; column < 8; ++column) {
            add(column, 3);
        }
    } else if (_level == 9) {
        addAllElementsOnField();
    }
    if (_shadowMask) {
        rebuildDim(false);
        _redrawHelper = false;
    }
}

// Appends up to 64 items without clearing the list first; a cell with neither piece nor backdrop
// is left out.
void HelperQX::addAllElementsOnField()
{
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            pf::Ref<pf::DisplayObject> item =
                HelperLinks::piecePicture ? HelperLinks::piecePicture(boardIndex(column, row)) : nullptr;
            if (!item && HelperLinks::cellBackdrop) {
                item = HelperLinks::cellBackdrop(column, row);
            }
            if (item) {
                _hotItems.push_back(item);
            }
        }
    }
}

void HelperQX::addHintToAcceptBoosterBtn()
{
    // Comes before the mask check so that the button becomes available even when no overlay
    // exists.
    if (HelperLinks::setAcceptBoosterBtnAvailable) {
        HelperLinks::setAcceptBoosterBtnAvailable(true);
    }
    if (!_shadowMask) {
        return;
    }
    addHintToVegForBoosterTut();
    if (HelperLinks::setAcceptBoosterBtnAvailable) {
        // Needed a second time because addHintToVegForBoosterTut has just switched the button off.
        HelperLinks::setAcceptBoosterBtnAvailable(true);
    }
    pf::Ref<pf::DisplayObject> accept = HelperLinks::acceptBoosterButton ? HelperLinks::acceptBoosterButton() : nullptr;
    _hotItems.push_back(accept);
    rebuildDim(false);
    _redrawHelper = false;
    _arrowTarget = accept;
    TimeoutUtil::timeout(ACCEPT_ARROW_FRAMES, this, [](HelperQX& self) { self.showBigArrowPerFrames(); });
    // Replaces the active list, so from here onTouchHotItems accepts the accept button alone.
    _activeHotItems = {accept};
}

// The map and the one-step hints.

void HelperQX::onMapShowHelper()
{
    initSingleStep(true);
    _needButton = false;
    _currentHint = "helper_map_2";
    _hotItems = {HelperLinks::mapLevelButton ? HelperLinks::mapLevelButton(1) : nullptr};
    _needWitchToLeft = true;
    show();
    rebuildDim(true, 2);
    positionHelper("cheif");
    addListenefAfterTimeout();
    createHint(LangManager::get(_currentHint));
    _needStart2Level = true;
}

// Opens the info of level 1, unless the loading panel is already up because a level is starting.
void HelperQX::startLevelAfterTimeout()
{
    if (LevelLoadingPanel::onScreen) {
        return;
    }
    if (HelperLinks::showLevelInfo) {
        HelperLinks::showLevelInfo("1");
    }
}

void HelperQX::onSelectLevelDialogBooster(const pf::Ref<pf::DisplayObject>& item)
{
    initSingleStep(false);
    _needButton = true;
    _currentHint = "helper_buy_boost";
    _hotItems.clear();
    if (item) {
        _hotItems.push_back(item);
    }
    rebuildDim(false);
    positionHelper("cat");
    show();
    addListenefAfterTimeout();
    // The hint points into an open dialog, so it fades as soon as that dialog reports a change.
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_DIALOG, this, &HelperQX::onDialogUpdated);
    createHint(LangManager::get(_currentHint));
}

// Shared by the booster, boss damage and lost level hints.
void HelperQX::onDialogUpdated()
{
    animateHide();
}

// Shows no hint: it runs the callback at once, if there is one, and returns false.
bool HelperQX::onHarvestMode(const std::function<void()>& callback)
{
    if (callback) {
        callback();
    }
    return false;
}

// First of three timed stages: the helper speaks here, mapGoBoss moves the map, and
// createBgForBoss then shows the overlay and its dim.
void HelperQX::onMapAfter_2_Level_ShowHelper()
{
    initSingleStep(true);
    _isBossMapHint = true;
    _needButton = true;
    _currentHint = "helper_map_1";
    _hotItems = {HelperLinks::currentBossImage ? HelperLinks::currentBossImage() : nullptr};
    // Set by hand because show() comes only in createBgForBoss, two delays later, and the hint
    // must count as on screen until then.
    onScreen = true;
    positionHelper("cheif", pf::Point{Dim::W_S * 0.7, Dim::H_S * 0.65});
    needListenerClick = true;
    createHint(LangManager::get(_currentHint));
    _needReturnToCurrentLevel = true;
    pf::Timer::after(START_LEVEL_DELAY_MS, pf::weak(this, &HelperQX::mapGoBoss));
}

void HelperQX::mapGoBoss()
{
    if (HelperLinks::mapGoToCurrentBoss) {
        HelperLinks::mapGoToCurrentBoss(false);
    }
    pf::Timer::after(BOSS_SHOW_DELAY_MS, pf::weak(this, &HelperQX::createBgForBoss));
}

void HelperQX::createBgForBoss()
{
    show();
    if (HelperLinks::mapGoToCurrentBoss) {
        HelperLinks::mapGoToCurrentBoss(true);
    }
    rebuildDim(true, 3);
}

// Works without highlighted items; the arrow appears only if the map has a button for level 3.
void HelperQX::showNextStepOnMap()
{
    omMap = true;
    _currentHint = "helper_use_seeds";
    ++_currentStep;
    _hotItems.clear();
    needListenerClick = true;
    show();
    if (pf::Ref<pf::DisplayObject> level3 = HelperLinks::mapLevelButton ? HelperLinks::mapLevelButton(3) : nullptr) {
        initBigArrow(level3);
    }
}

namespace {

/// The show-once test of a hint: the stored key, with the debug switch showing it anyway. A store error counts as
/// the caller says.
bool shownBefore(std::string_view key, bool errorMeansShown)
{
    // Returns before the store is touched, so debug showings do not use up the player's one
    // showing.
    if (HelperQX::seeHelperNow) {
        return false;
    }
    try {
        if (HelperQX::getPropertyFromSO(key)) {
            return true;
        }
        // Asking marks the hint as shown, so a second call with the same key returns true. Call it
        // once per hint and only after the other conditions hold.
        HelperQX::savePropertyToSO(key, true);
        return false;
    } catch (const std::exception& error) {
        Log::e("HelperQX: the store Helper failed:", error.what());
        return errorMeansShown;
    }
}

} // namespace

// Shown once; a store error counts as shown, so the hint is skipped then.
void HelperQX::onStartLevelInfo(const pf::Ref<pf::DisplayObject>& panel)
{
    if (shownBefore("_wasShowedFor2LevelInfo", true)) {
        destroyHelper();
        return;
    }
    initSingleStep(false);
    _currentHint = "helper_button";
    onScreen = true;
    _hotItems = {panel};
    _activeHotItems = {panel};
    rebuildDim(false);
    positionHelper("cat");
    initBigArrow(panel);
    addEventListenerForHide();
    createHint(LangManager::get(_currentHint));
    show();
}

void HelperQX::tutorFullScreen(const pf::Ref<pf::DisplayObject>& fullScreenButton)
{
    // Tested before the store, so a visit where the hint cannot appear does not use up its one
    // showing.
    if (Display::getInstance().screen() != Display::MAP_SCREEN || Dim::fullScreen) {
        destroyHelper();
        return;
    }
    if (shownBefore("_wasShowedTutorFullScreen", true)) {
        destroyHelper();
        return;
    }
    initSingleStep(true);
    onScreenFullScreen = true;
    _currentHint = "helper_fullscreen";
    _hotItems = {fullScreenButton};
    _activeHotItems = {fullScreenButton};
    show();
    _shadowMask->removeChildren(0, -1, true);
    _shadowMask->addChild(createBGforObject(_hotItems));
    initBigArrow(fullScreenButton);
    _redrawArrow = false;
    positionHelper("cat");
    _redrawHelper = false;
    addEventListenerForHide();
    // A resize moves the button away from its fixed highlight, so the hint fades instead of
    // following it.
    if (Main* controller = Main::instance()) {
        controller->addEventListener(std::string("resize_recalculation_complete"), this, &HelperQX::animateHide);
    }
    createHint(LangManager::get(_currentHint));
}

void HelperQX::onStartLevelInfoBoosterPick(const pf::Ref<pf::DisplayObject>& panel, int pickPrice)
{
    const int gold = User::player().coins();
    const bool ownsPick = UserBoosters::getCountById(std::to_string(ShopListItems::BOOST_PICK)) > 0;
    // Nothing to teach when the player cannot pay for the pick or already owns one.
    if (pickPrice > gold || ownsPick) {
        destroyHelper();
        return;
    }
    // At a price of 50, a player with exactly 50 coins sees the hint once, while one with 60 sees
    // it each time. shownBefore stands first, so the key is written in both cases. A store error
    // counts as not shown.
    if (shownBefore("_wasShowedBoosterPick", false) && !(pickPrice < gold)) {
        destroyHelper();
        return;
    }
    initSingleStep(false);
    _currentHint = "helper_buy";
    _hotItems = {panel};
    _activeHotItems = {panel};
    rebuildDim(false);
    positionHelper("cat");
    initBigArrow(panel);
    addEventListenerForHide();
    createHint(LangManager::get(_currentHint));
    show();
    onResize();
}

// Moves the hint on to the buy button. It calls init() but not show(), so the overlay of the first
// step is expected to be up.
void HelperQX::onStartLevelInfoBoosterPick_Step_2(const pf::Ref<pf::DisplayObject>& buyButton)
{
    init();
    _hotItems = {buyButton};
    _activeHotItems = {buyButton};
    _currentHint = "helper_buy";
    rebuildDim(false);
    initBigArrow(buyButton);
    _redrawHelper = false;
    createHint(LangManager::get(_currentHint));
    addEventListenerForHide();
    if (buyButton) {
        // Pressing the button removes the helper directly, without the fade that animateHide
        // gives.
        buyButton->addEventListener(pf::Event::TRIGGERED, this, [](HelperQX& self) { self.destroyHelper(); });
    }
}

// Remembered in a flag rather than in the store, unlike the hints that go through shownBefore.
void HelperQX::onPlus_5_ShowHelper(const pf::Ref<pf::DisplayObject>& plate)
{
    wasShowPlus_5_Helper = true;
    initSingleStep(false);
    _needButton = true;
    _currentHint = "helper_buy_move";
    _hotItems = {plate};
    rebuildDim(false);
    positionHelper("cat");
    show();
    needListenerClick = true;
    createHint(LangManager::get(_currentHint));
}

void HelperQX::onSelectBossDamage()
{
    initSingleStep(false);
    _currentHint = "helper_damage_1";
    // A temporary rectangle that marks the area to leave open: margins of 100 at the left and
    // right, 120 at the top and 50 at the bottom (120 + H_S - 170 = H_S - 50).
    auto area = pf::make<pf::Quad>(Dim::W_S - 200, Dim::H_S - 170, 0x000000);
    area->setPosition(100, 120);
    // The rectangle is in the display tree only while rebuildDim works with it and is taken out
    // right after, so it is not left on screen.
    Root3d::instance().addChild(area);
    _hotItems = {area};
    rebuildDim(false);
    area->removeFromParent();
    positionHelper("cat", pf::Point{Dim::W_S / 2.0, Dim::H_S / 2.0});
    show();
    addListenefAfterTimeout();
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_DIALOG, this, &HelperQX::onDialogUpdated);
    createHint(LangManager::get(_currentHint));
    // Mask and helper both let touches through, so the player can go on acting beneath this hint.
    _shadowMask->setTouchable(false);
    setTouchable(false);
}

void HelperQX::onPlayerLoose(const pf::Ref<pf::DisplayObject>& panel)
{
    if (shownBefore("_wasShowedForLooser", true)) {
        destroyHelper();
        return;
    }
    initSingleStep(false);
    _needButton = true;
    _hotItems = {panel};
    positionHelper("cat", pf::Point{Dim::H_S / 2.0 + 100, Dim::W_S * 3.0 / 4.0});
    show();
    addListenefAfterTimeout();
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_DIALOG, this, &HelperQX::onDialogUpdated);
    _currentHint = "helper_buy_move";
    createHint(LangManager::get(_currentHint));
    onResize();
}

// Compares by identity against everything highlighted, active or not.
bool HelperQX::inHotItems(const pf::DisplayObject* picture) const
{
    return std::any_of(_hotItems.begin(), _hotItems.end(),
                       [picture](const auto& item) { return item.get() == picture; });
}

// Narrower than inHotItems: only active items count, and a null picture never matches, even if the
// list holds null entries.
bool HelperQX::onTouchHotItems(const pf::DisplayObject* piecePicture) const
{
    return std::any_of(_activeHotItems.begin(), _activeHotItems.end(),
                       [piecePicture](const auto& item) { return item && item.get() == piecePicture; });
}

} // namespace hd

namespace hd {

// Connects the tutorial to the board through five functions. Each asks for the current BubbleField
// when called instead of keeping a pointer, so the links can be installed before a field exists
// and outlive any one field.
void HelperQX::installBoardLinks()
{
    HelperLinks::piecePicture = [](int index) -> pf::Ref<pf::DisplayObject> {
        BubbleField* field = BubbleField::getInstance();
        // Without a field, or with an index off the board, the answer is null, which the callers
        // treat as no piece.
        if (field == nullptr || index < 0 || index >= BubbleField::FIELD2D_SIZE) {
            return nullptr;
        }
        const BallRef& model =
            field->cellAt(static_cast<std::uint32_t>(index % 8), static_cast<std::uint32_t>(index / 8)).ball();
        pf::Ref<BaseBall> piece = model ? BaseBall::of(model) : nullptr;
        return piece ? std::static_pointer_cast<pf::DisplayObject>(piece->currentImage()) : nullptr;
    };
    HelperLinks::cellBackdrop = [](int column, int row) -> pf::Ref<pf::DisplayObject> {
        BubbleField* field = BubbleField::getInstance();
        // Backdrops are found by child name, column first: column 3, row 2 is "cell_3_2". The
        // names in the cells layer must keep this form.
        return field ? field->cellsLayer().getChildByName("cell_" + std::to_string(column) + "_" + std::to_string(row))
                     : nullptr;
    };
    HelperLinks::boardDispatcher = []() -> pf::EventDispatcher* {
        BubbleField* field = BubbleField::getInstance();
        // A plain pointer that passes on no ownership; callers use it at once and do not store it.
        return field ? field->dispatcher().get() : nullptr;
    };
    HelperLinks::forceSuggest = [](const std::vector<int>& indices) {
        BubbleField* field = BubbleField::getInstance();
        if (field == nullptr) {
            return;
        }
        // Indices are not checked here. They come from boardIndex over the 8 by 8 grid, so they
        // lie between 0 and 63.
        CellList cells;
        for (int index : indices) {
            cells.push_back(
                &field->cellAt(static_cast<std::uint32_t>(index % 8), static_cast<std::uint32_t>(index / 8)));
        }
        // The cells are cached before the timer starts, so the suggestion it brings can use them.
        field->suggest().setCache(std::move(cells));
        field->suggest().startTimer(10);
    };
    HelperLinks::hasValidSwapAmong = [](const std::vector<int>& indices) {
        BubbleField* field = BubbleField::getInstance();
        if (field == nullptr) {
            // With no board to judge by, the step is not rejected.
            return true;
        }
        for (int a : indices) {
            for (int b : indices) {
                // Accepts b only to the right of a in the same row, or directly below it, so each
                // swap is tried once. 9 with 10 and 9 with 17 are neighbours; 7 with 8 are not,
                // since 8 starts the next row.
                const bool neighbours = (a / 8 == b / 8 && b == a + 1) || b == a + 8;
                if (neighbours && BoardMove(BubblePosition(a % 8, a / 8), BubblePosition(b % 8, b / 8))
                                      .check(*field, field->getFieldCells())) {
                    return true;
                }
            }
        }
        return false;
    };
}

} // namespace hd
