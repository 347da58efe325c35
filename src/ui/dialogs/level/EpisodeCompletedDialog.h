#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>

namespace hd {

class WallPostImageType;

/// The location completed: shown on the map after the results of the first win of a location's last level. It names
/// the location, congratulates the player (or, on the last level of the game, says goodbye until new levels come) and
/// offers to post the news on the player's wall. It opens nothing: the next location opens on the map.
class EpisodeCompletedDialog : public Dialog {
public:
    /// The completed location's number; the end of a level sets it before it shows the dialog.
    static inline int _location = 1;
    static constexpr std::string_view TRACKER_TUTOR_FINISH = "TutorFinish";

    /// The dialog, made as its phone form on first use.
    static pf::Ref<EpisodeCompletedDialog> getInstance();
    /// The location of the player's level minus 2: the completed one both before and after the level's report has
    /// raised the player's level.
    static int completedLocation();
    /// The player stands on the last level of the game.
    static bool onLastLevel();
    /// The post's text for the location.
    static std::string postText(int location);
    /// The post's picture for the location; that of the first location when it has none of its own.
    static const WallPostImageType& postPicture(int location);

    /// The picture of the last post.
    const WallPostImageType* wallPost = nullptr;

protected:
    EpisodeCompletedDialog() = default;
    void initDialog() override;
    void onHideCompleteHandler() override;
    /// The share button: posts the location's news without a connectivity check.
    virtual void onButtonTriggeredHandler();
    /// Posts the location's news and hides.
    void postAndHide();
    /// The network has posted the news with the picture of that name.
    static void onPostSuccess(const std::string& picture);

private:
    void fill();
};

/// The phone form: the tall or the wide layout by the screen's orientation, the location's achievement unlocked
/// before each show, and a share that checks the connection first and offers the networks to a player without one.
class EpisodeCompletedDialogMobile : public EpisodeCompletedDialog {
public:
    static constexpr std::string_view LAYOUT = "EpisodeCompletedDialogMobile";
    static constexpr std::string_view LAYOUT_PORTRAIT = "EpisodeCompletedDialogMobilePort";
    EpisodeCompletedDialogMobile();

protected:
    std::string_view parseUIClass() const override;
    void beforeShow() override;
    void onButtonTriggeredHandler() override;

private:
    void onChecked(bool online);
    /// Sets the player's status on the network to one of the texts of setting out again.
    static void setStatus();
};

} // namespace hd
