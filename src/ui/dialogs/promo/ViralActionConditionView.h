#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>

namespace pf {
class Sprite;
class Texture;
} // namespace pf

namespace hd {

class Button;

/// Greys a task or take button that cannot be used, at half alpha, and writes its label black without an outline so
/// that it still reads on the pale face.
void greyOutTaskButton(Button& button);

/// One task of the viral action: its button, which does the task (set a status, open the community, tell friends,
/// invite them), its done mark, and for the invite task the friends invited of those asked for.
class ViralActionConditionView : public Container {
public:
    static constexpr std::string_view LAYOUT = "ViralActionCondition";
    static constexpr std::uint32_t SPINNER_COLOUR = 0xFBF0C0;
    static constexpr std::string_view SPINNER_TEXTURE = "loaderIconDark";
    static constexpr double SPINNER_TURNS_PER_SECOND = 1.8;
    static constexpr double SPINNER_SECONDS = 10;

    ViralActionConditionView() = default;

    /// The task type: "install", "status", "group", "like", "share" or "invite".
    void setType(const std::string& type);
    /// Whether the task is done; have and need count the invite task's friends.
    void setData(bool ready, int have = 0, int need = 0);
    const std::string& type() const { return _type; }
    bool ready() const { return _ready; }
    pf::Ref<Button> button() const;
    /// Whether the spinner turns over the row.
    bool loading() const { return static_cast<bool>(_pre); }

    /// Drops the row's tap handlers and spinner; the owner takes it off its parent.
    void destroy();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    void onTap();
    void setStatus();
    void openGroup();
    void invite();
    void showSpinner();

    std::string _type;
    bool _ready = false;
    bool _armed = false;
    /// The spinner's picture and the sprite that turns it over the row.
    pf::Ref<pf::Texture> _pretex;
    pf::Ref<pf::Sprite> _pre;
};

} // namespace hd
