#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Object.h"

/// The owner of a test's later calls that reach its own locals. The test holds it and binds each such call to it
/// weakly, as a screen binds its calls to itself: `pf::weak(scope, [&] { ... })`. A call still waiting when the test
/// has let its scope go is skipped, never run on locals that are gone.
class LocalScope : public pf::Object {};
