#pragma once

#include "platform/core/Geometry.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace pf {

/// The keyframe attributes that make clips and layout frames out of one drawing: `data-move`, `data-turn`,
/// `data-scale`, `data-fade` and `data-key-NAME` as "frame: value" pairs counted from 1, with `data-pivot` and
/// `data-ease`, and `data-frame` for the frames an element shows on. Between two keys the numbers in the values are
/// blended; before the first key and after the last the nearest key holds.
class SvgAnimation {
public:
    enum class Ease { Linear, In, Out, Smooth };

    struct Key {
        int frame = 1;
        std::string value;
    };

    /// "1: 0 0; 6: 0 -20" as keys sorted by frame. Throws std::invalid_argument on broken text.
    static std::vector<Key> parseTrack(std::string_view text);

    /// Whether a frame list such as "3", "5-8" or "1 4 9-12" holds the frame. Throws on broken text.
    static bool listHolds(std::string_view list, int frame);
    static int listHighest(std::string_view list);

    static Ease parseEase(std::string_view name);
    static double ease(Ease curve, double t);

    /// The track's value at a frame.
    static std::string valueAt(const std::vector<Key>& track, int frame, Ease curve);

    /// Whether the element carries any keyframe or frame list of its own.
    static bool isAnimated(pugi::xml_node element);

    /// The highest frame that the element's own attributes mention; 0 for none.
    static int highestFrame(pugi::xml_node element);

    /// Whether the element shows on the frame by its own `data-frame`.
    static bool showsOnFrame(pugi::xml_node element, int frame);

    /// The transform that the element's move, turn and scale keys add at the frame, in its parent's coordinates;
    /// it applies after the element's own `transform`.
    static Matrix keyedTransform(pugi::xml_node element, int frame);

    /// The opacity factor of the element's fade keys at the frame; 1 without any.
    static double fadeAt(pugi::xml_node element, int frame);

    /// Writes the element's keyframes at the frame into `target`, a copy of it: the keyed transform before its own,
    /// the fade into its opacity and every `data-key-NAME` into NAME.
    static void apply(pugi::xml_node element, pugi::xml_node target, int frame);

    /// Checks every keyframe attribute of the element; throws std::invalid_argument naming the attribute.
    static void validate(pugi::xml_node element);
};

} // namespace pf
