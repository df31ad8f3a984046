#pragma once
// "Rec manager": the platform's file window on the record folder, where the user deletes or
// copies recordings. User-interface thread.

#include "context/AppContext.h"

namespace corvala::record {

inline constexpr const char* kRecManagerCaption = "Rec manager";
inline constexpr const char* kRecManagerHint = "Manage your recordings";

// Ignored while `mixInProgress` (an automix crossfade runs). The position displays rest while
// the window is open and come back half a second after it closes.
void manageRecordings(context::AppContext& app, bool mixInProgress);

} // namespace corvala::record
