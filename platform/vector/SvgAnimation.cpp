/*
 * Works out what keyframe attributes amount to on one frame. Track text is parsed into sorted
 * keys, the two keys around the frame are found, and the numbers in their values are blended along
 * an ease curve. Nothing is kept between calls: each query parses the attributes again. Broken
 * text is reported as std::invalid_argument by the parsers, which validate also runs so that an
 * error can name its attribute.
 */
#include "platform/vector/SvgAnimation.h"

#include "platform/vector/SvgTransform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace pf {

namespace {

constexpr std::string_view KEY_PREFIX = "data-key-";
// The attributes whose whole text is a track of keys. Those starting with KEY_PREFIX hold tracks
// too but are recognised by isKeyAttribute.
constexpr const char* TRACKS[] = {"data-move", "data-turn", "data-scale", "data-fade"};

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole trimmed text must be a number of at least 1: "", "0", "-2" and "3x" all throw, and so
// does a number too large for an int.
int parseFrameNumber(std::string_view text)
{
    text = trim(text);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        throw std::invalid_argument("bad frame number \"" + std::string(text) + "\"");
    }
    return value;
}

/// The text split into numbers and the text between them. Hex colours stay text, so "#0a0" is not blended.
struct Tokens {
    std::vector<std::string> texts; // one more than numbers: before, between and after them
    std::vector<double> numbers;
};

// Walks the text once, gathering characters until a number starts. "10px" gives the texts "" and
// "px" around the number 10.
Tokens tokenize(std::string_view text)
{
    Tokens tokens;
    std::string current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        if (c == '#') {
            current += c;
            ++pos;
            while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
                current += text[pos++];
            }
            continue;
        }
        // A sign starts a number only with a digit or a point right behind it, so the hyphen of
        // "ease-in" stays text.
        bool startsNumber = (c >= '0' && c <= '9') || c == '.' ||
                            ((c == '-' || c == '+') && pos + 1 < text.size() &&
                             ((text[pos + 1] >= '0' && text[pos + 1] <= '9') || text[pos + 1] == '.'));
        double value = 0;
        std::size_t at = pos;
        // The check that the position moved on keeps the loop from standing still; otherwise the
        // character is taken as text.
        if (startsNumber && SvgTransform::nextNumber(text, at, value) && at > pos) {
            tokens.texts.push_back(current);
            current.clear();
            tokens.numbers.push_back(value);
            pos = at;
            continue;
        }
        current += c;
        ++pos;
    }
    tokens.texts.push_back(current);
    return tokens;
}

std::string blend(std::string_view from, std::string_view to, double t)
{
    Tokens a = tokenize(from);
    Tokens b = tokenize(to);
    // Values with different counts of numbers cannot be paired, so the first one holds until t
    // reaches 1 and then the second takes over.
    if (a.numbers.size() != b.numbers.size()) {
        return std::string(t < 1 ? from : to);
    }
    std::string result;
    for (std::size_t i = 0; i < a.numbers.size(); ++i) {
        result += a.texts[i];
        result += SvgTransform::formatNumber(a.numbers[i] + (b.numbers[i] - a.numbers[i]) * t);
    }
    result += a.texts.back();
    return result;
}

// Reading stops at the first place where no further number is found, so the result may be short or
// empty and callers check its size before using an entry.
std::vector<double> numbersOf(std::string_view text)
{
    std::vector<double> numbers;
    std::size_t pos = 0;
    double value = 0;
    while (SvgTransform::nextNumber(text, pos, value)) {
        numbers.push_back(value);
    }
    return numbers;
}

// A missing attribute gives an empty list, which the callers take as no effect. All tracks of an
// element share its one data-ease.
std::vector<double> trackNumbersAt(pugi::xml_node element, const char* name, int frame)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        return {};
    }
    auto curve = SvgAnimation::parseEase(element.attribute("data-ease").as_string());
    return numbersOf(SvgAnimation::valueAt(SvgAnimation::parseTrack(attribute.as_string()), frame, curve));
}

// The bare prefix without a name behind it does not count, since there would be no attribute to
// write.
bool isKeyAttribute(std::string_view name)
{
    return name.starts_with(KEY_PREFIX) && name.size() > KEY_PREFIX.size();
}

} // namespace

// Items are split at semicolons and empty ones skipped, so a trailing semicolon does no harm. The
// frame ends at the first colon, and a value may hold further colons. The result is never empty,
// which lets highestFrame take its last key unchecked.
std::vector<SvgAnimation::Key> SvgAnimation::parseTrack(std::string_view text)
{
    std::vector<Key> keys;
    while (!trim(text).empty()) {
        std::size_t end = text.find(';');
        std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (trim(item).empty()) {
            continue;
        }
        std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            throw std::invalid_argument("key without a frame: \"" + std::string(trim(item)) + "\"");
        }
        keys.push_back({parseFrameNumber(item.substr(0, colon)), std::string(trim(item.substr(colon + 1)))});
    }
    if (keys.empty()) {
        throw std::invalid_argument("no keys");
    }
    // The stable sort keeps keys of the same frame in the order they were written.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    return keys;
}

// Items are parted by blanks or commas. An empty list holds no frame.
bool SvgAnimation::listHolds(std::string_view list, int frame)
{
    std::size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && std::strchr(" \t\r\n,", list[pos])) {
            ++pos;
        }
        std::size_t end = list.find_first_of(" \t\r\n,", pos);
        std::string_view item = list.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? list.size() : end;
        // Separators at the end of the list leave an empty item, which is no error.
        if (item.empty()) {
            continue;
        }
        // A single number is a range of itself: "3" gives 3 to 3, "5-8" gives 5 to 8. Both ends
        // belong to the range.
        std::size_t dash = item.find('-');
        int first = parseFrameNumber(item.substr(0, dash));
        int last = dash == std::string_view::npos ? first : parseFrameNumber(item.substr(dash + 1));
        if (last < first) {
            throw std::invalid_argument("backward frame range \"" + std::string(item) + "\"");
        }
        if (frame >= first && frame <= last) {
            return true;
        }
    }
    return false;
}

// Looks at each run of digits by itself, so ranges need no special care: "1 4 9-12" visits 1, 4, 9
// and 12 and gives 12.
int SvgAnimation::listHighest(std::string_view list)
{
    int highest = 0;
    for (std::size_t pos = 0; pos < list.size();) {
        std::size_t at = list.find_first_of("0123456789", pos);
        if (at == std::string_view::npos) {
            break;
        }
        std::size_t end = list.find_first_not_of("0123456789", at);
        highest = std::max(highest, parseFrameNumber(list.substr(at, end - at)));
        pos = end == std::string_view::npos ? list.size() : end;
    }
    listHolds(list, 1); // throws on broken text
    return highest;
}

SvgAnimation::Ease SvgAnimation::parseEase(std::string_view name)
{
    name = trim(name);
    if (name == "linear") {
        return Ease::Linear;
    }
    if (name == "in") {
        return Ease::In;
    }
    if (name == "out") {
        return Ease::Out;
    }
    // A missing data-ease attribute reads as empty text, so smooth is what an element gets without
    // one.
    if (name.empty() || name == "smooth") {
        return Ease::Smooth;
    }
    throw std::invalid_argument("unknown ease \"" + std::string(name) + "\"");
}

// Each curve runs from 0 at t = 0 to 1 at t = 1. Halfway, In gives 0.25, Out 0.75 and Smooth 0.5,
// as Linear does.
double SvgAnimation::ease(Ease curve, double t)
{
    switch (curve) {
    case Ease::Linear:
        return t;
    case Ease::In:
        return t * t;
    case Ease::Out:
        return 1 - (1 - t) * (1 - t);
    case Ease::Smooth:
        return t * t * (3 - 2 * t);
    }
    return t;
}

// The keys must be sorted by frame, as parseTrack leaves them, because the search takes the first
// key that is not before the frame. An empty track gives empty text.
std::string SvgAnimation::valueAt(const std::vector<Key>& track, int frame, Ease curve)
{
    if (track.empty()) {
        return {};
    }
    if (frame <= track.front().frame) {
        return track.front().value;
    }
    for (std::size_t i = 1; i < track.size(); ++i) {
        const Key& to = track[i];
        if (frame > to.frame) {
            continue;
        }
        const Key& from = track[i - 1];
        // The frame is past from.frame here, since earlier keys were already passed, so two keys
        // on the same frame cannot cause a division by zero. With keys at 1 and 6, frame 3 gives t
        // = 2 / 5 = 0.4, which Smooth turns into 0.352; a number going from 0 to -20 is then
        // -7.04.
        double t = double(frame - from.frame) / double(to.frame - from.frame);
        return blend(from.value, to.value, ease(curve, t));
    }
    return track.back().value;
}

// data-pivot and data-ease alone do not count, as they change nothing without a track.
bool SvgAnimation::isAnimated(pugi::xml_node element)
{
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        if (name == "data-frame" || isKeyAttribute(name) ||
            std::any_of(std::begin(TRACKS), std::end(TRACKS), [&](const char* track) { return name == track; })) {
            return true;
        }
    }
    return false;
}

int SvgAnimation::highestFrame(pugi::xml_node element)
{
    int highest = 0;
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        if (name == "data-frame") {
            highest = std::max(highest, listHighest(attribute.as_string()));
        } else if (isKeyAttribute(name) || std::any_of(std::begin(TRACKS), std::end(TRACKS),
                                                       [&](const char* track) { return name == track; })) {
            // The keys are sorted, so the last one has the highest frame.
            highest = std::max(highest, parseTrack(attribute.as_string()).back().frame);
        }
    }
    return highest;
}

// Without the attribute an element shows on every frame; with an empty one it shows on none.
bool SvgAnimation::showsOnFrame(pugi::xml_node element, int frame)
{
    pugi::xml_attribute list = element.attribute("data-frame");
    return !list || listHolds(list.as_string(), frame);
}

Matrix SvgAnimation::keyedTransform(pugi::xml_node element, int frame)
{
    std::vector<double> move = trackNumbersAt(element, "data-move", frame);
    std::vector<double> turn = trackNumbersAt(element, "data-turn", frame);
    std::vector<double> scale = trackNumbersAt(element, "data-scale", frame);
    // The default matrix tells apply that there is no transform to write.
    if (move.empty() && turn.empty() && scale.empty()) {
        return {};
    }
    std::vector<double> pivot = numbersOf(element.attribute("data-pivot").as_string());
    double px = pivot.empty() ? 0 : pivot[0];
    double py = pivot.size() > 1 ? pivot[1] : 0;
    double sx = scale.empty() ? 1 : scale[0];
    // A single scale number counts for both axes, while a missing second number of the move or the
    // pivot is 0.
    double sy = scale.size() > 1 ? scale[1] : sx;
    double degrees = turn.empty() ? 0 : turn[0];
    double mx = move.empty() ? 0 : move[0];
    double my = move.size() > 1 ? move[1] : 0;
    // The pivot is brought to the origin, scaled and turned about, then put back together with the
    // move. With pivot 10, scale 2 and move 3, an x of 15 goes to 5, 10 and then 23. Another order
    // would make the pivot itself wander.
    return Matrix::translation(-px, -py)
        .concatenated(Matrix::scaling(sx, sy))
        .concatenated(Matrix::rotation(degrees * std::numbers::pi / 180))
        .concatenated(Matrix::translation(px + mx, py + my));
}

// Only the first number counts, held between 0 and 1.
double SvgAnimation::fadeAt(pugi::xml_node element, int frame)
{
    std::vector<double> fade = trackNumbersAt(element, "data-fade", frame);
    return fade.empty() ? 1 : std::clamp(fade[0], 0.0, 1.0);
}

// The keys are read from the element and the results go to the target, which must be a fresh copy:
// a second call would add the transform and the fade once more. Named keys are written first, so a
// keyed "transform" or "opacity" is already in place when the move and the fade are combined with
// it.
void SvgAnimation::apply(pugi::xml_node element, pugi::xml_node target, int frame)
{
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        if (!isKeyAttribute(name)) {
            continue;
        }
        std::string targetName(name.substr(KEY_PREFIX.size()));
        std::string value =
            valueAt(parseTrack(attribute.as_string()), frame, parseEase(element.attribute("data-ease").as_string()));
        pugi::xml_attribute written = target.attribute(targetName.c_str());
        if (!written) {
            written = target.append_attribute(targetName.c_str());
        }
        written.set_value(value.c_str());
    }
    Matrix keyed = keyedTransform(element, frame);
    if (keyed != Matrix()) {
        std::string own = target.attribute("transform").as_string();
        pugi::xml_attribute transform = target.attribute("transform");
        if (!transform) {
            transform = target.append_attribute("transform");
        }
        // In an SVG transform list the rightmost entry acts on the points first, so putting the
        // keyed matrix in front makes it act after the element's own transform.
        transform.set_value((SvgTransform::format(keyed) + " " + own).c_str());
    }
    if (element.attribute("data-fade")) {
        // The fade multiplies what is there, a missing opacity counting as 1: an opacity of 0.5
        // with a fade of 0.5 gives 0.25.
        double opacity = target.attribute("opacity").as_double(1) * fadeAt(element, frame);
        pugi::xml_attribute written = target.attribute("opacity");
        if (!written) {
            written = target.append_attribute("opacity");
        }
        written.set_value(SvgTransform::formatNumber(opacity).c_str());
    }
}

// The parsers are run for their exceptions alone and their results dropped. The error is thrown
// again with the attribute's name and text in front, which the parsers do not know.
void SvgAnimation::validate(pugi::xml_node element)
{
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        try {
            if (name == "data-frame") {
                listHighest(attribute.as_string());
            } else if (name == "data-ease") {
                parseEase(attribute.as_string());
            } else if (isKeyAttribute(name) || std::any_of(std::begin(TRACKS), std::end(TRACKS),
                                                           [&](const char* track) { return name == track; })) {
                parseTrack(attribute.as_string());
            }
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(std::string(name) + "=\"" + attribute.as_string() + "\": " + error.what());
        }
    }
}

} // namespace pf
