#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

/// Announces the end of a location.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
class EpisodeCompletedDialog : public NoticeDialog {
public:
    static inline int _location = 0;
    static pf::Ref<EpisodeCompletedDialog> getInstance();

    EpisodeCompletedDialog();
    void show() override;

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<EpisodeCompletedDialog> _instance;
};

} // namespace hd
