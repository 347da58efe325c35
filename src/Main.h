#pragma once

namespace pf {
class Runtime;
}

namespace hd {

/// The application controller: it takes the game from the runtime's first frame to the title screen and answers
/// suspend, resume, the back and menu keys and resizing.
class Main {
public:
    /// Called once the runtime runs, before the first frame.
    static void start(pf::Runtime& runtime);
};

} // namespace hd
