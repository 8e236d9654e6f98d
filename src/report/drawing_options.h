// What a front end chooses about its drawings.
#pragma once

namespace planeframe {

struct DrawingOptions {
  int reserved = 0;
};

}  // namespace planeframe
