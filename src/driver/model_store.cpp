#include "driver/model_store.h"

namespace planeframe {

ModelStore Model;

}  // namespace planeframe
