#pragma once

namespace hd {

/// The results dialog after a level.
// TODO: the dialog itself (stars, score, the friends who were passed) comes with the level dialogs; when it has
// hidden it calls Map::getInstance()->mapOpen(). Until then only its flag exists, and nothing sets it.
class LevelCompletedResultsDialog {
public:
    LevelCompletedResultsDialog() = delete;

    /// The dialog is showing.
    static inline bool isOnScreen = false;
};

} // namespace hd
