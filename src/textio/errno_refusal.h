// How a POSIX error code of a refused open sorts into the kinds the run
// tells apart; shared by the POSIX platform and the memory files, so that an
// injected fault is refused exactly as the system's own error would be.
#pragma once

#include <cerrno>

#include "textio/platform.h"

namespace planeframe::platform {

inline OpenRefusal RefusalForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return OpenRefusal::NotFound;
    case EMFILE:
    case ENFILE:
      return OpenRefusal::TooManyOpen;
    case EACCES:
    case EROFS:
    case EPERM:
    case EISDIR:
      return OpenRefusal::AccessDenied;
    case ENXIO:
    case ENODEV:
      return OpenRefusal::NoDevice;
    case EEXIST:
      return OpenRefusal::Exists;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return OpenRefusal::BadName;
    default:
      return OpenRefusal::Other;
  }
}

}  // namespace planeframe::platform
