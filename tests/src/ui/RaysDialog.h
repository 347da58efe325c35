#pragma once

#include "SampleDialog.h"

#include "ui/effects/MagicRays.h"

namespace hd::test {

/// The sample dialog with light rays behind it, as the offers ask for them.
class RaysDialog : public SampleDialog {
public:
    const pf::Ref<MagicRays>& rays() const { return _magicRays; }

protected:
    void initDialog() override
    {
        SampleDialog::initDialog();
        addMagicRays();
    }
};

} // namespace hd::test
