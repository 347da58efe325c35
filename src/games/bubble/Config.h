#pragma once

namespace hd {

/// The board's timings and factors, read by the pieces, the hint, the flights and the special effects. Reals are
/// seconds (tweens), integers milliseconds (timers).
struct Config {
    Config() = delete;

    static constexpr double FLY_BONUS_TIME_TO_CLOCK = 0.4;
    static constexpr double FLY_BONUS_GROW_TIME = 0.3;
    /// The reshuffle's gathering in the middle; the board takes a fixed 0.75 s for it instead.
    static constexpr double REMIX_BALL_MOVE_TO_CENTER = 0.4;
    static constexpr double REMIX_BALL_MOVE_TO_POSITION = 0.2;
    static constexpr double DESTROY_ITEM_TIME = 0.3;
    static constexpr double DESTROY_ITEM_SCALE = 0.2;
    static constexpr double COLLECT_ITEM_TIME_FACTOR = 0.6;
    static constexpr double COLLECT_ITEM_DISTANCE_FACTOR = 0.0015;
    static constexpr double BALL_BASIC_STEP_DURATION = 0.1;
    static constexpr double BALL_PHYSICS_SPEED_FACTOR = 1.14;
    static constexpr double SELECT_BALL_FRAME_PULSE = 1;
    static constexpr double SELECT_BALL_ANIM_DURATION = 1;
    static constexpr int TIME_TO_SHOW_HINT_STEP = 5000;
    static constexpr double TEXT_FIELD_SCALE_TIME = 0.2;
    static constexpr double DISPLAY_OBJECT_SCALE_TIME = 0.2;
    static constexpr int AUBERGINE_LIGHTNING_INTERVAL = 200;
    static constexpr int SPARK_LIFE_TIME = 300;
    static constexpr double VINE_ANIMATION_TIME = 0.5;
    static constexpr double TOMATO_BLAST_TIME = 3;
    static constexpr double WATERWELON_PHASE_TIME_ABSORB = 1;
    static constexpr double WATERWELON_PHASE_TIME_EXPLODE = 1;
    static constexpr double PUMPKIN_BLESS_TIME = 1;
    static constexpr double PUMPKIN_START_SPELL_TIME = 0.7;
    static constexpr double PUMPKIN_FINISH_SPELL_TIME = 0.2;
    static constexpr double PUMPKIN_FINISH_SPELL_DELAY = 0.5;
    static constexpr double PEPPER_FLY_TIME = 1;
    static constexpr int MELON_JUMP_TIME = 500;
    static constexpr double MELON_SHAKE_TIME = 0.2;
    static constexpr double MELON_CRACK_GROUND_TIME = 0.2;
    static constexpr double MELON_DUST_UP_TIME = 0.1;
    static constexpr double MELON_DUST_DOWN_TIME = 0.5;
    static constexpr double MELON_SHAKE_BOOM_TIME = 0.1;
    static constexpr double MELON_SHAKE_FADE_TIME = 0.3;
    static constexpr double MUSHROOM_SPURT_SPORES = 0.5;
    static constexpr double MUSHROOM_BLAST_SPORES = 0.8;
    static constexpr double MUSHROOM_BLAST_CLOUD = 1.5;
    /// One step of a recorded trajectory.
    static constexpr double STEP_DURATION_BALL_TRAJECTORY = 0.14;
};

} // namespace hd
