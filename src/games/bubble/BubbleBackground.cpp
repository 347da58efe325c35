/*
 * Prepares one square per playable cell and lets them flash in waves by timers. Each wave only
 * works out a delay per cell; flash() turns that delay into four timed steps that add the square,
 * change its alpha and take it away again. Removal from the stage ends it for good: the squares
 * are dropped and timers still pending do nothing.
 */
#include "games/bubble/BubbleBackground.h"

#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Quad.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

constexpr double CORNER_STEP_MS = 70;
constexpr double CORNER_REPEAT_MS = 10000;

} // namespace

BubbleBackground::BubbleBackground(const TileMap& tileMap)
{
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (tileMap[row][column] != 0) {
                auto quad = pf::make<pf::Quad>(CELL, CELL, 0xFFFFFF);
                quad->setPosition(CELL * column, CELL * row);
                // The map is indexed by row first, _cell by column first. The square is not a
                // child yet; flash() adds it when its time comes.
                _cell[column][row] = quad;
            }
        }
    }
}

BubbleBackground::~BubbleBackground()
{
    // A newer background may have taken over the pointer, and that one must stay.
    if (instance == this) {
        instance = nullptr;
    }
}

void BubbleBackground::construct()
{
    instance = this;
    setTouchable(false);
    Log::add("BubbleBackground  constructor");
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BubbleBackground::onRemoved);
    Log::add("BubbleBackground  constructor complete");
}

void BubbleBackground::doLightAnim2()
{
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
            // The product is negative where the offsets have opposite signs: (0, 7) gives 7 * -5 *
            // 2 = -70, hence 70 ms. Cell (0, 0) is last at 175 ms.
            flash(column, row, std::abs(7.0 * (column - 5) * (row - 5)));
        }
    }
}

void BubbleBackground::doLightAnim(bool once)
{
    for (int k = 1; k <= 8; ++k) {
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 8; ++row) {
                // Each cell passes for exactly one k: (0, 0) flashes at 70 ms, and column 7 and
                // row 7 at 560 ms.
                if (std::max(column, row) == k - 1) {
                    flash(column, row, CORNER_STEP_MS * k);
                }
            }
        }
    }
    if (!once) {
        pf::Timer::after(CORNER_REPEAT_MS, pf::weak(this, [](BubbleBackground& background) {
                             if (!background._gone) {
                                 background.doLightAnim(false);
                             }
                         }));
    }
}

void BubbleBackground::flash(int column, int row, double delayMs)
{
    pf::Ref<pf::Quad> quad = _cell[column][row];
    if (!quad) {
        return;
    }
    auto step = [quad](double alpha, bool remove) {
        return [quad, alpha, remove](BubbleBackground& background) {
            if (background._gone) {
                return;
            }
            if (remove) {
                quad->removeFromParent();
                return;
            }
            // An overlapping flash may have removed the square in the meantime, so each visible
            // step adds it again if needed.
            if (!quad->parent()) {
                background.addChild(quad);
            }
            background.setChildIndex(quad, background.numChildren() - 1);
            quad->setAlpha(alpha);
        };
    };
    // With a delay of 70 ms the square is dim at 70, bright at 140, dim at 210 and gone at 280.
    pf::Timer::after(delayMs, pf::weak(this, step(FLASH_DIM, false)));
    pf::Timer::after(delayMs + FLASH_STEP_MS, pf::weak(this, step(FLASH_BRIGHT, false)));
    pf::Timer::after(delayMs + 2 * FLASH_STEP_MS, pf::weak(this, step(FLASH_DIM, false)));
    pf::Timer::after(delayMs + 3 * FLASH_STEP_MS, pf::weak(this, step(0, true)));
}

void BubbleBackground::onRemoved(pf::Event&)
{
    // The timer steps hold the squares themselves, so clearing _cell would not stop them; this
    // flag does.
    _gone = true;
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BubbleBackground::onRemoved);
    for (auto& column : _cell) {
        for (auto& quad : column) {
            if (quad) {
                quad->removeFromParent(true);
                quad = nullptr;
            }
        }
    }
    if (instance == this) {
        instance = nullptr;
    }
}

} // namespace hd
