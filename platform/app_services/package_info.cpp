#include "platform/app_services/package_info.h"

#ifndef OSTREL_APP_NAME
#define OSTREL_APP_NAME "varnook"
#endif
#ifndef OSTREL_PACKAGE_NAME
#define OSTREL_PACKAGE_NAME "varnook"
#endif
#ifndef OSTREL_APP_VERSION
#define OSTREL_APP_VERSION "0.0.0"
#endif
#ifndef OSTREL_BUILD_NUMBER
#define OSTREL_BUILD_NUMBER "0"
#endif

namespace platform {

const PackageInfo& PackageInfo::current() {
  static const PackageInfo info{OSTREL_APP_NAME, OSTREL_PACKAGE_NAME, OSTREL_APP_VERSION, OSTREL_BUILD_NUMBER};
  return info;
}

}  // namespace platform
