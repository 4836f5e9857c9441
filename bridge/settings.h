#pragma once
// Build settings of the host app and the analytics service: the class paths the bridge calls,
// the analytics tracking id (the property's form: two capitals, a hyphen, nine digits, a hyphen,
// one digit) and the privacy-policy address the title screen opens. Change them here only.
namespace settings {

// The analytics property id. A placeholder until the app gets its own property.
inline constexpr const char* kTrackingId = "UA-000000000-1";
inline constexpr const char* kPrivacyPolicyUrl = "https://www.snugloft.example/privacy-policy.html";
inline constexpr const char* kProductName = "Snugloft";

// Host-app classes, by role.
inline constexpr const char* kActivityClass = "com/snugloft/game/AppActivity";
inline constexpr const char* kAdActivityClass = "com/snugloft/game/AdActivity";
inline constexpr const char* kVideoAdActivityClass = "com/snugloft/game/VideoAdActivity";
inline constexpr const char* kBridgeClass = "com/snugloft/game/NativeBridge";
inline constexpr const char* kGLViewClass = "com/snugloft/game/GameGLSurfaceView";
inline constexpr const char* kAnalyticsClass = "com/snugloft/game/GoogleAnalyticsJni";
inline constexpr const char* kBaseActivityClass = "com/snugloft/game/BaseActivity";

}  // namespace settings
