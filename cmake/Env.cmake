# Build-time configuration of the app. Values belong to the deployment: override any of them with
# -D<NAME>=<value> when configuring. None is a secret of the source tree; keys and DSNs default to
# empty and are supplied by the release build.
set(OSTREL_ENV_SERVER_API_URL "https://api.ostrel.dev/" CACHE STRING "Base URL of the platform REST API")
set(OSTREL_ENV_AUTH0_DOMAIN "login.ostrel.dev" CACHE STRING "Identity provider tenant host")
set(OSTREL_ENV_AUTH0_CLIENT_ID "" CACHE STRING "Client id at the identity provider")
set(OSTREL_ENV_AUTH0_HEADER_PREFIX "Bearer" CACHE STRING "Word before the user token in Authorization")
set(OSTREL_ENV_AUTH0_CONNECTIONS "" CACHE STRING "Comma-separated identity-provider connections")
set(OSTREL_ENV_AUTH0_ALLOWED_CONNECTIONS "google-oauth2,github" CACHE STRING "Connections used when the list above is empty")
set(OSTREL_ENV_AUTH0_API_AUDIENCE_B64 "" CACHE STRING "API audience of login tokens, base64")
set(OSTREL_ENV_DEFAULT_API_AUDIENCE "https://api.ostrel.dev" CACHE STRING "Audience used when the build gives none")
set(OSTREL_ENV_ENVIRONMENT "development" CACHE STRING "production, development or local")
set(OSTREL_ENV_LEARNING_API_URL "https://learning.ostrel.dev/" CACHE STRING "Base URL of the learning service")
set(OSTREL_ENV_CHAT_BASE_URL "https://chat.ostrel.dev/" CACHE STRING "Base URL of the support chat")
set(OSTREL_ENV_VARNOOK_URL "https://app.ostrel.dev/" CACHE STRING "The product's web address")
set(OSTREL_ENV_BUNDLE_ID "varnook" CACHE STRING "Bundle identifier, also the app's URL scheme")
set(OSTREL_ENV_MAPBOX_API_KEY "" CACHE STRING "Map tiles access token")
set(OSTREL_ENV_LOCAL_WEB_AUTH_FALLBACK "" CACHE STRING "Flag text for the local web-auth fallback")
set(OSTREL_ENV_SENTRY_DSN "" CACHE STRING "Crash-reporting DSN")
set(OSTREL_ENV_DESKTOP_UPDATE_HOST "https://downloads.ostrel.dev" CACHE STRING "Download host of the update feed")
set(OSTREL_LOCAL_WEB_AUTH_FALLBACK_SWITCH "" CACHE STRING "Compile-time switch for the local web-auth fallback")

# Writes a header with every value as an escaped C string literal into <binary dir>/generated/.
function(ostrel_write_env_header out)
  set(body "// Written by cmake/Env.cmake at configure time. Do not edit.\n#pragma once\n")
  foreach(name SERVER_API_URL AUTH0_DOMAIN AUTH0_CLIENT_ID AUTH0_HEADER_PREFIX AUTH0_CONNECTIONS
               AUTH0_ALLOWED_CONNECTIONS AUTH0_API_AUDIENCE_B64 DEFAULT_API_AUDIENCE ENVIRONMENT
               LEARNING_API_URL CHAT_BASE_URL VARNOOK_URL BUNDLE_ID MAPBOX_API_KEY
               LOCAL_WEB_AUTH_FALLBACK SENTRY_DSN DESKTOP_UPDATE_HOST)
    set(value "${OSTREL_ENV_${name}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND body "#define OSTREL_ENV_${name} \"${value}\"\n")
  endforeach()
  set(value "${OSTREL_LOCAL_WEB_AUTH_FALLBACK_SWITCH}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(APPEND body "#define OSTREL_LOCAL_WEB_AUTH_FALLBACK_SWITCH \"${value}\"\n")
  file(CONFIGURE OUTPUT "${out}" CONTENT "${body}")
endfunction()
