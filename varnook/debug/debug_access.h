#pragma once
// Who has developer access: staff users, i.e. an available user whose "is_staff" is true.
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook {

bool userHasAccessToDebugMenu(const CurrentUserState& state);

}  // namespace varnook
