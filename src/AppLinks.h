#pragma once

namespace hd {

/// Connects the parts of the game that were written to stand alone: it fills the toolkit's hooks and the records'
/// links with the services that answer them, and gives the layout parser the install folder's layouts. A hook whose
/// service the game does not have stays empty, and its caller goes on without it.
class AppLinks {
public:
    /// The layouts of the install folder become the asset library that Res::get searches.
    static void installLayouts();
    /// The toolkit's hooks and the records' links; run once the controller exists, before its start chain.
    static void install();
    /// The highest level and location of the embedded files, for the player's record and the locations.
    static void setLimits(unsigned maxLevel, unsigned maxLocation);

    /// Forgets what a previous game left in the class-level state (dialogs, screens, metrics, atlases, queues,
    /// texts, the log), so that the next one in the same process starts as a new run would. For tests and the
    /// gallery, which start the game many times.
    static void forgetGame();
};

} // namespace hd
