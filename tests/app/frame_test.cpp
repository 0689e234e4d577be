#include "support/frame_fixture.h"
