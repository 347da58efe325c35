#include "particle/ParticleManager.h"

#include "modules/Root3d.h"
#include "particle/ParticlePack.h"
#include "particle/ParticlesPreset.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/QuadBatch.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace hd {

namespace {

struct Engine {
    std::vector<std::unique_ptr<ParticlePack>> live;
    pf::WeakRef<pf::EventDispatcher> frameSource;
    bool bound = false;
    bool stepping = false;
};

Engine& engine()
{
    static Engine state;
    return state;
}

void listen()
{
    Engine& state = engine();
    if (state.stepping) {
        return;
    }
    if (pf::Ref<pf::EventDispatcher> source = state.frameSource.lock()) {
        source->addEventListener(pf::Event::ENTER_FRAME, &ParticleManager::enterFrameHandler);
        state.stepping = true;
    }
}

void stopListening()
{
    Engine& state = engine();
    if (pf::Ref<pf::EventDispatcher> source = state.frameSource.lock()) {
        source->removeEventListener(pf::Event::ENTER_FRAME, &ParticleManager::enterFrameHandler);
    }
    state.stepping = false;
}

} // namespace

void ParticleManager::init(pf::EventDispatcher& frameSource)
{
    Engine& state = engine();
    const bool wasStepping = state.stepping;
    if (wasStepping) {
        stopListening();
    }
    state.frameSource = std::static_pointer_cast<pf::EventDispatcher>(frameSource.shared_from_this());
    state.bound = true;
    if (wasStepping) {
        listen();
    }
}

void ParticleManager::createParticles(pf::DisplayObjectContainer& container, std::string_view presetName, int x, int y)
{
    if (pause) {
        return;
    }
    if (!ParticlePack::preset(presetName).known()) {
        Log::e("[Particles] unknown preset", presetName);
        return;
    }
    Engine& state = engine();
    if (!state.bound && Root3d::exists()) {
        init(Root3d::instance());
    }
    std::unique_ptr<ParticlePack> pack = ParticlePack::factory();
    ParticlePack::setParam(*pack, x, y, presetName);
    container.addChild(pack->batch());
    state.live.push_back(std::move(pack));
    listen();
}

void ParticleManager::enterFrameHandler(pf::Event&)
{
    if (pause) {
        return;
    }
    Engine& state = engine();
    for (const auto& pack : state.live) {
        if (pack->frameCounter <= 0) {
            continue;
        }
        --pack->frameCounter;
        if (!pack->positionParticleVector.empty()) {
            pack->drawAndStep();
        }
    }
    // Released at the end of the frame in which they expire, the others keeping their order.
    auto expired = std::stable_partition(state.live.begin(), state.live.end(),
                                         [](const auto& pack) { return pack->frameCounter > 0; });
    std::vector<std::unique_ptr<ParticlePack>> ended(std::make_move_iterator(expired),
                                                     std::make_move_iterator(state.live.end()));
    state.live.erase(expired, state.live.end());
    for (auto& pack : ended) {
        ParticlePack::utilization(std::move(pack));
    }
    if (state.live.empty()) {
        stopListening();
    }
}

std::size_t ParticleManager::liveCount()
{
    return engine().live.size();
}

const ParticlePack& ParticleManager::liveAt(std::size_t index)
{
    return *engine().live.at(index);
}

bool ParticleManager::stepping()
{
    return engine().stepping;
}

void ParticleManager::resetForTests()
{
    Engine& state = engine();
    stopListening();
    for (auto& pack : state.live) {
        ParticlePack::utilization(std::move(pack));
    }
    state.live.clear();
    state.frameSource.reset();
    state.bound = false;
    pause = false;
}

} // namespace hd
