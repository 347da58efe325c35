#pragma once

#include "particle/ParticleState.h"

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/display/BlendMode.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pf {
class DisplayObjectContainer;
class Image;
class QuadBatch;
} // namespace pf

namespace hd {

class ParticlesPreset;

/// One burst: a fixed number of particles of one picture that start together around a point, share one blend mode
/// and one transparency, and end together after a life counted in frames. Its particles are drawn as the quads of one
/// batch, so a burst costs one draw call. Records are pooled and keep their batch for the next burst.
///
/// The presets it was filled from and the 23 pictures, one per particle type, are kept for the whole run.
class ParticlePack {
public:
    static constexpr int FPS = 30;
    /// Points per second squared.
    static constexpr double CONST_GRAVITY = 30;

    ParticlePack();
    ~ParticlePack();
    ParticlePack(const ParticlePack&) = delete;
    ParticlePack& operator=(const ParticlePack&) = delete;

    /// The drawing batch: one quad per particle, untouchable.
    const pf::Ref<pf::QuadBatch>& batch() const { return _batch; }
    /// The shared picture of the burst's particle type; not owned.
    pf::Image* image = nullptr;
    std::vector<std::unique_ptr<ParticleState>> positionParticleVector;
    pf::BlendMode blendMode = pf::BlendMode::Normal;
    /// The transparency of the next frame drawn.
    double alpha = 1;
    /// Added to alpha once a frame.
    double transparencyChangeSpeed = 0;
    /// Frames left to live.
    int frameCounter = 0;
    int lifeTimeFrames = 0;

    /// A record from the pool, or a new one.
    static std::unique_ptr<ParticlePack> factory();
    /// Detaches the batch, gives the particles back and pools the record.
    static void utilization(std::unique_ptr<ParticlePack> pack);
    static std::size_t poolSize();

    /// Fills the record for a burst of the preset at (x, y). The preset must be known.
    static void setParam(ParticlePack& pack, int x, int y, std::string_view presetName);

    /// The preset record of a name, built on its first use.
    static const ParticlesPreset& preset(std::string_view name);

    /// The picture of a particle type, 1 to TYPES_TOTAL; the first call builds all of them.
    static pf::Image* picture(int type);
    /// How many times the picture table was built; for tests.
    static int pictureTableBuilds();

    /// a + (b - a) * u for a fresh u in [0, 1).
    static double randomAtInterval(double a, double b);
    /// An offset in the disc of that radius: uniform across its width, then uniform along the chord there, which
    /// crowds offsets toward the disc's left and right ends.
    static pf::Point randomVectorInArea(double radius);

    /// Draws this frame's quads and steps every particle once.
    void drawAndStep();

private:
    static void generateParticleParams(ParticlePack& pack, ParticleState& state, const ParticlesPreset& preset, int x,
                                       int y);

    pf::Ref<pf::QuadBatch> _batch;
};

} // namespace hd
