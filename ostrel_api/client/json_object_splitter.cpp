#include "ostrel_api/client/json_object_splitter.h"

namespace ostrel_api {

bool Utf8Validator::feed(std::string_view bytes) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (needed_ == 0) {
      if (b < 0x80) continue;
      lower_ = 0x80;
      upper_ = 0xBF;
      if (b >= 0xC2 && b <= 0xDF) {
        needed_ = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        if (b == 0xE0) lower_ = 0xA0;
        if (b == 0xED) upper_ = 0x9F;
        needed_ = 2;
      } else if (b >= 0xF0 && b <= 0xF4) {
        if (b == 0xF0) lower_ = 0x90;
        if (b == 0xF4) upper_ = 0x8F;
        needed_ = 3;
      } else {
        return false;
      }
      continue;
    }
    if (b < lower_ || b > upper_) return false;
    lower_ = 0x80;
    upper_ = 0xBF;
    --needed_;
  }
  return true;
}

}  // namespace ostrel_api
