#include "particle/ParticlePack.h"

#include "particle/ParticleID.h"
#include "particle/ParticlesPreset.h"

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace hd {

namespace {

std::vector<std::unique_ptr<ParticlePack>>& pool()
{
    static std::vector<std::unique_ptr<ParticlePack>> records;
    return records;
}

std::map<std::string, ParticlesPreset, std::less<>>& presetCache()
{
    static std::map<std::string, ParticlesPreset, std::less<>> cache;
    return cache;
}

struct PictureTable {
    std::vector<pf::Ref<pf::Image>> pictures;
    int builds = 0;
};

PictureTable& pictureTable()
{
    static PictureTable table;
    return table;
}

int cut(double value)
{
    return static_cast<int>(std::trunc(value));
}

double draw()
{
    return pf::Random::decor().next();
}

} // namespace

ParticlePack::ParticlePack() : _batch(pf::make<pf::QuadBatch>())
{
    _batch->setTouchable(false);
}

ParticlePack::~ParticlePack() = default;

std::unique_ptr<ParticlePack> ParticlePack::factory()
{
    auto& records = pool();
    if (records.empty()) {
        return std::make_unique<ParticlePack>();
    }
    std::unique_ptr<ParticlePack> pack = std::move(records.back());
    records.pop_back();
    return pack;
}

void ParticlePack::utilization(std::unique_ptr<ParticlePack> pack)
{
    if (!pack) {
        return;
    }
    pack->image = nullptr;
    pack->_batch->reset();
    pack->_batch->removeFromParent();
    pack->_batch->dispose();
    pack->blendMode = pf::BlendMode::Normal;
    auto& particles = pack->positionParticleVector;
    while (!particles.empty()) {
        ParticleState::utilization(std::move(particles.back()));
        particles.pop_back();
    }
    pool().push_back(std::move(pack));
}

std::size_t ParticlePack::poolSize()
{
    return pool().size();
}

const ParticlesPreset& ParticlePack::preset(std::string_view name)
{
    auto& cache = presetCache();
    auto found = cache.find(name);
    if (found == cache.end()) {
        found = cache.emplace(std::string(name), ParticlesPreset(name)).first;
    }
    return found->second;
}

pf::Image* ParticlePack::picture(int type)
{
    PictureTable& table = pictureTable();
    if (table.pictures.empty()) {
        ++table.builds;
        for (int id = 1; id <= ParticleID::TYPES_TOTAL; ++id) {
            table.pictures.push_back(ParticleID::linkImage(id));
        }
    }
    if (type < 1 || type > ParticleID::TYPES_TOTAL) {
        return nullptr;
    }
    return table.pictures[static_cast<std::size_t>(type - 1)].get();
}

int ParticlePack::pictureTableBuilds()
{
    return pictureTable().builds;
}

double ParticlePack::randomAtInterval(double a, double b)
{
    return a + (b - a) * draw();
}

pf::Point ParticlePack::randomVectorInArea(double radius)
{
    const double dx = randomAtInterval(-radius, radius);
    const double half = std::sqrt(std::max(radius * radius - dx * dx, 0.0));
    return {dx, randomAtInterval(-half, half)};
}

void ParticlePack::setParam(ParticlePack& pack, int x, int y, std::string_view presetName)
{
    const ParticlesPreset& recipe = preset(presetName);
    pack.image = picture(recipe.particlesType);

    pack.blendMode = pf::BlendMode::Normal;
    if (recipe.randomBlendMode && draw() > 0.5) {
        pack.blendMode = pf::BlendMode::Add;
    }
    pack._batch->setBlendMode(pack.blendMode);

    pack.lifeTimeFrames = cut(recipe.lifeTimeMaxSeconds * randomAtInterval(recipe.lifeTimeMinPart, 1) * FPS);
    pack.frameCounter = pack.lifeTimeFrames;

    pack.alpha = recipe.startAlphaCoef;
    pack.transparencyChangeSpeed = (recipe.endAlphaCoef - recipe.startAlphaCoef) / std::max(pack.lifeTimeFrames, 1);

    for (int i = 0; i < recipe.particlesCount; ++i) {
        std::unique_ptr<ParticleState> state = ParticleState::factory();
        generateParticleParams(pack, *state, recipe, x, y);
        pack.positionParticleVector.push_back(std::move(state));
    }
}

void ParticlePack::generateParticleParams(ParticlePack& pack, ParticleState& state, const ParticlesPreset& preset,
                                          int x, int y)
{
    const double life = std::max(pack.lifeTimeFrames, 1);

    const pf::Point offset = randomVectorInArea(preset.startRadius);
    state.x = cut(x + offset.x);
    state.y = cut(y + offset.y);

    const double magnitude = randomAtInterval(preset.speedAbsMin, preset.speedAbsMax) / FPS;
    const double direction = randomAtInterval(preset.speedAngleMin, preset.speedAngleMax) * std::numbers::pi / 180;
    state.speedVector = {magnitude * std::cos(direction), magnitude * std::sin(direction)};
    state.accelerationVector = {state.speedVector.x * (preset.endSpeedCoef - 1) / life,
                                state.speedVector.y * (preset.endSpeedCoef - 1) / life};

    constexpr double ANY_TURN = 360;
    state.rotation = ANY_TURN * draw();
    state.rotationAngleSpeedDegree = randomAtInterval(preset.rotationAngleSpeedMin, preset.rotationAngleSpeedMax) / FPS;

    state.scaleX = randomAtInterval(preset.startSizeCoefMin, preset.startSizeCoefMax);
    state.scaleY = state.scaleX;
    state.sizeChangeSpeed = state.scaleX * (preset.endSizeMultiplier - 1) / life;

    state.isGravity = preset.isGravitation;
}

void ParticlePack::drawAndStep()
{
    _batch->reset();
    const bool drawable = image != nullptr && image->texture() != nullptr;
    if (drawable) {
        image->setAlpha(std::clamp(alpha, 0.0, 1.0));
    }
    alpha += transparencyChangeSpeed;
    for (const auto& particle : positionParticleVector) {
        if (drawable) {
            image->setPosition(particle->x, particle->y);
            image->setRotation(particle->rotation);
            image->setScaleX(particle->scaleX);
            image->setScaleY(particle->scaleY);
            _batch->addImage(*image);
        }
        particle->doFrame();
    }
}

} // namespace hd
