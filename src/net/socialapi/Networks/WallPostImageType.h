#pragma once

#include <string_view>

namespace hd {

/// The kinds of wall-post picture that the adapters' sendNoticeOnWall takes, with the picture's name.
// TODO: the wall posts' issue adds the other kinds of post with their pictures.
struct WallPostImageType {
    static constexpr int SPECIAL_BONUS = 1;

    static constexpr std::string_view name(int kind) { return kind == SPECIAL_BONUS ? "special_bonus" : ""; }
};

} // namespace hd
